// The pooled coin: moves, rests or turns toward the player record, who collects it. State is the coin type
// (0 moving, 1 at rest, 2 turning toward the player record), parameter A its angle of movement, Facing its
// glint flag; IgnoresSolidObjects and Inert are its two no-collision flags.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

class Coin : public cEnemyObjectBase {
 public:
  void Update() override;
  void Interact() override;
  void DrawSelf() override;

 private:
  // Pays the gems to the current save slot and returns the coin to its pool.
  void Collect();
};
