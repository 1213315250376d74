// The staff-roll object: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class StaffRollObj : public cEnemyObjectBase {
 public:
};
