// The stage-entry and event objects: the talk trigger's conditions, the staff roll's phases and single
// quit, the secret-moon hint's worlds and sound, the tutorial ring, and the stage-select marker's unlock,
// pictures, hover and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/font.h"
#include "engine/game_folders.h"
#include "engine/image_slots.h"
#include "gameflow/clear_fixture.h"
#include "kit/testing/file_write.h"
#include "stageworld/objects/SecretMoonHintobj.h"
#include "stageworld/objects/StaffRollEvent.h"
#include "stageworld/objects/StageSelect_Stage.h"
#include "stageworld/objects/TalkTestObj.h"
#include "stageworld/objects/Tutorialobj.h"

namespace {

using kit::testing::SoundLogCount;

class EventObjects : public ClearSceneTest {
 protected:
  // The stage-select sheet is written as a flat 4x4 picture and loaded into kStageSelectSet after
  // the base setup, so select markers have an image set for their draw commands to point at.
  void SetUp() override {
    folder_.WriteBytes("img/system/stageselect_system.png", fixtures::FlatRgbaPng(4, 4, 255));
    ClearSceneTest::SetUp();
    LoadImageSet(u"img/system/stageselect_system.png", kStageSelectSet, 0, 1, 0);
  }
  void TearDown() override {
    DeleteAllFonts();
    // The tests set these hold counters directly on globals, so they are zeroed here to keep the
    // next test from seeing a held Up or Decide button.
    g_ButtonHoldFrames[kButtonIndexUp] = g_ButtonHoldFrames[kButtonIndexDecide] = 0;
    ClearSceneTest::TearDown();
  }
  template <class Kind>
  static Kind& Add(float x, float y) {
    auto object = std::make_unique<Kind>();
    object->HalfWidth = 20;
    object->HalfHeight = 40;
    object->SetPosition(x, y);
    Kind& added = *object;
    cCharacterManagerObj.StageObjects.push_back(std::move(object));
    return added;
  }
  static int Queued(int set, float sx, float sy) {
    int n = 0;
    // A command counts only when it uses this exact image set (compared by address) and its source
    // corner matches, so the same corner in another sheet is not counted.
    for (const stDrawCommand& c : g_DrawQueue)
      n += c.ImageSet == &g_ImageSets[size_t(set)] && c.Image.Source.x == sx && c.Image.Source.y == sy;
    return n;
  }
};

// A talk object's box spans x 480..520 and y 360..440.
TEST_F(EventObjects, TalkStartsOnUpWhileStandingAtItsFoot) {
  struct Case {
    const char* name;
    float playerX, playerBottom;
    uint8_t onGround, onBlock;
    int actionCounter, upHold;
    bool talks;
  };
  // The player box is 20 wide and 40 tall with its bottom at playerBottom. Talks start for bottoms
  // from 410 to 441, i.e. from 30 px above the object's bottom to 1 px below it; 409 and 441.5
  // fall outside. An Up hold of 1 is a fresh press, while 2 is a held button and does not count.
  const Case kCases[] = {
      {"standing at its foot", 500, 440, 1, 0, 0, 1, true},
      {"on a block, 30 px up", 525, 410, 0, 1, 0, 1, true},
      {"1 px below its bottom", 500, 441, 1, 0, 0, 1, true},
      {"above the band", 500, 409, 1, 0, 0, 1, false},
      {"below the band", 500, 441.5f, 1, 0, 0, 1, false},
      {"in the air", 500, 440, 0, 0, 0, 1, false},
      {"in an action", 500, 440, 1, 0, 3, 1, false},
      {"beside it", 540, 440, 1, 0, 0, 1, false},
      {"up held", 500, 440, 1, 0, 0, 2, false},
  };
  TalkTestObj& talk = Add<TalkTestObj>(500, 400);
  talk.State = 7;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Reset on every case so a talk started by the previous case cannot make a later one pass.
    g_StagePlaySubState = kStageEdit;
    g_Player.BoxLeft = c.playerX - 10;
    g_Player.BoxRight = c.playerX + 10;
    g_Player.BoxBottom = c.playerBottom;
    g_Player.BoxTop = c.playerBottom - 40;
    g_Player.OnGround = c.onGround;
    g_Player.StandingOnBlock = c.onBlock;
    g_Player.ActionCounter = c.actionCounter;
    g_ButtonHoldFrames[kButtonIndexUp] = c.upHold;
    talk.Update();
    EXPECT_EQ(g_StagePlaySubState, c.talks ? kStageTalk : kStageEdit);
  }

  // In the scene the talk ends in the frame's own sub-state switch (the talk layer finishes at once).
  g_StagePlaySubState = kStageEdit;
  g_Player.OnGround = 1;
  g_Player.ActionCounter = 0;
  g_Player.BoxLeft = 490;
  g_Player.BoxRight = 510;
  g_Player.BoxBottom = 440;
  g_ButtonHoldFrames[kButtonIndexUp] = 1;
  Idle(1);
  g_ButtonHoldFrames[kButtonIndexUp] = 0;
  EXPECT_EQ(g_StagePlaySubState, kStageEdit);
  EXPECT_EQ(g_StagePlayState.PreviousSubState, kStageEdit);
}

TEST_F(EventObjects, StaffRollWaitsForTheStageThenRunsItsPhasesAndQuitsOnce) {
  // The first stage object from the base fixture must be killable: the staff roll waits until its
  // hit points reach zero.
  cEnemyObjectBase& robot = *cCharacterManagerObj.StageObjects.at(0);
  ASSERT_TRUE(robot.Killable);
  StaffRollEvent& roll = Add<StaffRollEvent>(0, 0);
  // Starting below 31, the mark is raised to 31 when the roll begins.
  g_SaveData.ProgressMark[0] = 12;
  // A hold count of 1 for a single frame is a fresh press, and the release afterwards makes the
  // next call a new press.
  auto press = [] {
    g_ButtonHoldFrames[kButtonIndexDecide] = 1;
    Idle(1);
    g_ButtonHoldFrames[kButtonIndexDecide] = 0;
  };

  Idle(30);
  EXPECT_EQ(roll.RunState, staff_roll_phase::kWaitForTheStage);
  EXPECT_EQ(g_Player.StaffRollStarted, 0);
  robot.HitPoints = 0;
  // The roll starts in the same frame the robot dies, raising the progress mark and starting wipe
  // pattern 16.
  Idle(1);
  EXPECT_EQ(g_Player.StaffRollStarted, 1);
  EXPECT_EQ(g_SaveData.ProgressMark[0], 31);
  EXPECT_EQ(cWipeManagerObj.Pattern, 16);
  // Counting the starting frame as 1, the roll is still waiting at frame 180 and shows its first
  // page on frame 181.
  Idle(179);
  EXPECT_EQ(roll.RunState, staff_roll_phase::kWaitForTheStage);
  Idle(1);
  ASSERT_EQ(roll.RunState, staff_roll_phase::kFirstPage);

  Idle(59);
  // The wipe stays at pattern 16 for the page's first 59 frames and clears on the 60th.
  EXPECT_EQ(cWipeManagerObj.Pattern, 16);
  Idle(1);
  EXPECT_EQ(cWipeManagerObj.Pattern, NoneWhite);
  Idle(178);
  press();  // frame 239: too early
  EXPECT_EQ(roll.RunState, staff_roll_phase::kFirstPage);
  // After 238 idle frames, the press on frame 239 is ignored and the one on frame 240 turns the
  // page.
  press();
  ASSERT_EQ(roll.RunState, staff_roll_phase::kSecondPage);
  Idle(178);
  // The second page likewise ignores the first press after its 178 idle frames and takes the next
  // one.
  press();
  EXPECT_EQ(roll.RunState, staff_roll_phase::kSecondPage);
  press();
  ASSERT_EQ(roll.RunState, staff_roll_phase::kClosing);

  Idle(1);
  // One frame into the closing phase, wipe pattern 16 starts again.
  EXPECT_EQ(cWipeManagerObj.Pattern, 16);
  // The save folder must exist and point into the test folder, so that the quit's save is written
  // there.
  folder_.Write("save/.keep", "");
  g_SaveFolder = folder_.WidePath() + u"/save/";
  // The closing phase runs 300 frames in all: the scene is still the puzzle stage after 299 of
  // them.
  Idle(298);
  EXPECT_EQ(g_Scene, kScenePuzzleStage);
  // A second save in the quit would write save.dat after the failed first write.
  kit::testing::FailNextFileWrite(kit::testing::WriteStep::Create);
  // The injected failure hits the save made on the quit frame, and the quit to the title still
  // happens.
  Idle(1);
  EXPECT_EQ(g_Scene, kSceneTitle);
  EXPECT_EQ(g_StagePlaySubState, kStageToTitle);
  EXPECT_TRUE(LastSaveFailed());
  kit::testing::ClearFileWriteFailure();
  g_SaveFolder.clear();

  g_Scene = kScenePuzzleStage;
  // Restarting the stage clears StaffRollStarted, so a second roll waits for its stage again.
  g_StagePlayState.RestartStage();
  EXPECT_EQ(g_Player.StaffRollStarted, 0) << "the next staff roll times itself again";
}

TEST_F(EventObjects, StaffRollRaisesTheProgressMarkOnlyUpTo31) {
  cCharacterManagerObj.StageObjects.clear();
  Add<StaffRollEvent>(0, 0);
  // The mark is only ever raised: 0 becomes 31, while 31 and higher values stay as they are. The
  // object list holds only the roll, so there is nothing to wait for and each reset roll starts
  // within one frame.
  for (auto [before, after] : {std::pair{0, 31}, {31, 31}, {32, 32}, {40, 40}}) {
    g_Player.StaffRollStarted = 0;
    g_SaveData.ProgressMark[0] = before;
    Idle(1);
    EXPECT_EQ(g_SaveData.ProgressMark[0], after) << before;
  }
}

TEST_F(EventObjects, SecretMoonHintOnlyInWorlds1To6WithItsPurchase) {
  struct Case {
    int world, purchase;
    bool reacts;
  };
  // The reacting cases pair world w with purchase 67 + w (world 1 with 68, world 6 with 73). World
  // 3 with 68 has the wrong purchase, and worlds 0 and 7 do not react even with 67 + w.
  const Case kCases[] = {{1, 68, true}, {6, 73, true}, {3, 68, false}, {0, 67, false}, {7, 74, false}};
  g_Player.Radius = 10;
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "world " << c.world << " purchase " << c.purchase);
    // All purchases are cleared on each case so that only the case's own purchase is set.
    std::fill(std::begin(g_SaveData.ShopPurchases[0]), std::end(g_SaveData.ShopPurchases[0]), 0);
    g_SaveData.ShopPurchases[0][c.purchase] = 1;
    g_CurrentWorld = c.world;
    SecretMoonHintobj hint;
    hint.SetPosition(700, 300);
    g_Player.PositionX = 700;
    g_Player.PositionY = 300;
    hint.Interact();
    EXPECT_EQ(hint.Near, c.reacts ? 1 : 0);
  }

  // Near, far and near again: an effect each time, the sound only while its cooldown has run out.
  kit::testing::ClearSoundLog();
  // No frame passes between these calls, so the sound's cooldown timer is not counted down and
  // stays as the first play set it.
  g_CooldownTimers[48] = 0;
  g_CurrentWorld = 1;
  g_SaveData.ShopPurchases[0][68] = 1;
  SecretMoonHintobj hint;
  hint.SetPosition(700, 300);
  const int effects = ActiveEffectsOfKind(38);
  for (float x : {700.0f, 700.0f, 900.0f, 700.0f}) {
    g_Player.PositionX = x;
    hint.Interact();
  }
  // Two effects appear: one for the first approach and one for the return after moving away. The
  // second call while still near adds none, and the return is silenced by the cooldown of 6 set by
  // the first sound.
  EXPECT_EQ(ActiveEffectsOfKind(38), effects + 2);
  EXPECT_EQ(SoundLogCount("SE/secretmoon.wav"), 1);
  EXPECT_EQ(g_CooldownTimers[48], 6);
}

TEST_F(EventObjects, TutorialRingTurnsAndItsStateAddsTheSign) {
  Tutorialobj tutorial;
  tutorial.ParameterA = 300;
  tutorial.ParameterB = 900;
  for (int state : {0, 1}) {
    tutorial.State = state;
    g_DrawQueue.clear();
    tutorial.DrawSelf();
    // The ring is the first command queued; its angle steps 10 per state (10 in state 0, 20 in
    // state 1) and its x comes from ParameterA.
    ASSERT_EQ(Queued(kObjectSheetSet, 197, 979), 1);
    const stDrawCommand& ring = g_DrawQueue.front();
    EXPECT_EQ(ring.Image.Angle, 10 * (state + 1));
    EXPECT_EQ(ring.Image.Destination.x, 300);
    EXPECT_EQ(ring.Priority, 33277);
    EXPECT_EQ(ring.Color, 0xC8404040u);
    // The sign at 437,1036 is queued only in state 1.
    EXPECT_EQ(Queued(kObjectSheetSet, 437, 1036), state);
  }
}

class SelectMarker : public EventObjects {
 protected:
  // A marker keeps its world in State and its stage number in Speed, so the default marker is
  // stage 1_5. An unlock count of 2 makes it fully shown.
  void SetUp() override {
    EventObjects::SetUp();
    g_Scene = kSceneStageSelect;
    marker_.State = 1;
    marker_.Speed = 5;
    marker_.HalfWidth = marker_.HalfHeight = 40;
    marker_.SetPosition(500, 400);
    marker_.Active = 1;
    g_SaveData.UnlockCounts[0][1][5] = 2;
  }
  void Interact(float mouseX, float mouseY) {
    g_MouseVirtualX = mouseX;
    g_MouseVirtualY = mouseY;
    // Cleared before each call, so a nonzero value afterwards can only come from this marker's own
    // hover.
    g_StageSelect.HoveredMarker = 0;
    marker_.Interact();
  }
  void Draw() {
    g_DrawQueue.clear();
    // Each draw advances the animation counter by one, which drives the fade-in and the delay
    // before the hovered name appears.
    ++marker_.AnimationCounter;
    marker_.DrawSelf();
  }
  StageSelect_Stage marker_;
};

TEST_F(SelectMarker, UnlockCountHidesFadesInOrShows) {
  for (int count : {0, 1, 2}) {
    SCOPED_TRACE(count);
    g_SaveData.UnlockCounts[0][1][5] = count;
    marker_.Active = 1;
    marker_.Alpha = 0;
    Interact(100, 100);
    // With the mouse at 100,100 the marker is not hovered. A count of 0 deactivates it and draws
    // nothing; 1 fades it in by 10 alpha per draw from 0; 2 draws it opaque at 255.
    EXPECT_EQ(marker_.Active, count >= 1);
    for (int frame = 1; frame <= 3; ++frame) {
      Draw();
      const int alpha = count == 0 ? 0 : count == 1 ? 10 * frame : 255;
      EXPECT_EQ(Queued(kStageSelectSet, 1025, 1185), alpha ? 1 : 0);
      if (alpha) {
        // The alpha goes in the top byte over white; for example, the second fade-in frame expects
        // 0x14FFFFFF.
        EXPECT_EQ(g_DrawQueue.front().Color, (uint32_t(alpha) << 24) | 0xFFFFFF);
      }
    }
  }
}

// The flag by stage range and cleared state, and the stage number on its pennant from the digit cells,
// shrunk and centred on the pennant (a cleared flag's is wider and further left).
TEST_F(SelectMarker, PictureByStageRangeAndClearedState) {
  struct Case {
    int world, stage, clears;
    float sourceX, sourceY;  // -1: no picture
  };
  // Uncleared flags use row 1185 and cleared ones row 1080, with the column chosen by stage range.
  // A cleared world-2 marker draws nothing at all, while an uncleared one draws the first flag.
  const Case kCases[] = {
      {1, 1, 0, 1025, 1185},  {1, 10, 0, 1025, 1185}, {1, 11, 0, 1073, 1185}, {1, 30, 0, 1121, 1185},
      {1, 31, 0, 1169, 1185}, {1, 45, 0, 1217, 1185}, {1, 10, 1, 1026, 1080}, {1, 11, 2, 1116, 1080},
      {1, 21, 1, 1205, 1080}, {1, 40, 1, 1295, 1080}, {1, 41, 1, 1385, 1080}, {2, 5, 1, -1, -1},
      {2, 5, 0, 1025, 1185},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.world << "_" << c.stage << " clears " << c.clears);
    marker_.State = c.world;
    marker_.Speed = float(c.stage);
    g_SaveData.UnlockCounts[0][c.world][c.stage] = 2;
    g_SaveData.ClearCounts[0][c.world][c.stage] = c.clears;
    // With the mouse at the corner the marker is not hovered, so only the flag and one command per
    // digit are queued.
    g_MouseVirtualX = g_MouseVirtualY = 0;
    Draw();
    if (c.sourceX < 0) {
      EXPECT_TRUE(g_DrawQueue.empty());
      continue;
    }
    const std::string number = std::to_string(c.stage);
    ASSERT_EQ(g_DrawQueue.size(), 1 + number.size());
    const stDrawCommand& d = g_DrawQueue.front();
    EXPECT_EQ(d.Image.Source.x, c.sourceX);
    EXPECT_EQ(d.Image.Source.y, c.sourceY);
    EXPECT_EQ(d.Image.Destination.x, c.clears ? 455 : 486);
    EXPECT_EQ(d.Priority, 40267);

    std::vector<const stDrawCommand*> digits;
    for (size_t i = 1; i < g_DrawQueue.size(); ++i) digits.push_back(&g_DrawQueue[i]);
    std::sort(digits.begin(), digits.end(),
              [](const stDrawCommand* a, const stDrawCommand* b) { return a->Image.Destination.x < b->Image.Destination.x; });
    std::string read;
    for (const stDrawCommand* digit : digits) {
      EXPECT_EQ(digit->Priority, 40262);
      EXPECT_EQ(digit->Image.Source.y, 1080);
      // Digit cells sit 38 px apart from x 1475 on row 1080, so for example a source x of 1627
      // reads as (1627 - 1475) / 38 = 4.
      read += char('0' + int((digit->Image.Source.x - 1475) / 38));
    }
    EXPECT_EQ(read, number);
    const SpriteRect& first = digits.front()->Image.Destination;
    const SpriteRect& last = digits.back()->Image.Destination;
    EXPECT_NEAR((first.x + last.x + last.w) / 2, c.clears ? 513 : 515, 0.01) << "centred across the pennant";
    EXPECT_NEAR(first.y + first.h / 2, c.clears ? 378 : 381, 0.01);
  }
}

TEST_F(SelectMarker, HoverChoosesTheStageWithOneCursorSoundAndShowsRingPlateAndName) {
  // Font slot 3 supplies the glyphs of the hovered stage's name.
  g_Fonts[3] = LoadSpriteFont(u"" QUILLMOOR_GAME_DATA "/font_stasel.lfw");
  ASSERT_NE(g_Fonts[3], nullptr);
  marker_.State = 2;  // a cleared marker of world 2 has no picture, yet hovers
  marker_.Speed = 5;
  g_SaveData.UnlockCounts[0][2][5] = 2;
  g_SaveData.ClearCounts[0][2][5] = 1;
  g_CurrentWorld = g_CurrentStage = 1;
  kit::testing::ClearSoundLog();
  marker_.AnimationCounter = 0;
  for (int frame = 1; frame <= 12; ++frame) {
    SCOPED_TRACE(frame);
    // The mouse at 510,390 lies inside the marker's box, which spans 460..540 by 360..440.
    Interact(510, 390);
    EXPECT_EQ(g_StageSelect.HoveredMarker, 1);
    Draw();
    EXPECT_EQ(Queued(kStageSelectSet, 1423, 1307), 1);
    EXPECT_EQ(Queued(kStageSelectSet, 1422, 1186), 1);
    const size_t nameSprites = g_DrawQueue.size() - 2;
    // The ring and the plate show on every hovered frame, but the name's sprites appear only from
    // the twelfth frame on.
    EXPECT_EQ(nameSprites > 0, frame >= 12);
  }
  // The plate and the title stand below the map's bottom row of flags, wherever the hovered flag is.
  for (const stDrawCommand& c : g_DrawQueue) {
    if (c.ImageSet != &g_ImageSets[kStageSelectSet]) {
      EXPECT_GE(c.Image.Destination.y, 793) << "a title glyph over the flags";
    } else if (c.Image.Source.x == 1422) {
      EXPECT_EQ(c.Image.Destination.x, 756);
      EXPECT_EQ(c.Image.Destination.y, 765);
    }
  }
  EXPECT_EQ(g_CurrentWorld, 2);
  EXPECT_EQ(g_CurrentStage, 5);
  EXPECT_EQ(marker_.HoverCounter, 12);
  // Choosing the stage sets the current world and stage to 2_5, and the cursor sound plays only
  // once across the twelve hovered frames.
  EXPECT_EQ(SoundLogCount(Shared("cursor")), 1);
  EXPECT_FLOAT_EQ(marker_.HighlightScale, 1.0f);

  Interact(540, 390);  // the box's edge is outside
  EXPECT_EQ(g_StageSelect.HoveredMarker, 0);
  // Leaving the box resets the hover counter, and the next draw queues nothing.
  EXPECT_EQ(marker_.HoverCounter, 0);
  Draw();
  EXPECT_TRUE(g_DrawQueue.empty());
  EXPECT_EQ(marker_.AnimationCounter, 0);

  g_StageSelect.SubState = stage_select_sub_state::kOptions;  // the options overlay: no ring
  Interact(510, 390);
  Draw();
  EXPECT_EQ(Queued(kStageSelectSet, 1423, 1307), 0);
}

TEST_F(SelectMarker, MarkerOutsideTheSaveTablesStaysHidden) {
  // Each pair has one index that the marker treats as outside the unlock tables. Such a marker
  // turns itself inactive, never hovers and draws nothing, even with the mouse inside its box.
  for (auto [world, stage] : {std::pair{20, 5}, {-1, 5}, {1, 60}, {1, -1}}) {
    SCOPED_TRACE(testing::Message() << world << "_" << stage);
    marker_.State = world;
    marker_.Speed = float(stage);
    marker_.Active = 1;
    Interact(510, 390);
    EXPECT_EQ(marker_.Active, 0);
    EXPECT_EQ(g_StageSelect.HoveredMarker, 0);
    Draw();
    EXPECT_TRUE(g_DrawQueue.empty());
  }
}

}  // namespace
