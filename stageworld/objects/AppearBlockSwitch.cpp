// The appear switch: turns the appear blocks solid for a time.
#include "stageworld/objects/AppearBlockSwitch.h"

#include "stageworld/objects/AppearBlock.h"
#include "stageworld/timed_switch.h"

namespace {

// All three methods share this kind, so they use the same frame counter in g_StagePlayState and
// the same target state, kSolid.
const TimedSwitchKind kKind{&g_StagePlayState.AppearBlockSwitchFrames, 129, appear_block_state::kSolid, 1,
                            1000, 1000, 1057};

}  // namespace

void AppearBlockSwitch::Interact() {
  // The lambda lets the shared switch code reach Press through a base reference.
  InteractTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind,
                      [](cEnemyObjectBase& self) { static_cast<AppearBlockSwitch&>(self).Press(); });
}

void AppearBlockSwitch::DrawSelf() {
  DrawTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind);
}

void AppearBlockSwitch::Press() {
  PressTimedSwitch(*this, {GlowAlpha, GlowRising, On}, kKind);
}
