// The world-select door: keeps every base behaviour.
#include "stageworld/objects/WorldSelectDoor.h"
