// Image sets.
#include "engine/image_set.h"

int g_ImageSetCount = 0;

// No image is loaded yet.
void InitImageSets() {}
void LoadStartupImageSets() {}
void ReleaseImageSet(int) {}
void ReleaseAllImageSets() {}
