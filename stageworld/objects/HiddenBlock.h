// The hidden block: solid until its switch is pressed.
#pragma once

#include "stageworld/cEnemyObjectBase.h"

// What a hidden block's State holds; its switch's press opens it.
namespace hidden_block_state {
inline constexpr int kSolid = 0;
inline constexpr int kOpen = 1;  // not solid, drawn faint
}  // namespace hidden_block_state

class HiddenBlock : public cEnemyObjectBase {
 public:
  void Interact() override;
  void DrawSelf() override;
};
