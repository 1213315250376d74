// The accelerating ladder: runs once gripped.
#pragma once

#include <cstdint>

#include "stageworld/cEnemyObjectBase.h"

// What an accelerating ladder's State holds.
namespace hasigo_kasoku_state {
inline constexpr int kWaiting = 0;  // at its spawn point until gripped
inline constexpr int kRunning = 1;  // speeds up along parameter A for parameter B frames
inline constexpr int kStopped = 2;  // until the player is downed by spikes
}  // namespace hasigo_kasoku_state

class Hasigo_Kasoku : public cEnemyObjectBase {
 public:
  uint8_t Started = 0;
  uint8_t PlayerOn = 0;

  void Update() override;
  void Interact() override;
  void UpdateBox() override;

 private:
  void Run();
  int AngleOfParameterA() const;
};
