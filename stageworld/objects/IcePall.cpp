// The ice pillar: keeps every base behaviour.
#include "stageworld/objects/IcePall.h"
