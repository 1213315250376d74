// The fire block: keeps every base behaviour.
#include "stageworld/objects/BrakeBlock_Fire.h"
