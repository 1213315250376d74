// The bomb: destroys a robot that walks onto it; a movable bomb blows up what it is dropped on.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Bomb : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() final {}
  void DrawSelf() override;

 private:
  void FollowMouse();
  bool Explode();
  void SetOff();
};
