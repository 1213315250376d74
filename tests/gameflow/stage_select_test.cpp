// The stage-select scene over select maps written by the tests: the unlock pass and its counters, the
// clouds, the gem roll, the cleared-count digits, the round buttons, starting a stage, the resource wait,
// the music hand-over and the sub-states nothing in the game enters.
#include "gameflow/stage_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "advtalk/ADVManager.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/wipe.h"
#include "gameflow/cShopManager.h"
#include "gameflow/title_scene.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/images.h"
#include "records/bgm.h"
#include "stageworld/stage_files_fixture.h"
#include "support/game_state.h"
#include "support/menu_fixtures.h"
#include "tests/gameflow/stage_select_fixture.h"

namespace {

// A select-map object that stands in for a marker under the mouse: it names its world and stage when
// interacted with, and logs the passes it receives.
class HoveredMarkerKind : public cEnemyObjectBase {
 public:
  // Logs every step pass with the object's serial; ClickOnAHoveredMarkerStartsItsStage expects no
  // entry for the inactive serial 2.
  void CommonStep() override { log.push_back("step " + std::to_string(Serial)); }
  // Marks itself as the hovered marker and sets world 1, stage 4, so a later click starts that
  // stage.
  void Interact() override {
    log.push_back("interact " + std::to_string(Serial));
    g_StageSelect.HoveredMarker = 1;
    g_CurrentWorld = 1;
    g_CurrentStage = 4;
  }
  // One log shared by all instances; SetUp clears it for each test.
  static inline std::vector<std::string> log;
};

class StageSelect : public StageSelectScene {
 protected:
  // The scene starts in the test's temp folder, so the select map that WriteMap writes there is
  // the one that is read.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartScene(folder_.Path()));
    // Small stand-ins for the scene's sheets: the test reads the queue, not the pixels.
    kit::testing::RgbaImage pixels;
    // A 4 x 4 image with every byte 0xFF, which is opaque white, is used for each of the three
    // sets.
    pixels.width = pixels.height = 4;
    pixels.rgba.assign(4 * 4 * 4, 0xFF);
    for (int set : {kStageSelectCloudSet, kObjectSheetSet, kStageSelectSet})
      g_ImageSets[size_t(set)].Handles = {kit::testing::MakeImage(pixels)};
    HoveredMarkerKind::log.clear();
  }
  void TearDown() override {
    // Each set's handle is deleted before EndScene; at(0) throws if a set has no handle left.
    for (int set : {kStageSelectCloudSet, kObjectSheetSet, kStageSelectSet})
      DxDeleteHandle(g_ImageSets[size_t(set)].Handles.at(0), 0);
    EndScene();
  }
  void WriteMap(const std::string& objects) {
    // The object lines are compiled into stage/0_0.dsm, which the scene loads as its select map.
    folder_.WriteBytes("stage/0_0.dsm", CompileStage("stage 0 0\nbackground 0\nmap 0 0 index 0 chips\n" + objects));
  }
  // One marker of world 1 per stage number, in order.
  void WriteMarkers(const std::vector<int>& stages) {
    std::string objects;
    for (size_t i = 0; i < stages.size(); ++i)
      objects += "object 240 " + std::to_string(i) + " 1 state 1 speed " + std::to_string(stages[i]) + "\n";
    WriteMap(objects);
  }
  static void Clear(int count) {
    // Marks stages 0 to count - 1 of world 1 in slot 0 as cleared, so Init's ClearedCount equals
    // count.
    for (int s = 0; s < count; ++s) g_SaveData.ClearCounts[0][1][s] = 1;
  }
  // The i-th select object in map order; at() throws if the map made fewer objects.
  static int Active(size_t i) { return cCharacterManagerObj.SelectObjects.at(i)->Active; }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateStageSelect();
  }
  static void Mouse(float x, float y, int leftHold = 0) {
    g_MouseVirtualX = x;
    g_MouseVirtualY = y;
    g_MouseHoldFrames[0] = leftHold;
  }
  // Queued sprites of a priority, in queue order (the queue holds the last frame, sorted).
  static std::vector<stDrawCommand> Queued(uint16_t priority) {
    std::vector<stDrawCommand> found;
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.Priority == priority) found.push_back(c);
    return found;
  }

  testsupport::TempFolder folder_;
};

TEST_F(StageSelect, UnlockRangesFollowTheClearedCount) {
  const std::vector<int> stages = {0, 10, 11, 20, 21, 50, 51};
  struct Case {
    int cleared;
    int active[7];
  };
  // Each row lists which of the stages 0, 10, 11, 20, 21, 50 and 51 are open. Seven clears open
  // only 0 and 10, eight add 11 and 20, 17 add 21, and 35 add 50; stage 51 stays closed in every
  // case.
  const Case kCases[] = {
      {7, {1, 1, 0, 0, 0, 0, 0}},  {8, {1, 1, 1, 1, 0, 0, 0}},  {17, {1, 1, 1, 1, 1, 0, 0}},
      {26, {1, 1, 1, 1, 1, 0, 0}}, {35, {1, 1, 1, 1, 1, 1, 0}},
  };
  WriteMarkers(stages);
  for (const Case& c : kCases) {
    SCOPED_TRACE("cleared " + std::to_string(c.cleared));
    InitSaveDataDefaults();
    Clear(c.cleared);
    g_StageSelect.Init();
    EXPECT_EQ(g_StageSelect.ClearedCount, c.cleared);
    for (size_t i = 0; i < stages.size(); ++i) EXPECT_EQ(Active(i), c.active[i]) << "stage " << stages[i];
    // Stage 0 is open on the first visit with count 1.
    EXPECT_EQ(g_SaveData.UnlockCounts[0][1][stages[0]], 1);
    g_StageSelect.Init();
    for (size_t i = 0; i < stages.size(); ++i) {
      // Opened stages count 1 on the first visit (the marker fades in) and 2 from the second on.
      EXPECT_EQ(g_SaveData.UnlockCounts[0][1][stages[i]], c.active[i] ? 2 : 0) << "stage " << stages[i];
    }
    // A third visit leaves the count at 2 instead of raising it further.
    g_StageSelect.Init();
    EXPECT_EQ(g_SaveData.UnlockCounts[0][1][0], 2);
  }
}

TEST_F(StageSelect, MarkersSharingAWorldRaiseItsCountersOnce) {
  // Two markers for world 1 stage 3 and one for world 2 stage 5. World 1's counters rise once, the
  // marker-less stage 7 among them; world 2's stage 0 rises too, and world 3 stays untouched.
  WriteMap("object 240 0 1 state 1 speed 3\nobject 240 1 1 state 1 speed 3\nobject 240 2 1 state 2 speed 5\n");
  g_StageSelect.Init();
  EXPECT_EQ(g_SaveData.UnlockCounts[0][1][3], 1);
  EXPECT_EQ(g_SaveData.UnlockCounts[0][1][7], 1);  // every opened stage of the world, marker or not
  EXPECT_EQ(g_SaveData.UnlockCounts[0][2][0], 1);
  EXPECT_EQ(g_SaveData.UnlockCounts[0][3][0], 0);
  EXPECT_EQ(Active(0) + Active(1) + Active(2), 3);
}

TEST_F(StageSelect, MarkersOutsideTheSaveTablesStayHiddenAndWriteNothing) {
  // Worlds 20 and -1 and stages 60 and -2 lie outside the save tables: the four markers stay
  // hidden and no counter is written.
  WriteMap("object 240 0 1 state 20 speed 3\nobject 240 1 1 state -1 speed 3\nobject 240 2 1 state 1 speed 60\n"
           "object 240 3 1 state 1 speed -2\n");
  g_StageSelect.Init();
  ASSERT_EQ(cCharacterManagerObj.SelectObjects.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Active(i), 0) << i;
  int written = 0;
  // Adds up every unlock counter of slot 0, across all worlds.
  for (auto& world : g_SaveData.UnlockCounts[0])
    for (int counter : world) written += counter;
  EXPECT_EQ(written, 0);
}

TEST_F(StageSelect, SelectMapCellsOpenMarkersTheCountDoesNot) {
  // Markers of stages 55 to 57 are opened by the SelectMapCells cell that A and B name, not by the
  // clear count; with no clears at all, cell [3][7] opens marker 0.
  WriteMap("object 240 0 1 state 1 speed 55 A 3 B 7\nobject 240 1 1 state 1 speed 56 A 30 B 7\n"
           "object 240 2 1 state 1 speed 57 A 3 B 100\n");
  g_SaveData.SelectMapCells[0][0][3][7] = 1;
  g_StageSelect.Init();
  EXPECT_EQ(Active(0), 1);
  EXPECT_EQ(Active(1), 0);  // row 30 and column 100 lie outside the cells
  EXPECT_EQ(Active(2), 0);
}

TEST_F(StageSelect, CloudQuartersFadeOneStepAFrameFromTheirThresholds) {
  struct Case {
    int cleared;
    int afterOneFrame[4];
  };
  // Each cloud quarter has its own threshold: 7 clears fade none, 8 fade the first, and 35 fade
  // all four. A fading quarter drops to 254 after one frame.
  const Case kCases[] = {{7, {255, 255, 255, 255}}, {8, {254, 255, 255, 255}}, {35, {254, 254, 254, 254}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE("cleared " + std::to_string(c.cleared));
    g_StageSelect = stStageSelectState{};
    g_StagePlayState.VolumesApplied = 0;
    InitSaveDataDefaults();
    Clear(c.cleared);
    g_StageSelect.Init();
    Frames(1);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(g_StageSelect.CloudAlpha[q], c.afterOneFrame[q]) << q;
    // The four clouds are queued at priority 42567 with the alpha in the top byte and white RGB;
    // the third is drawn at y 701.
    const std::vector<stDrawCommand> clouds = Queued(42567);
    ASSERT_EQ(clouds.size(), 4u);
    EXPECT_EQ(clouds[0].Color, (uint32_t(c.afterOneFrame[0]) << 24) | 0xFFFFFFu);
    EXPECT_FLOAT_EQ(clouds[2].Image.Destination.y, 701.0f);
    // 300 frames are more than the 255 steps a fading quarter needs, so it reaches 0; a quarter
    // that does not fade stays at 255.
    Frames(300);
    EXPECT_EQ(g_StageSelect.CloudAlpha[0], c.cleared >= 8 ? 0 : 255);
  }
}

TEST_F(StageSelect, GemsRollTowardTheWorkingCount) {
  struct Case {
    int from, to, frames, expected;
  };
  // The shown gems move toward WorkingGems and stop on it, never past it: 0 to 5 gives 4 after 4
  // frames and is still 5 after 9. 1000 down to 500 reaches 700 after 50 frames and ends on 500
  // only at frame 250.
  const Case kCases[] = {{0, 5, 4, 4},      {0, 5, 5, 5},       {0, 5, 9, 5},
                         {1000, 500, 50, 700}, {1000, 500, 249, 501}, {1000, 500, 250, 500}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " in " + std::to_string(c.frames));
    g_SaveData.Gems[0] = c.from;
    g_SaveData.WorkingGems = c.to;
    Frames(c.frames);
    EXPECT_EQ(g_SaveData.Gems[0], c.expected);
  }
}

TEST_F(StageSelect, ClearedCountDigits) {
  struct Case {
    int cleared;
    std::vector<std::pair<float, float>> xAndSourceX;
  };
  // Count 9 is one digit at x 246 from cell 9. Count 10 puts digit 1 at x 223 and digit 0 at x
  // 267, 44 pixels apart. Cell x is 1475 + 38 * digit.
  const Case kCases[] = {{9, {{246, 1475 + 38 * 9}}}, {10, {{223, 1475 + 38}, {267, 1475}}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.cleared);
    g_StageSelect.ClearedCount = c.cleared;
    // Ready and VolumesApplied are set to 0 so this frame runs the scene's set-up again and queues
    // its sprites.
    g_StageSelect.Ready = 0;
    g_StagePlayState.VolumesApplied = 0;
    Frames(1);
    const std::vector<stDrawCommand> digits = Queued(40267);
    ASSERT_EQ(digits.size(), c.xAndSourceX.size());
    for (size_t i = 0; i < digits.size(); ++i) {
      EXPECT_FLOAT_EQ(digits[i].Image.Destination.x, c.xAndSourceX[i].first);
      EXPECT_FLOAT_EQ(digits[i].Image.Destination.y, 608.0f);
      EXPECT_FLOAT_EQ(digits[i].Image.Source.x, c.xAndSourceX[i].second);
    }
  }
}

TEST_F(StageSelect, NothingButTheClearUntilTheVolumesAreAppliedHere) {
  g_StagePlayState.VolumesApplied = 1;  // applied by someone else while the scene was not ready
  Frames(3);
  // While VolumesApplied is already 1 and the scene is not ready, frames neither set Ready nor
  // queue anything.
  EXPECT_EQ(g_StageSelect.Ready, 0);
  EXPECT_TRUE(g_DrawQueue.empty());
  g_StagePlayState.VolumesApplied = 0;
  Frames(1);
  EXPECT_EQ(g_StageSelect.Ready, 1);
  EXPECT_EQ(g_StagePlayState.VolumesApplied, 1);
  EXPECT_EQ(Queued(42767).size(), 1u);  // the background
}

TEST_F(StageSelect, BackButtonHitsWithinItsRadiusAndSavesFirst) {
  testsupport::EffectSounds sounds;
  // The back button is centred at (1712, 441) with radius 27: 27.1 to the right misses, and
  // exactly 27 hits.
  Mouse(1712 + 27.1f, 441);
  Frames(1);
  EXPECT_EQ(g_StageSelect.ButtonHoverCount, 0);
  Mouse(1712 + 27, 441);
  Frames(1);
  EXPECT_EQ(sounds.Played(), "cursor");
  Frames(1);
  EXPECT_EQ(sounds.Played(), "");  // only on the first hovered frame
  // The glow scale grows while the button stays hovered and is held at 1.0 once it gets there.
  EXPECT_FLOAT_EQ(g_StageSelect.ButtonGlowScale, 0.2f);
  Frames(10);
  EXPECT_FLOAT_EQ(g_StageSelect.ButtonGlowScale, 1.0f);
  Mouse(100, 100);
  Frames(1);
  EXPECT_FLOAT_EQ(g_StageSelect.ButtonGlowScale, 1.0f);  // pinned: never lowered
  // The glow sprite at 33262 is no longer queued once the mouse has left, although the scale stays
  // at 1.0.
  EXPECT_TRUE(Queued(33262).empty());

  // The scene's ClearedCount is set to 5 so the save made on leaving shows where the slot's count
  // came from.
  g_StageSelect.ClearedCount = 5;
  // A point exactly 27 above the centre, with the left button held for one frame, counts as a
  // click on the back button.
  Mouse(1712, 441 - 27, 1);
  Frames(1);
  EXPECT_EQ(g_Scene, kSceneTitle);
  EXPECT_EQ(sounds.Played(), "cursor decide");
  EXPECT_EQ(g_SaveData.ClearedStageCount[0], 5);  // taken back into the slot by the save
}

TEST_F(StageSelect, OptionsButtonOpensTheOverlay) {
  testsupport::EffectSounds sounds;
  // The options button is at (1831, 441); the click also queues its glow at x 1831 - 7.8.
  Mouse(1831, 441, 1);
  Frames(1);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kOptions);
  EXPECT_EQ(sounds.Played(), "cursor decide");
  const std::vector<stDrawCommand> glow = Queued(33262);
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_FLOAT_EQ(glow[0].Image.Destination.x, 1831 - 7.8f);
  Frames(1);  // the buttons are not run outside the map sub-state
  EXPECT_TRUE(Queued(33262).empty());
}

TEST_F(StageSelect, ClickOnAHoveredMarkerStartsItsStage) {
  testsupport::EffectSounds sounds;
  // Two markers are added, and only serial 1 is active; the log shows an inactive select object
  // gets neither a step nor an interact pass.
  for (int serial : {1, 2}) {
    auto marker = std::make_unique<HoveredMarkerKind>();
    marker->Serial = serial;
    marker->Active = serial == 1;
    cCharacterManagerObj.SelectObjects.push_back(std::move(marker));
  }
  // A live effect and wipe frame 33 are set beforehand, so the checks after the click can see that
  // starting a stage clears the effects and restarts the wipe.
  cCharacterManagerObj.CreateEffect(10, 10, 1, 0, 0, 0, 255, 0, 1, 1, 0);
  cWipeManagerObj.Frame = 33;
  Mouse(500, 500);
  Frames(1);
  EXPECT_EQ(HoveredMarkerKind::log, (std::vector<std::string>{"step 1", "interact 1"}));
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  Mouse(500, 500, 1);
  Frames(1);
  EXPECT_EQ(g_Scene, kScenePuzzleStage);
  EXPECT_EQ(g_CurrentWorld, 1);
  EXPECT_EQ(g_CurrentStage, 4);
  EXPECT_EQ(sounds.Played(), "decide");
  EXPECT_EQ(cWipeManagerObj.Frame, 1);  // 0, then this frame's transition
  // After the start, every main-effect record is inactive, of kind 0 and not persistent.
  for (const cEffectRecord& record : cCharacterManagerObj.MainEffects)
    ASSERT_TRUE(record.Active == 0 && record.Kind == 0 && record.Persistent == 0);
}

TEST_F(StageSelect, SetUpFinishesTheWipe) {
  struct Case {
    int pattern, expected;
  };
  // Patterns 7, 10 and 17 end as NoneWhite, while 6 and 18 end as None; in every case Init also
  // sets the frame to 0 and the alpha to 255.
  const Case kCases[] = {{7, NoneWhite}, {10, NoneWhite}, {17, NoneWhite}, {6, None}, {18, None}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pattern);
    cWipeManagerObj.WipeSet(c.pattern);
    cWipeManagerObj.Frame = 40;
    cWipeManagerObj.Alpha = 3;
    g_StageSelect.Init();
    EXPECT_EQ(cWipeManagerObj.Pattern, c.expected);
    EXPECT_EQ(cWipeManagerObj.Frame, 0);
    EXPECT_EQ(cWipeManagerObj.Alpha, 255);
  }
}

TEST_F(StageSelect, MusicOpensTheLayersOnceAndMakesTheSecondAudible) {
  g_CurrentBgmId = 1;  // back from a stage
  g_StageSelect.Init();
  ASSERT_EQ(g_BgmLayers.size(), 2u);
  const std::vector<SoundPlayer::CSoundPlayer*> opened = g_BgmLayers;
  // Stage select's music is id 20, with two layers, and the second layer is made the audible one.
  EXPECT_EQ(g_CurrentBgmId, 20);
  EXPECT_EQ(g_BgmLayerIndex, 1);
  EXPECT_EQ(g_BgmPreferredLayer, 1);
  g_BgmLayerIndex = 0;  // as the title leaves it
  g_StageSelect.Init();
  EXPECT_EQ(g_BgmLayers, opened);  // id 20 still running: nothing reopened
  EXPECT_EQ(g_BgmLayerIndex, 1);
}

TEST_F(StageSelect, AutoStartWaitsForFrameSixtyWithoutASound) {
  testsupport::EffectSounds sounds;
  // With AutoStart set, the stage starts on frame 60, not 59, and no sound plays.
  g_StageSelect.AutoStart = 1;
  Frames(59);
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  Frames(1);
  EXPECT_EQ(g_Scene, kScenePuzzleStage);
  EXPECT_EQ(sounds.Played(), "");
}

TEST_F(StageSelect, TalkRunsToItsEndThenReturnsToTheSubStateOfItsWorld) {
  struct Case {
    int world, subState, pattern;
    const char* script;  // a talk that waits a few frames, or one that fails to load
  };
  // After the talk, world 7 goes to kMapReload under a Blank wipe and world 3 back to the map
  // under Blank, while world 1 returns to the map under NoneWhite. A script that fails to load
  // ends after one frame; waits.lua takes five.
  const Case kCases[] = {{1, stage_select_sub_state::kMap, NoneWhite, "talk/waits.lua"},
                         {7, stage_select_sub_state::kMapReload, Blank, "talk/waits.lua"},
                         {3, stage_select_sub_state::kMap, Blank, "talk/waits.lua"},
                         {1, stage_select_sub_state::kMap, NoneWhite, "talk/missing.lua"}};
  // lib.lua and regData.lua hold only the byte-order mark, which is enough for InitLua to find and
  // load them.
  const std::string kBom = "\xEF\xBB\xBF";
  folder_.Write("talk/script/lib.lua", kBom);
  folder_.Write("talk/script/regData.lua", kBom);
  folder_.Write("talk/waits.lua", kBom + "g_ADVObject:wait(3)\n");
  ADVManager& talk = *ADVManager::GetInstance();
  ASSERT_TRUE(talk.GetLayer()->InitLua());
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.world) + c.script);
    ResetWipe();
    g_CurrentWorld = c.world;
    g_StageSelect.SubState = stage_select_sub_state::kTalk;
    // FrameCounter starts at 30 so that its reset to 0 when the talk ends can be seen.
    g_StageSelect.FrameCounter = 30;
    talk.StartScript(c.script);
    int frames = 0;
    // The loop is capped at 20 frames, so a talk that never ends fails the frame check instead of
    // hanging the test.
    while (g_StageSelect.SubState == stage_select_sub_state::kTalk && frames < 20) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(frames, c.script == std::string("talk/missing.lua") ? 1 : 5);
    EXPECT_EQ(g_StageSelect.SubState, c.subState);
    EXPECT_EQ(g_StageSelect.FrameCounter, 0);
    EXPECT_EQ(cWipeManagerObj.Pattern, c.pattern);
    EXPECT_TRUE(talk.IsFinished());
  }
}

TEST_F(StageSelect, MapReloadAtFrameSixty) {
  WriteMarkers({1, 2});
  g_StageSelect.SubState = stage_select_sub_state::kMapReload;
  g_StageSelect.TalkReturnWorld = 3;
  // From 58, the next frame keeps kMapReload with the select objects emptied. The frame after it
  // reloads the map, so TalkReturnWorld 3 becomes current, with two markers and the wipe set to
  // None.
  g_StageSelect.FrameCounter = 58;
  Frames(1);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMapReload);
  EXPECT_TRUE(cCharacterManagerObj.SelectObjects.empty());
  Frames(1);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMap);
  EXPECT_EQ(g_StageSelect.FrameCounter, 0);
  EXPECT_EQ(g_CurrentWorld, 3);
  EXPECT_EQ(cCharacterManagerObj.SelectObjects.size(), 2u);
  EXPECT_EQ(cWipeManagerObj.Pattern, None);
}

TEST_F(StageSelect, ShopSubStateRunsTheShop) {
  // Each stage-select frame in the shop sub-state runs one shop update, so three frames leave the
  // shop's FrameCounter at 3.
  g_StageSelect.SubState = stage_select_sub_state::kShop;
  Frames(3);
  EXPECT_EQ(g_ShopManager.FrameCounter, 3);
}

}  // namespace
