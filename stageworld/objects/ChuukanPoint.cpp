// The checkpoint: keeps every base behaviour.
#include "stageworld/objects/ChuukanPoint.h"
