// The melting ice block: keeps every base behaviour.
#include "stageworld/objects/IceBlock_melt.h"
