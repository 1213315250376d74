// Temporary kit entry points that do nothing; replaced by the image loaders and the input and audio parts.
#include "kit/dx_graphics.h"

int DxLoadImageFile(const char16_t*, int) { return -1; }
int DxSetTransparentColor(uint32_t) { return 0; }

#include "kit/internal/subsystems.h"

namespace kit::detail {
void StartInput() {}
void StopInput() {}
}  // namespace kit::detail
