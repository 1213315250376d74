// The object world.
#include "stageworld/character_manager.h"

// No pool exists yet.
void InitObjectPools() {}
void ReleaseMainEffectRing() {}
