// The title's paged list (title sub-state 4): eight entries a page, pages opened by the milestone flags.
#pragma once

extern int g_TitleListCursor;     // entry on the current page, 0..7
extern int g_TitleListPage;       // current page
extern int g_TitleListPageCount;  // set from the milestone flags; kept while none of them is set
extern int g_TitleListOffset;     // the list's vertical position, 10 a frame while down or up is held; unbounded

// The list's step, once a frame while it is the title's sub-state.
void UpdateTitleListScreen();
// Moves the cursor by +1 or -1 across pages (wrapping at both ends) and plays the cursor sound.
void MoveTitleListCursor(int delta);
// Queues the list over the title's art, in font slot 0.
void DrawTitleListScreen();
// The list's globals back to their start values.
void ResetTitleListScreen();
