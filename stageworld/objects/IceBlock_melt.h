// The melting ice block: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class IceBlock_melt : public cEnemyObjectBase {
 public:
};
