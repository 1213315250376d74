// The moving ladder.
#include "stageworld/objects/Hasigo_Move.h"
