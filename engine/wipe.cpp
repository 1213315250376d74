// The screen wipe.
#include "engine/wipe.h"

// No wipe is drawn yet.
void DrawTransition() {}
