// The item block: keeps every base behaviour.
#include "stageworld/objects/ItemBlock.h"
