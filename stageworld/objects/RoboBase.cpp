// The robot base: where robots start; what it does is done by the robot.
#include "stageworld/objects/RoboBase.h"

#include "stageworld/piece_support.h"

void RoboBase::DrawSelf() {
  DrawPieceSprite(*this, {560, 0, 80, 80}, 40272);
  DrawPieceHint(*this,
                u"からくり兵は必ずこの場所から出発しますわ。\n道具欄にいる兵は次にこの場所から出発します。",
                kLowHintPriority);
}
