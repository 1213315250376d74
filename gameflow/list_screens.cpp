// The title's list screens.
#include "gameflow/list_screens.h"

// The screens hold and do nothing yet.
void UpdateTitleListScreen() {}
void MoveTitleListCursor(int) {}
void UpdateTalkViewer() {}
