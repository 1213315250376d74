// The door: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class NormalDoor : public cEnemyObjectBase {
 public:
};
