// The map exit: keeps every base behaviour.
#include "stageworld/objects/ScreenOutChangeMap.h"
