// The ladder: keeps the base update and interaction and draws nothing.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Hasigo : public cEnemyObjectBase {
 public:
};
