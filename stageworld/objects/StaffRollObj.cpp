// The staff-roll object: keeps every base behaviour.
#include "stageworld/objects/StaffRollObj.h"
