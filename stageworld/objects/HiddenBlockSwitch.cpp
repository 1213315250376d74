// The hidden switch: opens the hidden blocks for a time.
#include "stageworld/objects/HiddenBlockSwitch.h"

#include "stageworld/objects/HiddenBlock.h"
#include "stageworld/timed_switch.h"

namespace {

const TimedSwitchKind kKind{&g_StagePlayState.HiddenBlockSwitchFrames, 130, hidden_block_state::kOpen, 0,
                            1114, 1171, 1171};

}  // namespace

void HiddenBlockSwitch::Interact() {
  // Interact, DrawSelf and Press give the timed-switch helpers the same glow and on fields and the
  // same kind, so all three work on one state.
  InteractTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind,
                      [](cEnemyObjectBase& self) { static_cast<HiddenBlockSwitch&>(self).Press(); });
}

void HiddenBlockSwitch::DrawSelf() {
  DrawTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind);
}

void HiddenBlockSwitch::Press() {
  PressTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind);
}
