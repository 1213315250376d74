// Temporary kit entry points that do nothing; replaced by the input and audio parts.
#include "kit/internal/subsystems.h"

namespace kit::detail {
void StartInput() {}
void StopInput() {}
void StartAudio() {}
void StopAudio() {}
}  // namespace kit::detail
