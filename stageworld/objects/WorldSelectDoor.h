// The world-select door: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class WorldSelectDoor : public cEnemyObjectBase {
 public:
};
