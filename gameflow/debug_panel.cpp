// The debug panel: eight rows chosen with up and down, their values changed with left and right, decide to
// start the chosen stage from stage select without a click. It is shown by sub-state 9 of the title and of
// stage select, which nothing in the game enters.
#include "gameflow/debug_panel.h"

#include <iterator>

#include "engine/font.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_text.h"
#include "records/player.h"
#include "records/save_data.h"

namespace {

enum PanelRow { kWorldRow, kStageRow, kGemsRow, kMaxHpRow = 5, kLivesRow = 6, kEnjoyRow = 7, kRowCount = 8 };
constexpr int kLastWorld = 8, kLastStage = 10;
constexpr int kGemStep = 100, kLivesStep = 2;
// A held direction repeats past this many frames, on every kRepeatEvery-th; lives on every kLivesEvery-th.
constexpr int kRepeatAfter = 14, kRepeatEvery = 8, kLivesEvery = 4;

constexpr uint16_t kTextPriority = 33000;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kLabelX = 480, kValueX = 570, kWideValueX = 630;

enum class Repeat { PressOrRepeat, PressOnly, EveryFourth };

// +1, -1 or 0 this frame for the row's rule: right counts up, left down.
int DirectionStep(Repeat rule) {
  const stButtonEdges& edges = g_ButtonEdges[0];
  auto fires = [&](int index) {
    const uint32_t bit = 1u << index;
    const int hold = g_ButtonHoldFrames[index];
    switch (rule) {
      case Repeat::PressOnly: return (edges.Pressed & bit) != 0;
      case Repeat::EveryFourth: return ((edges.Pressed | edges.Held) & bit) != 0 && hold % kLivesEvery == 0;
      default: return (edges.Pressed & bit) != 0 || (hold > kRepeatAfter && hold % kRepeatEvery == 0);
    }
  };
  return (fires(kButtonIndexRight) ? 1 : 0) - (fires(kButtonIndexLeft) ? 1 : 0);
}

// Steps a value within 0..last; each end wraps to the other.
int Wrap(int value, int last) { return value < 0 ? last : value > last ? 0 : value; }

void ChangeRow(int row) {
  stStageSelectState& select = g_StageSelect;
  const int slot = g_SaveData.CurrentSlot;
  const Repeat rule = row == kMaxHpRow ? Repeat::PressOnly : row == kLivesRow ? Repeat::EveryFourth
                                                                                : Repeat::PressOrRepeat;
  const int step = DirectionStep(rule);
  if (step == 0) return;
  switch (row) {
    case kWorldRow: select.DebugWorld = Wrap(select.DebugWorld + step, kLastWorld); break;
    case kStageRow: select.DebugStage = Wrap(select.DebugStage + step, kLastStage); break;
    case kGemsRow:
      if (int* gems = SlotValue(g_SaveData.Gems, slot)) *gems += kGemStep * step;
      g_SaveData.WorkingGems += kGemStep * step;
      break;
    case kMaxHpRow: g_Player.MaxHitPoints += step; break;
    case kLivesRow:
      if (int* lives = SlotValue(g_SaveData.Lives, slot)) *lives += kLivesStep * step;
      break;
    case kEnjoyRow: g_GlobalSaveData.EnjoyMode = g_GlobalSaveData.EnjoyMode ? 0 : 1; break;
    default: break;  // rows 3 and 4 hold nothing
  }
}

// Back to the scene that shows the panel: on the title the way into stage select, on stage select the map.
void LeavePanel() {
  if (g_Scene == kSceneTitle)
    g_TitleState.SubState = title_sub_state::kLeaving;
  else
    g_StageSelect.SubState = stage_select_sub_state::kMap;
}

void DrawNumber(int value, int x, int y) {
  char16_t text[16];
  DxFormatString(text, std::size(text), u"%d", value);
  g_Fonts[0]->DrawString(text, x, y, kTextPriority, kWhite);
}

}  // namespace

void UpdateDebugPanel() {
  stStageSelectState& select = g_StageSelect;
  const uint32_t pressed = g_ButtonEdges[0].Pressed;
  select.DebugRow = ((select.DebugRow % kRowCount) + kRowCount) % kRowCount;
  if (pressed & kButtonUp) select.DebugRow = (select.DebugRow + kRowCount - 1) % kRowCount;
  if (pressed & kButtonDown) select.DebugRow = (select.DebugRow + 1) % kRowCount;
  ChangeRow(select.DebugRow);
  if (pressed & kButtonDecide) {
    g_CurrentWorld = select.DebugWorld;
    g_CurrentStage = select.DebugStage;
    select.AutoStart = 1;
    LeavePanel();
  } else if (pressed & kButtonCancel) {
    LeavePanel();
  }
}

void DrawDebugPanel() {
  if (!g_Fonts[0]) return;
  struct Line {
    const char16_t* label;
    int y, valueX, value;
  };
  const int slot = g_SaveData.CurrentSlot;
  const int* gems = SlotValue(g_SaveData.Gems, slot);
  const int* lives = SlotValue(g_SaveData.Lives, slot);
  const Line lines[] = {
      {u"ワールド", 338, kValueX, g_StageSelect.DebugWorld},
      {u"ステージ", 378, kValueX, g_StageSelect.DebugStage},
      {u"ジェム１", 418, kValueX, gems ? *gems : 0},
      {u"MAXHP", 538, kValueX, g_Player.MaxHitPoints},
      {u"残機", 578, kValueX, lives ? *lives : 0},
      {u"エンジョイ", 618, kWideValueX, g_GlobalSaveData.EnjoyMode},
  };
  for (const Line& line : lines) {
    g_Fonts[0]->DrawString(line.label, kLabelX, line.y, kTextPriority, kWhite);
    DrawNumber(line.value, line.valueX, line.y);
  }
}
