// The item block: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ItemBlock : public cEnemyObjectBase {
 public:
};
