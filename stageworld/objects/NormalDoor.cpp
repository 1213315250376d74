// The door: keeps every base behaviour.
#include "stageworld/objects/NormalDoor.h"
