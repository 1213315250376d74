// Temporary kit entry points that do nothing; replaced by the audio part.
#include "kit/internal/subsystems.h"

namespace kit::detail {
void StartAudio() {}
void StopAudio() {}
}  // namespace kit::detail
