// A talk started from a stage's talk trigger: the puzzle stage enters its talk sub-state in the frame the
// trigger sees the up press, runs the talk frame by frame without its side panel, and comes back to play
// when the talk ends (also when the talk fails).
#include <gtest/gtest.h>

#include <string>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "gameflow/key_map.h"
#include "puzzle_scene_fixture.h"
#include "records/player.h"
#include "stageworld/objects/TalkTestObj.h"
#include "support/stdout_capture.h"

namespace {

constexpr int kUpKey = 0xC8, kDecideKey = 0x2C, kCancelKey = 0x2D;
// Talk scripts start with the UTF-8 byte-order mark.
const std::string kBom = "\xEF\xBB\xBF";

class PuzzleStageTalk : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    PuzzleSceneTest::SetUp();
    ResetKeyBindings();
    ResetTalkState();
    folder_.Write("talk/script/lib.lua", kBom);
    folder_.Write("talk/script/regData.lua", kBom);
    folder_.Write("talk/script/scenario/talk_01.lua",
                  kBom + "g_ADVObject:messageNoName('one', nil)\ng_ADVObject:messageNoName('two', nil)\n");
    ASSERT_TRUE(Talk().GetLayer()->InitLua());
    // A talk trigger for scenario 1 beside the robot, and the player record standing at its foot.
    WriteSource(9, 1, std::string(kStage) + "object 270 8 4 state 1\n");
    g_StagePlayState.RestartStage();
    WaitForLoads();
    Idle(2);
    for (const auto& object : cCharacterManagerObj.StageObjects)
      if (dynamic_cast<TalkTestObj*>(object.get())) trigger_ = object.get();
    ASSERT_NE(trigger_, nullptr);
    Idle(1);  // the trigger's box is placed by its first update
    g_Player.BoxLeft = trigger_->Box.left;
    g_Player.BoxRight = trigger_->Box.right;
    g_Player.BoxBottom = trigger_->Box.bottom;
    g_Player.StandingOnBlock = 1;
    g_Player.ActionCounter = 0;
  }
  void TearDown() override {
    for (int key : {kUpKey, kDecideKey, kCancelKey}) g_KeyState[key] = 0;
    ResetTalkState();
    PuzzleSceneTest::TearDown();
  }

  static ADVManager& Talk() { return *ADVManager::GetInstance(); }
  static const TalkControl& Control() { return Talk().GetLayer()->GetControl(); }
  // One scene frame with this key down (0: none); up's hold count follows its key as the sampler keeps it.
  static void KeyFrame(int key) {
    for (int k : {kUpKey, kDecideKey, kCancelKey}) g_KeyState[k] = k == key;
    g_ButtonHoldFrames[kButtonIndexUp] = key == kUpKey ? g_ButtonHoldFrames[kButtonIndexUp] + 1 : 0;
    Idle(1);
  }

  cEnemyObjectBase* trigger_ = nullptr;
};

TEST_F(PuzzleStageTalk, UpAtTheTriggerRunsTheTalkThenPlayResumes) {
  KeyFrame(kUpKey);
  EXPECT_EQ(g_StagePlaySubState, kStageTalk);
  EXPECT_EQ(Talk().GetLayer()->GetScriptPath(), "talk/script/scenario/talk_01.lua");
  // The press that started the talk does not open the backlog (up also opens it), held or not.
  EXPECT_NE(Control().mode, kTalkModeBacklog);
  KeyFrame(kUpKey);
  EXPECT_NE(Control().mode, kTalkModeBacklog);
  g_StagePlayState.PanelAlpha = 0;
  KeyFrame(0);
  KeyFrame(kUpKey);  // a later press does
  EXPECT_EQ(Control().mode, kTalkModeBacklog);
  KeyFrame(0);
  KeyFrame(kCancelKey);
  EXPECT_NE(Control().mode, kTalkModeBacklog);
  // No side panel or stage name while the talk runs, and the panel's alpha waits.
  EXPECT_EQ(Queued(kMainSet, 0, 0), 0);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 0);
  int frames = 0;
  for (; g_StagePlaySubState == kStageTalk && frames < 400; ++frames) KeyFrame(frames % 2 ? kDecideKey : 0);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_TRUE(Talk().IsFinished());
  EXPECT_EQ(Talk().GetLayer()->GetLog().Count(), 0u);  // reset
  // The panel is back in the frame the talk ended, from alpha 80 up by 10 a frame.
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 80);
  EXPECT_EQ(Queued(kMainSet, 0, 0), 1);
  KeyFrame(0);
  EXPECT_EQ(g_StagePlayState.PanelAlpha, 90);
}

TEST_F(PuzzleStageTalk, AFailedTalkReturnsToPlayInTheSameFrame) {
  folder_.Write("talk/script/scenario/talk_01.lua", kBom + "error('broken talk')\n");
  testsupport::StdoutCapture out;
  testsupport::StdoutCapture log(2);
  KeyFrame(kUpKey);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_TRUE(Talk().IsFinished());
  EXPECT_NE(log.Text().find("talk/script/scenario/talk_01.lua"), std::string::npos);
  out.Text();
}

TEST_F(PuzzleStageTalk, UpAwayFromTheTriggerStartsNothing) {
  g_Player.BoxBottom = trigger_->Box.bottom - 31;  // above the 30-pixel band
  KeyFrame(kUpKey);
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_TRUE(Talk().IsFinished());
}

// The sheet-cell commands of an effect kind 71 bloom (set 71, cell 4) at (x, y) in the frame last queued.
int BloomsQueuedAt(float x, float y) {
  int count = 0;
  for (const stDrawCommand& command : g_DrawQueue)
    count += command.Type == kDrawSheetCell && command.ImageSet == &g_ImageSets[kBloomSheetSet] &&
             command.Cell.Cell == 4 && command.Cell.X == x && command.Cell.Y == y;
  return count;
}

// The talk is drawn after the stage's effect pass; running that pass again would age each record twice and
// queue it twice.
TEST_F(PuzzleStageTalk, EffectsAgeOneFrameAFrameWhileATalkIsDrawn) {
  constexpr float kBloomX = 517, kBloomY = 333;
  // The test stage does not load the bloom's sheet: a stand-in handle lets its draw be queued.
  if (g_ImageSets.size() <= 71) g_ImageSets.resize(72);
  const stImageSet saved = g_ImageSets[kBloomSheetSet];
  g_ImageSets[kBloomSheetSet].Handles.assign(5, 900071);
  for (int subState : {kStageTalk, kStageClear, kStageToSelect}) {
    SCOPED_TRACE(subState);
    g_StagePlaySubState = subState;
    g_StagePlayState.SubStateTimer = 0;
    if (subState == kStageTalk) {
      Talk().StartScenario(1);
      KeyFrame(0);  // the script's start clears the stage's effects
    }
    for (cEffectRecord& record : cCharacterManagerObj.MainEffects) record.Kill();
    cCharacterManagerObj.CreateEffect(kBloomX, kBloomY, 71, 0, 0, 0, 255, 0, 1.0f, 0, 0);
    cEffectRecord* bloom = nullptr;
    for (cEffectRecord& record : cCharacterManagerObj.MainEffects)
      if (record.Active && record.Kind == 71) bloom = &record;
    ASSERT_NE(bloom, nullptr);
    for (int frame = 1; frame <= 3; ++frame) {
      KeyFrame(0);
      EXPECT_EQ(bloom->Age, frame);
      EXPECT_EQ(BloomsQueuedAt(kBloomX, kBloomY), 1) << "frame " << frame;
    }
    EXPECT_EQ(bloom->Kind, 71);
    EXPECT_EQ(g_StagePlaySubState, subState);
    Talk().Reset();
  }
  g_ImageSets[kBloomSheetSet] = saved;
}

}  // namespace
