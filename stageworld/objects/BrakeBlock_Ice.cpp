// The ice block: keeps every base behaviour.
#include "stageworld/objects/BrakeBlock_Ice.h"
