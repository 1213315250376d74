// The player record.
#include "stageworld/player.h"

// The player record has no values yet.
void ResetPlayerState() {}
