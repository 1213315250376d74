// The checkpoint: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ChuukanPoint : public cEnemyObjectBase {
 public:
};
