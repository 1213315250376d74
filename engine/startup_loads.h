// The game set-up's image sets and fonts. The two large sets (wipe 22 and additive effects 46, megabytes
// of pixels each) and the four game fonts load in the background, so the first frame waits for none of
// them; the title, the first screen that can show them, counts its images as loaded only once these have
// arrived too. The small loading picture (0) and the wipe's sheet (99, also a backdrop the scenes draw
// while they wait) load at once.
#pragma once

#include "engine/graphic_cache.h"

extern Tarvo::Resource::AsyncLoadResourceList g_StartupLoadList;

// Loads sets 0 and 99 and queues sets 22 and 46 into g_StartupLoadList, where they stay until the shutdown
// gives them back.
void LoadStartupImageSetsInBackground();
// Makes the game fonts (slots 0, 1, 3 and 4) and queues their tables and sheets into g_StartupLoadList;
// until they arrive a font draws nothing. The kit's asynchronous loading is left off, as a synchronous
// load leaves it.
void LoadGameFontsInBackground();
// Whether the queued sets and fonts have arrived (a failed load has arrived too: it draws nothing).
bool StartupImageSetsArrived();
// Gives the queued images back to the graphic cache (shutdown); one still loading is waited for.
void ReleaseStartupImageSets();
