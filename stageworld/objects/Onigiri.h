// The onigiri: lies on the board, follows its robot's trail, hops to Ottilie.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// What an onigiri's State holds.
namespace onigiri_state {
inline constexpr int kOnBoard = 0;
inline constexpr int kCarried = 1;    // follows the robot whose serial KindFloats[0] holds
inline constexpr int kDelivered = 2;  // hops to Ottilie
inline constexpr int kEaten = 3;      // reached Ottilie; no longer drawn
inline constexpr int kBurnt = 4;      // lost with its robot
}  // namespace onigiri_state

// The hint shown while the mouse rests on it.
inline constexpr const char16_t* kOnigiriHint =
    u"おにぎりですわ。からくり兵に全部回収させて、\n"
    u"Ottilieさんに届けてあげましょう。";

class Onigiri : public cEnemyObjectBase {
 public:
  float TargetX = 0.0f, TargetY = 0.0f;  // Ottilie's draw position
  float HopVelocity = 0.0f;

  void Update() override;
  void Interact() final {}
  void DrawSelf() override;

 private:
  // Delivered: hops once and closes in on the last Ottilie of the stage list, then bursts and is gone.
  void FlyToOttilie();
};
