// The appear block: solid while its switch is on.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// What an appear block's State holds; its switch's press makes it solid.
namespace appear_block_state {
inline constexpr int kFaint = 0;  // not solid, drawn faint
inline constexpr int kSolid = 1;
}  // namespace appear_block_state

class AppearBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
