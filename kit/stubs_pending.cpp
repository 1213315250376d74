// Temporary kit entry points that do nothing; replaced by the image loaders.
#include "kit/dx_graphics.h"

int DxLoadImageFile(const char16_t*, int) { return -1; }
int DxSetTransparentColor(uint32_t) { return 0; }
