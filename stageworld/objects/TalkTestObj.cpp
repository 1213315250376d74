// The talk trigger: a press of up while the player record stands at its foot starts a talk scenario.
#include "stageworld/objects/TalkTestObj.h"

#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "records/player.h"
#include "stageworld/stage_play_state.h"

namespace {

constexpr float kFootBand = 30.0f;  // how far above its bottom the player's bottom may be
constexpr uint16_t kTalkPriority = 40269;
constexpr uint32_t kTalkColor = 0xFF404040;

bool PlayerAtFoot(const ObjectBox& box) {
  const cPlayer& p = g_Player;
  const bool overlaps = box.right > p.BoxLeft && p.BoxRight > box.left;
  const bool inBand = p.BoxBottom >= box.bottom - kFootBand && p.BoxBottom <= box.bottom + 1.0f;
  const bool standing = (p.StandingOnBlock || p.OnGround) && p.ActionCounter <= 0;
  return overlaps && inBand && standing;
}

}  // namespace

// State is the scenario number.
void TalkTestObj::Update() {
  if (!ButtonPressed(kButtonIndexUp) || !PlayerAtFoot(Box)) return;
  RequestTalkScenario(State);
  g_StagePlaySubState = kStageTalk;
}

// Parameter A picks the sprite's column.
void TalkTestObj::DrawSelf() {
  const float x = static_cast<float>(static_cast<int>(DrawPosition.x - 25 - g_CameraX));
  const float y = static_cast<float>(static_cast<int>(DrawPosition.y - 25 - g_CameraY));
  ::DrawImage(kTalkTestSet, {50 * ParameterA, 346, 50, 54}, {x, y, 50, 54}, kTalkPriority, kTalkColor);
}
