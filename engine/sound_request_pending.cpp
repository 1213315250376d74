// Sound requests before the sound players exist: no sound can be made yet, so none is ever held.
// The sound players define these two beside their class; this file goes when they do.
#include "engine/graphic_cache.h"

int CheckSoundRequestLoad(SoundPlayer::ISound*) { return -1; }
void DeleteRequestSound(SoundPlayer::ISound*) {}
