// The title's list screens: the paged list (sub-state 4) and the talk viewer (sub-state 5).
#pragma once

// The paged list's step, once a frame while it is the title's sub-state.
void UpdateTitleListScreen();
// Moves the list cursor by +1 or -1 across pages.
void MoveTitleListCursor(int delta);
// The talk viewer's step, once a frame while it is the title's sub-state.
void UpdateTalkViewer();
