// The spiked ball: destroys a robot.
#include "stageworld/objects/TogeBall.h"

#include "stageworld/piece_support.h"

void TogeBall::Update() {
  // UpdateBox runs after the edit controls, so the box matches any move they made this frame.
  RunEditControls(*this);
  UpdateBox();
}

void TogeBall::DrawSelf() {
  // Run states past kRunning draw nothing: no sprite, hint or edit symbols.
  if (RunState > run_state::kRunning) return;
  DrawPieceSprite(*this, {480, 240, 80, 80}, kPiecePriority);
  DrawPieceHint(*this, u"トゲは危険ですわ。\nからくり兵が当たらないようにしてあげましょう。", kHighHintPriority);
  DrawEditSymbols();
}
