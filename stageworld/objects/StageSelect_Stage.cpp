// A stage marker on the stage-select map.
#include "stageworld/objects/StageSelect_Stage.h"

#include <algorithm>

#include "engine/argb.h"
#include "engine/image_slots.h"
#include "engine/sound_player.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "records/stage_select_state.h"
#include "stageworld/checked_convert.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr int kCountedWorld = 1;  // only world 1 has cleared pictures
constexpr uint16_t kMarkerPriority = 40267;
constexpr uint16_t kNumberPriority = 40262;
constexpr uint16_t kRingPriority = 33262;
constexpr int kNameFromFrame = 12;
// The hovered marker's name plate and title stand at one place below the flags' bottom row, whichever flag is
// hovered: set off from the flag itself they would cover the flags above a bottom-row flag, and flags 12
// and 13 from flag 11 or 14.
constexpr float kNameAnchorX = 956, kNameAnchorY = 906;

// The stage ranges 1-10, 11-20, 21-30, 31-40 and 41 on, each with its own pictures.
int RangeOf(int stage) { return stage < 11 ? 0 : stage <= 20 ? 1 : stage <= 30 ? 2 : stage <= 40 ? 3 : 4; }
constexpr float kClearedX[] = {1026, 1116, 1205, 1295, 1385};
constexpr float kOpenX[] = {1025, 1073, 1121, 1169, 1217};

// The stage number on a flag's pennant, centred on (cx, cy): the cleared count's digit cells (38 x 64, their
// ink 31 wide) shrunk by `scale`, their ink 2 cell pixels apart.
constexpr float kDigitStep = 33.0f;
constexpr float kClearedNumberScale = 0.45f, kOpenNumberScale = 0.38f;

void DrawStageNumber(int stage, float cx, float cy, float scale, uint32_t color) {
  int digits = 1;
  for (int rest = stage / 10; rest > 0; rest /= 10) ++digits;
  const float w = kSelectDigitWidth * scale, h = kSelectDigitHeight * scale, step = kDigitStep * scale;
  float x = cx + step * float(digits - 1) / 2 - w / 2;  // the last digit's cell
  for (int rest = stage; digits-- > 0; rest /= 10, x -= step)
    ::DrawImage(kStageSelectSet, SelectDigitSource(rest % 10), {x, cy - h / 2, w, h}, kNumberPriority, color);
}

// The marker's counter in a save table; null for a world or stage outside it.
int* CounterOf(int (&table)[kSaveSlots][kSaveWorlds][kSaveStages], const cEnemyObjectBase& marker) {
  return StageValue(table, g_SaveData.CurrentSlot, marker.State, TruncateToInt(marker.Speed));
}

}  // namespace

void StageSelect_Stage::Interact() {
  const int* unlock = CounterOf(g_SaveData.UnlockCounts, *this);
  if (!unlock || *unlock < 1) {
    Active = 0;
    return;
  }
  Active = 1;
  ParameterA = 1.0f;
  if (!IsMouseOver()) {
    HoverCounter = 0;
    return;
  }
  g_StageSelect.HoveredMarker = 1;
  ++HoverCounter;
  g_CurrentWorld = State;
  g_CurrentStage = TruncateToInt(Speed);
  if (HoverCounter == 1) PlaySe(g_SeCursor);
}

void StageSelect_Stage::DrawSelf() {
  const int stage = TruncateToInt(Speed);
  const int* unlock = CounterOf(g_SaveData.UnlockCounts, *this);
  if (!Active || stage == 0 || !unlock) return;
  if (*unlock == 1) Alpha = std::min(255, Alpha + 10);
  else if (*unlock >= 2) Alpha = 255;
  const uint32_t color = WhiteWithAlpha(Alpha);
  const float x = DrawPosition.x, y = DrawPosition.y;
  const int* clears = CounterOf(g_SaveData.ClearCounts, *this);
  const int range = RangeOf(stage);
  if (clears && *clears >= 1) {
    if (State == kCountedWorld) {
      ::DrawImage(kStageSelectSet, {kClearedX[range], 1080, 90, 106}, {x - 45, y - 53, 90, 106}, kMarkerPriority,
                  color);
      DrawStageNumber(stage, x + 13, y - 22, kClearedNumberScale, color);
    }
  } else {
    ::DrawImage(kStageSelectSet, {kOpenX[range], 1185, 48, 92}, {x - 14, y - 46, 48, 92}, kMarkerPriority, color);
    DrawStageNumber(stage, x + 15, y - 19, kOpenNumberScale, color);
  }
  if (g_StageSelect.SubState != stage_select_sub_state::kMap) return;
  if (!IsMouseOver()) {
    AnimationCounter = 0;
    HighlightScale = 0.0f;
    return;
  }
  HighlightScale = std::min(1.0f, HighlightScale + 0.2f);
  HighlightAngle += 140;
  const float s = HighlightScale;
  DrawImageEx(kStageSelectSet, {1423, 1307, 184, 184}, {x - 92 * s + 23, y - 92 * s + 12, 184 * s, 184 * s},
              kRingPriority, HighlightAngle, 0.5f, 0.5f, 0xFFFFFFFF, 0);
  const float ax = kNameAnchorX, ay = kNameAnchorY;
  ::DrawImage(kStageSelectSet, {1422, 1186, 444, 121}, {ax - 222 * s + 22, ay - 60 * s - 81, 444 * s, 121 * s},
              kRingPriority, 0xFFFFFFFF);
  if (AnimationCounter >= kNameFromFrame) g_StagePlayState.DrawStageName(ax - 203, ay - 131);
}
