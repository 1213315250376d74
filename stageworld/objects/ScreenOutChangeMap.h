// The map exit: keeps every base behaviour.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class ScreenOutChangeMap : public cEnemyObjectBase {
 public:
};
