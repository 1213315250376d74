// The debug panel.
#include "gameflow/debug_panel.h"

// The panel holds and draws nothing yet.
void UpdateDebugPanel() {}
void DrawDebugPanel() {}
