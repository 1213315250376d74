// The stage clear (the robots burst, the clear is counted, the picture zooms in, a click leaves), the
// ending that the first slot-wide 50th clear runs instead, and the return to the title.
#include <algorithm>
#include <string>

#include "engine/angles_random.h"
#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "kit/dx_log.h"
#include "records/bgm.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_play_state.h"
#include "stageworld/stage_sounds.h"

namespace {

constexpr eEffectKind kBurstEffectKind = kEffect28Lantern;
constexpr int kBurstEffects = 5;
constexpr int kClearSoundFrame = 40;
constexpr int kShowFrames = 100;
constexpr int kWorldCounted = 1;  // the cleared count (and its 50 for the ending) is of world 1
constexpr int kEndingClears = 50;
constexpr int kEndingSeenCell = 30;
constexpr int kEndingMusic = 22;
constexpr uint16_t kClearPriority = 33257;
constexpr uint16_t kFlashPriority = 33262;
constexpr uint16_t kEndingPriority = 33067;
constexpr uint16_t kFadePriority = 32767;
constexpr int kCaptionFromFrame = 25;
constexpr int kFlashStart = 100;
// The ending: a page turns by a click from 120 frames, by itself at 580; after the last page the counter
// jumps to 1000 and the fade runs until 1255.
constexpr int kPageMinFrames = 120;
constexpr int kPageAutoTurn = 580;
constexpr int kPageCounterTop = 600;
constexpr int kEndingPages = 4;
constexpr int kFadeCounterStart = 1000;
constexpr int kEndingQuitCounter = 1255;

const SpriteRect kWhiteSquare{401, 301, 19, 19};  // of the wipe's set, stretched for the flash and the fade
const SpriteRect kWholeScreen{0, 0, 1920, 1080};

cStagePlayState& S = g_StagePlayState;

// Every stage object that is still killable and not yet marked for removal gets five burst effects
// at its drawn position, and is then marked for removal, so a second call finds nothing left to
// burst.
void BurstKillableObjects() {
  for (const auto& object : cCharacterManagerObj.StageObjects) {
    cEnemyObjectBase& o = *object;
    if (!o.Killable || o.RemovalFlag) continue;
    for (int i = 0; i < kBurstEffects; ++i)
      cCharacterManagerObj.CreateEffect(o.DrawPosition.x, o.DrawPosition.y, kBurstEffectKind, 0.0f, 0, 2, 255, 0,
                                        1.0f, 0.0f, 0);
    o.RemovalFlag = 1;
  }
}

// A world or stage from the select map outside the save tables would index past them: not counted.
void CountClear() {
  int* clears = StageValue(g_SaveData.ClearCounts, g_SaveData.CurrentSlot, g_CurrentWorld, g_CurrentStage);
  if (!clears) {
    kit::LogAddUtf8("stage clear: world " + std::to_string(g_CurrentWorld) + ", stage " +
                    std::to_string(g_CurrentStage) + " lies outside the save tables; the clear is not counted");
    return;
  }
  // Every clear is counted here, but only the one that lifts a stage's count from 0 to 1 raises
  // ClearedCount below.
  ++*clears;
  // The cleared count is of distinct world-1 stages, as stage select recounts it on every visit.
  if (*clears == 1 && g_CurrentWorld == kWorldCounted) ++g_StageSelect.ClearedCount;
}

void BeginClear() {
  // Stages 0 and 1 always show caption 0; from stage 2 the caption is drawn at random from 0 to 2.
  // DrawClearSequence reads caption rows at y 824 + 211 × variant, so variant 2 reads from y 1246.
  S.ClearVariant = g_CurrentStage >= 2 ? static_cast<int>((RandomU32() / 2) % 3) : 0;
  g_PortraitExpression = 1;
  g_PortraitExpressionTimer = 0;
  BurstKillableObjects();
  cCharacterManagerObj.DeactivateBullets();
  S.ClearPhase = clear_phase::kShowing;
  S.ClearCounter = 0;
  CountClear();
}

void LeaveClear() {
  // The ending runs at most once per slot, because cell 30 is set before the ending starts. A slot
  // whose cell lies outside the info block gets a null pointer here and never sees the ending.
  int* endingSeen = SlotCell(g_SaveData.InfoBlock, g_SaveData.CurrentSlot, kEndingSeenCell);
  if (g_StageSelect.ClearedCount >= kEndingClears && endingSeen && *endingSeen == 0) {
    *endingSeen = 1;
    S.StartEndingMusic();
    g_StagePlaySubState = kStageEnding;
    return;
  }
  cWipeManagerObj.WipeSet(LeftBlind);
  g_StagePlaySubState = kStageToSelect;
}

bool MusicPlays() {
  // The music counts as playing when the main player, or any one layer, reports state 1.
  if (g_BgmPlayer && g_BgmPlayer->GetState() == 1) return true;
  return std::any_of(g_BgmLayers.begin(), g_BgmLayers.end(), [](auto* layer) { return layer->GetState() == 1; });
}

void DrawScaled(int set, const SpriteRect& source, float x, float y, float s, uint16_t priority, uint32_t color) {
  // 652 and 412 are half of the 1304×824 picture, so the picture grows about its own centre. For
  // example, at s = 1.07 it is drawn at x = 308 − 45.64. The caption is shifted by the same
  // amount, so it keeps its place on the picture.
  DrawImage(set, source, {x - 652 * (s - 1), y - 412 * (s - 1), source.w * s, source.h * s}, priority, color);
}

void StepCaptionAlphas() {
  const int page = S.EndingPage;
  if (page >= kEndingPages) return;
  // The previous page's caption fades out by 10 a frame while the current one fades in by 3 a
  // frame, reaching 255 in 85 frames. Past the last page, neither value changes.
  if (page >= 1) S.CaptionAlpha[page - 1] = std::max(0, S.CaptionAlpha[page - 1] - 10);
  S.CaptionAlpha[page] = std::min(255, S.CaptionAlpha[page] + 3);
}

}  // namespace

void cStagePlayState::UpdateClearSequence() {
  // BeginClear leaves the counter at 0 and every update raises it first. So the clear sound plays
  // on the 40th update after the begin frame, and showing ends on the 100th.
  ++ClearCounter;
  switch (ClearPhase) {
    case clear_phase::kBegin: BeginClear(); break;
    case clear_phase::kShowing:
      if (ClearCounter == kClearSoundFrame) PlaySe(g_SeStageClear);
      if (ClearCounter >= kShowFrames) {
        ClearPhase = clear_phase::kWaitForClick;
        ClearCounter = 0;
      }
      break;
    case clear_phase::kWaitForClick:
      // A hold count of exactly 1 is the press itself, so a mouse button held since before the
      // wait does not leave.
      if (g_MouseHoldFrames[0] != 1) break;
      ClearCounter = 0;
      ClearPhase = clear_phase::kLeaving;
      SubStateTimer = 0;
      break;
    case clear_phase::kLeaveAtOnce:
    case clear_phase::kLeaveAtOnce2: LeaveClear(); break;
    case clear_phase::kLeaving:
      // The click resets the counter to 0 and the next update raises it to 1, so the clear is left
      // one update after the click.
      if (ClearCounter >= 1) LeaveClear();
      break;
    default: break;
  }
}

void cStagePlayState::DrawClearSequence() {
  ++ClearDrawCounter;
  if (ClearPhase == clear_phase::kBegin) return;
  ClearScale = std::max(1.0f, ClearScale - 0.07f);
  ClearAlpha = std::min(255, ClearAlpha + 10);
  const float s = ClearScale;
  const uint32_t color = WithAlpha(ClearAlpha, 0xFFFFFF);
  DrawScaled(kStageClearSet, {0, 0, 1304, 824}, 308, 100, s, kClearPriority, color);
  if (ClearDrawCounter >= kCaptionFromFrame)
    DrawScaled(kStageClearSet, {0, 824.0f + 211.0f * float(ClearVariant), 971, 211}, 468, 400, s, kClearPriority,
               color);
  // The flash restarts at 100 on frame 25, when the caption first shows, and drops by 2 a frame:
  // 98 on frame 25, 0 by frame 74.
  ClearFlash = (ClearDrawCounter == kCaptionFromFrame ? kFlashStart : ClearFlash) - 2;
  if (ClearFlash < 1) ClearFlash = 0;
  DrawImage(kWipeSet, kWhiteSquare, kWholeScreen, kFlashPriority, WithAlpha(ClearFlash, 0xFFFFF0));
}

void cStagePlayState::StartEndingMusic() {
  // The page state is reset even when the ending track is already playing, so the ending always
  // starts from page 0.
  ClearCounter = EndingPage = EndingAlpha = EndingFade = 0;
  std::fill(std::begin(CaptionAlpha), std::end(CaptionAlpha), 0);
  if (g_CurrentBgmId == kEndingMusic && MusicPlays()) return;
  // Unlike PlayBgm's repeat rule, a stopped or paused ending track is opened again from the top.
  g_CurrentBgmId = 0;
  PlayBgm(kEndingMusic);
}

void cStagePlayState::UpdateEnding() {
  EndingAlpha = std::min(255, EndingAlpha + 2);
  // The counter stops at 601, so the page rule below stops firing and only the fade's own
  // increment moves it further.
  if (ClearCounter <= kPageCounterTop) ++ClearCounter;
  if (ClearCounter >= kPageMinFrames && ClearCounter < kPageCounterTop &&
      (g_MouseHoldFrames[0] == 1 || ClearCounter >= kPageAutoTurn)) {
    ++EndingPage;
    // After the fourth turn the counter jumps to 1000. It then climbs by 1 a frame to 1255, while
    // DrawEnding's fade reaches 255 at 2 a frame.
    ClearCounter = EndingPage >= kEndingPages ? kFadeCounterStart : 0;
  }
  if (ClearCounter < kFadeCounterStart) return;
  ++ClearCounter;
  if (ClearCounter >= kEndingQuitCounter) g_StagePlaySubState = kStageToTitle;
}

void cStagePlayState::DrawEnding() {
  DrawImage(kEndingSet, kWholeScreen, kWholeScreen, kEndingPriority, WithAlpha(EndingAlpha, 0xFFFFFF));
  StepCaptionAlphas();
  for (int k = 0; k < kEndingPages; ++k) {
    DrawImage(kEndingSet, {0, 1081.0f + 187.0f * float(k), 1284, 187}, {317, 885, 1284, 187}, kEndingPriority,
              WithAlpha(CaptionAlpha[k], 0xFFFFFF));
  }
  if (ClearCounter < kFadeCounterStart) return;
  EndingFade = std::min(255, EndingFade + 2);
  DrawImage(kWipeSet, kWhiteSquare, kWholeScreen, kFadePriority, WithAlpha(EndingFade, 0xFFFFFF));
}

void cStagePlayState::QuitToTitle() {
  ResultPage = result_page::kMenu;
  ResultCursor = 0;
  // g_SaveData holds the clear counts and the ending-seen cell set above, and it is written before
  // the scene turns to the title.
  g_SaveData.Save();
  g_Scene = kSceneTitle;
  g_TitleState.Init();
}
