// The warp point: teleports a robot to another warp point.
#include "stageworld/objects/WarpPoint.h"

#include "stageworld/piece_support.h"

void WarpPoint::Update() {
  RunDragOnly(*this);
}

void WarpPoint::DrawSelf() {
  if (!InWorkingOrder(*this)) return;
  DrawPieceSprite(*this, {560, 80, 80, 80}, kPiecePriority);
  DrawEditSymbols();
  DrawPieceHint(*this, u"ここに入ったからくり兵はもう一箇所の\n同じ種類の所から出てきますわ。", kHighHintPriority);
}
