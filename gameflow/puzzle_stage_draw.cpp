// The puzzle stage's side panel (five buttons and their tooltips) and the scene's draw.
#include <algorithm>
#include <cmath>

#include "advtalk/ADVManager.h"
#include "engine/argb.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/key_map.h"
#include "gameflow/mouse_pointer.h"
#include "gameflow/options_overlay.h"
#include "gameflow/puzzle_stage_scene.h"
#include "records/portrait_decoration.h"
#include "records/shared_sounds.h"
#include "stageworld/character_manager.h"
#include "stageworld/hover_text.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"

namespace {

// One side-panel button: its hit circle, and where its tooltip box and text go.
struct PanelButton {
  float x, y, radius;
  float anchorX, anchorY;  // the tooltip's
  float textDx, textDy;    // the text's offset from the anchor
  const char16_t* text;
};

// Row i is handled as whichever button constant equals i in PressButton, and its text is that
// button's tooltip. The four bottom buttons have radius 67; the options button at the top right
// has radius 50.
const PanelButton kButtons[kButtonCount] = {
    {220, 974, 67, 210, 975, 40, -40, u"からくり兵を起動します。\n準備ができたら押してみましょう。"},
    {440, 974, 67, 430, 965, 40, -40, u"ひとつ前の状態に戻します。\n"},
    {660, 974, 67, 650, 965, 40, -40, u"このステージを最初からやり直します。\n"},
    {880, 974, 67, 870, 965, 40, -40, u"ステージ選択画面へ移動しますわ。\n"},
    {1824, 185, 50, 1834, 195, -100, 60, u"設定画面を開きます。\n"},
};

constexpr uint32_t kSceneClearColor = 0xFFFFFFFF;
constexpr uint16_t kBackPriority = 42767;
constexpr uint16_t kPanelPriority = 42357;
constexpr uint16_t kFramePriority = 42347;
constexpr uint16_t kHighlightPriority = 40767;
constexpr uint16_t kTooltipPriority = 33262;
constexpr uint32_t kDimColor = 0xFF404040;
constexpr int kBoardColumns = 12;
constexpr int kBoardRows = 9;

cStagePlayState& S = g_StagePlayState;

bool Hovered(const PanelButton& b) {
  const float dx = g_MouseVirtualX - b.x, dy = g_MouseVirtualY - b.y;
  // A point exactly on the radius counts as inside.
  return std::sqrt(dx * dx + dy * dy) <= b.radius;
}

void PressButton(int index) {
  switch (index) {
    case kButtonStart:
      // Once the run has finished, Start does nothing.
      if (S.RunFinished) return;
      g_PortraitExpression = 2;
      g_PortraitExpressionTimer = 0;
      PlaySe(g_SeStageStart);
      g_StagePlaySubState = kStageRunning;
      S.SubStateTimer = 0;
      S.StartArmed = 1;
      // The undo step is recorded at the press, before any robot moves. The robots themselves
      // start from the running sub-state's timer.
      RecordUndoStep();
      return;
    case kButtonUndo:
      if (g_UndoStepCounter < 1) return;
      g_PortraitExpression = 0;
      g_PortraitExpressionTimer = 0;
      PlaySe(g_SeCancel);
      S.RobotOnBase = 0;
      UndoStep();
      return;
    case kButtonRestart:
      g_PortraitExpression = 0;
      g_PortraitExpressionTimer = 0;
      S.RestartStage();
      return;
    case kButtonStageSelect:
      PlaySe(g_SeCancel);
      g_StagePlaySubState = kStageToSelect;
      return;
    case kButtonOptions:
      // Clearing the switch makes the overlay show its own panel rather than the key-configuration
      // screen. The sub-state saved here is the one the overlay's back button restores.
      g_KeyConfigOpen = 0;
      OpenOptionsOverlay();
      PlaySe(g_SeDecide);
      S.SavedSubState = g_StagePlaySubState;
      g_StagePlaySubState = kStageOptions;
      return;
    default: return;
  }
}

void DrawWhole(int set, const SpriteRect& source, const SpriteRect& destination, uint16_t priority, uint32_t color) {
  DrawImageEx(set, source, destination, priority, 0, 0.5f, 0.5f, color, 0);
}

void DrawPanel() {
  // Panel alpha never drops below 80 and climbs by 10 a frame to 255. RestartStage sets it
  // straight to 255.
  S.PanelAlpha = std::min(255, std::max(80, S.PanelAlpha + 10));
  const uint32_t color = WithAlpha(S.PanelAlpha, 0xFFFFFFu);
  DrawWhole(kMainSet, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kPanelPriority, color);
  DrawWhole(kMainSet, {0, 1080, 1100, 860}, {0, 0, 1100, 860}, kFramePriority, color);
  S.DrawStageName(1366, 48);
}

// The cell under the mouse, held within the board so the mark never leaves it.
void DrawCellHighlight() {
  const float mx = g_MouseVirtualX, my = g_MouseVirtualY, originY = g_MapOrigin[1];
  if (!(mx >= 100.0f && mx <= 1060.0f && my >= originY && my <= originY + 720.0f)) return;
  // The bounds test includes the right and bottom edges, so the clamp is needed. For example, mx
  // 1060 gives (1060 - 100) / 80 = 12, which clamps to column 11.
  const int column = std::clamp(static_cast<int>((mx - 100.0f) / 80.0f), 0, kBoardColumns - 1);
  const int row = std::clamp(static_cast<int>((my - 100.0f) / 80.0f), 0, kBoardRows - 1);
  DrawWhole(kObjectSheetSet, {80, 160, 80, 80}, {column * 80.0f + 100.0f, row * 80.0f + originY, 80, 80},
            kHighlightPriority, 0x8C404040);
}

void DrawTooltip() {
  if (S.HoveredButton < 0 || S.HoveredButton >= kButtonCount) {
    // Nothing is drawn while the tooltip shrinks. The scale only decays, 0.05 a frame, so a quick
    // re-hover reopens from where it was. Opening at 0.1 a frame takes 10 frames from 0.
    S.TooltipScale = std::max(0.0f, S.TooltipScale - 0.05f);
    return;
  }
  S.TooltipScale = std::min(1.0f, S.TooltipScale + 0.1f);
  const PanelButton& b = kButtons[S.HoveredButton];
  const float s = S.TooltipScale;
  // The box scales about the anchor's offset. The text is drawn at full size whatever the scale.
  DrawWhole(kMainSet, {1100, 1080, 160, 150}, {b.anchorX - 87 * s, b.anchorY - 87 * s, 160 * s, 150 * s},
            kTooltipPriority, 0xFFFFFFFF);
  DrawHoverText(b.text, static_cast<int>(b.anchorX + b.textDx), static_cast<int>(b.anchorY + b.textDy),
                kTooltipPriority);
}

void DrawWorld() {
  CharacterManager& world = cCharacterManagerObj;
  for (const auto& box : world.HitBoxes) {
    if (box->Active == 1) box->Draw();
  }
  auto& objects = world.StageObjects;
  for (size_t i = 0; i < objects.size(); ++i) {
    cEnemyObjectBase& o = *objects[i];
    // A respawner is not drawn until its FrameTimer reaches 1.
    if (!o.Active || (o.Respawner && o.FrameTimer < 1)) continue;
    // Objects animate only when not frozen and on even slow-motion counts. Bullets ignore slow
    // motion, and coins animate even while frozen.
    if (g_FreezeFrames <= 0 && g_SlowMotionCounter % 2 == 0) ++o.AnimationCounter;
    o.DrawSelf();
    o.DrawOverlayA();
    o.DrawOverlayB();
  }
  for (EnemyBullet& bullet : world.BulletPool) {
    if (!bullet.Active) continue;
    if (g_FreezeFrames <= 0) ++bullet.AnimationCounter;
    bullet.DrawSelf();
  }
  for (Coin& coin : world.CoinPool) {
    if (!coin.Active) continue;
    ++coin.AnimationCounter;
    coin.DrawSelf();
  }
  RunEffects();
}

void DrawOverlays() {
  // Drawn after the world, so each sub-state's overlay is queued last.
  switch (g_StagePlaySubState) {
    case kStageOptions: UpdateOptionsOverlay(); break;
    case kStageKeyConfig: DrawKeyConfigScreen(); break;
    case kStageClear:
    case kStageToSelect:
      S.DrawClearSequence();
      ADVManager::GetInstance()->Draw();
      break;
    case kStageTalk: ADVManager::GetInstance()->Draw(); break;
    case kStageToTitle:
      // The ending is drawn only once its fade has reached 255.
      if (S.EndingFade == 255) S.DrawEnding();
      break;
    case kStageEnding: S.DrawEnding(); break;
    default: break;
  }
}

void DrawStage() {
  DrawWhole(kBackgroundSet, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, kBackPriority, kDimColor);
  DrawPortraitDecoration();
  // The panel is hidden during a talk.
  if (g_StagePlaySubState != kStageTalk) DrawPanel();
  // Only the x origin is reset each frame; the y origin is kept as the stage set it.
  g_MapOrigin[0] = 100.0f;
  if (g_Scene == kScenePuzzleStage) DrawCellHighlight();
  // After a finished run, two blooms appear each time the timer is a multiple of 120, starting at
  // 0.
  if (S.RunFinished == 1 && S.SubStateTimer % 120 == 0) {
    cCharacterManagerObj.CreateEffect(420, 955, kEffect71Bloom, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
    cCharacterManagerObj.CreateEffect(640, 955, kEffect71Bloom, 0.0f, 0, 0, 255, 0, 1.0f, 0.0f, 0);
  }
  DrawTooltip();
  DrawWorld();
  DrawOverlays();
}

}  // namespace

const char16_t* SidePanelTooltip(int button) {
  return button >= 0 && button < kButtonCount ? kButtons[button].text : nullptr;
}

void UpdateSidePanel() {
  // Recomputed each frame. Start is skipped outside the edit sub-state, so it can be neither
  // hovered nor pressed while robots run.
  S.HoveredButton = -1;
  for (int i = 0; i < kButtonCount; ++i) {
    if (i == kButtonStart && g_StagePlaySubState != kStageEdit) continue;
    if (!Hovered(kButtons[i])) continue;
    ++S.HoverFrames;
    S.HoveredButton = i;
    if (g_MouseHoldFrames[0] == 1) PressButton(i);
  }
  // HoverFrames is not reset when moving directly between buttons, so the cursor sound plays only
  // on entering the panel's buttons.
  if (S.HoverFrames == 1) PlaySe(g_SeCursor);
  if (S.HoveredButton < 0) S.HoverFrames = 0;
}

void QueuePuzzleStageScene() {
  // Until every stage image has loaded, a wipe-sheet cell is drawn in place of the stage.
  if (S.ImageLoadList.IsAllLoaded()) {
    DrawStage();
  } else {
    DrawCell(kWipeSheetSet, 0, 0, 0, kBackPriority, 0, 1280, 800, kDimColor, 0, false, 0, 0, 1, 1);
  }
  DrawMousePointer();
}

void DrawPuzzleStageScene() {
  // When the frame cannot begin, nothing is queued and EndSceneFrame is not called.
  if (!BeginSceneFrame(kSceneClearColor)) return;
  QueuePuzzleStageScene();
  EndSceneFrame();
}
