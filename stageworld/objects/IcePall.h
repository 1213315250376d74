// The ice pillar: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class IcePall : public cEnemyObjectBase {
 public:
};
