// Image sets: loaded images and sheets held by slot in g_ImageSets.
#pragma once

extern int g_ImageSetCount;

// Sizes the image-set table to g_ImageSetCount slots.
void InitImageSets();
// The synchronous sets of the game set-up: loading picture, wipe and additive effects.
void LoadStartupImageSets();
void ReleaseImageSet(int index);
// Releases every set, frees their lists and empties the table.
void ReleaseAllImageSets();
