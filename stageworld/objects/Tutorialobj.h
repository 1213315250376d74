// The tutorial highlight: a rotating ring drawn at a fixed place on the screen.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Tutorialobj : public cEnemyObjectBase {
 public:
  void Interact() final {}
  void DrawSelf() override;
};
