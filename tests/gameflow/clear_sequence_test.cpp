// The clear and the ending frame by frame: the burst and the counting of the clear, the sound and the
// click that leaves, the caption choice, the ending's pages, fade and quit, and what both draw.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "clear_fixture.h"
#include "engine/game_folders.h"
#include "engine/image_slots.h"
#include "kit/testing/file_write.h"

namespace {

using kit::testing::SoundLogCount;

// Two helpers on top of the clear fixture: one marks other world-1 stages as cleared so that the
// next first clear crosses a count, and the other drives a clear from its first frame through the
// leaving click.
class ClearSequence : public ClearSceneTest {
 protected:
  // Clears every world-1 stage but the current one, up to `count` of them.
  static void ClearOtherWorld1Stages(int count) {
    // The loop has no upper bound on s and ends only when count reaches zero. It skips the current
    // stage so that its own clear stays a first clear. With count 49 and stage 7, it marks stages
    // 1 to 6 and 8 to 50.
    for (int s = 1; count > 0; ++s) {
      if (s == g_CurrentStage) continue;
      // The second index is the world and the third the stage, as the tests index the current
      // clear; a value of 1 counts as one earlier clear.
      g_SaveData.ClearCounts[0][1][s] = 1;
      --count;
    }
  }
  // Runs a whole clear of the current stage up to the frame after the leaving click.
  static void ClearAndLeave() {
    // StartClear runs frame 1 and ShowClear reaches phase 2, where the clear waits for a click.
    StartClear();
    ShowClear();
    // The click at (1500, 500) moves the clear to kLeaving. The next frame hands over to the
    // following sub-state, as the timeline test shows.
    Frame(1500, 500, 1);
    Idle(1);
  }
};

TEST_F(ClearSequence, TimelineFromTheLastDeliveryToStageSelect) {
  EnemyBullet& bullet = cCharacterManagerObj.BulletPool.at(0);
  bullet.Active = 1;
  int killable = 0;
  for (const auto& o : cCharacterManagerObj.StageObjects) killable += o->Killable;
  ASSERT_GE(killable, 1) << "the fixture's robot is killable";
  const size_t objects = cCharacterManagerObj.StageObjects.size();

  // The first frame is counter 0, so each later counter value n is reached on frame n + 1 of the
  // clear.
  StartClear();
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kShowing);
  // Each killable object is removed from StageObjects and leaves five effects of kind 28; one
  // killable robot gives 5 effects and one object fewer.
  EXPECT_EQ(ActiveEffectsOfKind(28), 5 * killable);
  EXPECT_EQ(cCharacterManagerObj.StageObjects.size(), objects - size_t(killable));
  // The first frame also switches off bullets left in the pool and sets the portrait expression.
  EXPECT_EQ(bullet.Active, 0);
  EXPECT_EQ(g_PortraitExpression, 1);

  Idle(29);
  Frame(1500, 500, 1);  // a click while the picture comes in is ignored
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kShowing);
  // The ignored click did not trigger the sound early either.
  EXPECT_EQ(SoundLogCount("SE/stageclear.wav"), 0);
  Idle(9);
  EXPECT_EQ(SoundLogCount("SE/stageclear.wav"), 0);
  Idle(1);  // counter 40
  // Frames run so far: 1 + 29 + 1 (the click) + 9 + 1 = 41, which puts the counter at 40. The
  // clear sound plays exactly then.
  EXPECT_EQ(SoundLogCount("SE/stageclear.wav"), 1);
  Idle(59);
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kShowing);
  Idle(1);  // counter 100
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kWaitForClick);
  // Thirty more frames without a click do not move the clear on, so phase 2 has no timeout within
  // that span.
  Idle(30);
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kWaitForClick);

  Frame(1500, 500, 1);
  EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kLeaving);
  // The click only sets kLeaving; the sub-state changes on the following frame, with the LeftBlind
  // wipe.
  EXPECT_EQ(g_StagePlaySubState, kStageClear);
  Idle(1);
  EXPECT_EQ(g_StagePlaySubState, kStageToSelect);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
  // The clear sound plays once in the whole clear, not again on leaving.
  EXPECT_EQ(SoundLogCount("SE/stageclear.wav"), 1);

  // Writing a placeholder file creates the save directory, so the save made on the way to stage
  // select has somewhere to land.
  folder_.Write("save/.keep", "");
  g_SaveFolder = folder_.WidePath() + u"/save/";
  int frames = 0;
  // The loop is capped at 100 frames so that a transition that never happens fails the test
  // instead of hanging it. The later check shows that the wipe takes more than 60 frames.
  while (g_Scene == kScenePuzzleStage && frames < 100) {
    Idle(1);
    ++frames;
  }
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  EXPECT_GT(frames, 60);
  EXPECT_TRUE(LastSaveWritten());
  // Clearing the folder keeps later tests from writing saves.
  g_SaveFolder.clear();
}

// Only a first clear in world 1 raises ClearedCount from 3 to 4. A second clear still raises the
// stage's count to 2, and world 9 counts the clear without touching ClearedCount.
TEST_F(ClearSequence, OnlyTheFirstClearOfAWorld1StageRaisesTheClearedCount) {
  struct Case {
    const char* name;
    int world, previousClears;
    int clears, clearedCount;
  };
  const Case kCases[] = {
      {"first clear in world 1", 1, 0, 1, 4},
      {"second clear in world 1", 1, 1, 2, 3},
      {"first clear in another world", 9, 0, 1, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // RestartStage and two frames return the stage to play before each case. Index 1 is the
    // current stage in these cases.
    g_StagePlayState.RestartStage();
    Idle(2);
    g_CurrentWorld = c.world;
    g_SaveData.ClearCounts[0][c.world][1] = c.previousClears;
    g_StageSelect.ClearedCount = 3;
    StartClear();
    EXPECT_EQ(g_SaveData.ClearCounts[0][c.world][1], c.clears);
    EXPECT_EQ(g_StageSelect.ClearedCount, c.clearedCount);
  }
}

// Worlds 20 and -1 and stages 60 and -3 lie outside the tables. The clear still starts, but
// nothing is counted.
TEST_F(ClearSequence, AClearOutsideTheSaveTablesIsNotCounted) {
  const stSaveData before = g_SaveData;
  for (auto [world, stage] : {std::pair{20, 1}, {-1, 1}, {1, 60}, {1, -3}}) {
    SCOPED_TRACE(testing::Message() << world << "_" << stage);
    g_StagePlayState.RestartStage();
    Idle(2);
    g_CurrentWorld = world;
    g_CurrentStage = stage;
    StartClear();
    EXPECT_EQ(g_StagePlayState.ClearPhase, clear_phase::kShowing);
    EXPECT_EQ(g_StageSelect.ClearedCount, 0);
    // World 9, stage 1 is restored before the next RestartStage.
    g_CurrentWorld = 9;
    g_CurrentStage = 1;
  }
  // Comparing the whole ClearCounts table shows that no entry was written for any of the four
  // out-of-range clears.
  EXPECT_EQ(std::memcmp(before.ClearCounts, g_SaveData.ClearCounts, sizeof before.ClearCounts), 0);
}

TEST_F(ClearSequence, CaptionIsTheFirstOnStage1AndRandomFromStage2) {
  cCharacterManagerObj.StageObjects.clear();  // nothing else draws random numbers in the frame
  for (uint32_t seed : {1u, 7u, 5489u, 123456u}) {
    for (int stage : {1, 2, 3, 12}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " stage " << stage);
      SeedRandom(seed);
      // Reseeding and drawing first reproduces the number that the clear draws. It is halved and
      // taken mod 3, so a draw of 10 gives 5 % 3 = 2. Stage 1 always gives 0.
      const int expected = stage == 1 ? 0 : int((RandomU32() / 2) % 3);
      SeedRandom(seed);
      g_CurrentStage = stage;
      // The phase is put back to kBegin and the variant set to 9, outside 0..2, so the check
      // proves that the clear wrote the variant.
      g_StagePlayState.ClearPhase = clear_phase::kBegin;
      g_StagePlayState.ClearVariant = 9;
      StartClear();
      EXPECT_EQ(g_StagePlayState.ClearVariant, expected);
    }
  }
}

TEST_F(ClearSequence, TheFiftiethFirstClearStartsTheEndingOnce) {
  g_CurrentWorld = 1;
  g_CurrentStage = 7;
  // Together with ClearedCount 49, the first clear of stage 7 becomes the fiftieth.
  ClearOtherWorld1Stages(49);
  g_StageSelect.ClearedCount = 49;
  ClearAndLeave();
  EXPECT_EQ(g_StageSelect.ClearedCount, 50);
  // The fiftieth clear sets InfoBlock[0][30] to 1, enters kStageEnding with music 22 and restarts
  // ClearCounter at 0.
  EXPECT_EQ(g_SaveData.InfoBlock[0][30], 1);
  EXPECT_EQ(g_StagePlaySubState, kStageEnding);
  EXPECT_EQ(g_CurrentBgmId, 22);
  EXPECT_EQ(g_StagePlayState.ClearCounter, 0);

  // A later clear of the slot goes back to stage select.
  g_StagePlayState.RestartStage();
  Idle(2);
  g_CurrentWorld = 1;
  g_CurrentStage = 8;
  // The helper already marked stage 8, and the flag is already 1. This clear returns to stage
  // select and leaves the flag as it is.
  ClearAndLeave();
  EXPECT_EQ(g_StagePlaySubState, kStageToSelect);
  EXPECT_EQ(g_SaveData.InfoBlock[0][30], 1);
}

TEST_F(ClearSequence, EndingPagesTurnByClickOrByThemselvesThenQuitWithOneSave) {
  g_StagePlayState.StartEndingMusic();
  g_StagePlaySubState = kStageEnding;
  cStagePlayState& s = g_StagePlayState;
  // ClearCounter advances one per frame, so 118 idle frames plus the click frame give 119.
  Idle(118);
  Frame(1500, 500, 1);  // a page younger than 120 frames ignores the click
  EXPECT_EQ(s.EndingPage, 0);
  EXPECT_EQ(s.ClearCounter, 119);
  // At counter 120 the click turns the page and restarts the counter at 0.
  Frame(1500, 500, 1);
  EXPECT_EQ(s.EndingPage, 1);
  EXPECT_EQ(s.ClearCounter, 0);
  Idle(579);
  EXPECT_EQ(s.EndingPage, 1);
  Idle(1);  // the page turns by itself at 580
  EXPECT_EQ(s.EndingPage, 2);
  // Pages 3 and 4 each turn on the click at counter 120 (119 idle frames plus the click).
  for (int page : {3, 4}) {
    Idle(119);
    Frame(1500, 500, 1);
    EXPECT_EQ(s.EndingPage, page);
  }
  // Right after the turn to page 4 the counter reads 1001. From there 254 frames reach 1255, where
  // the ending switches to kStageToTitle.
  EXPECT_EQ(s.ClearCounter, 1001);
  Idle(253);
  EXPECT_EQ(g_StagePlaySubState, kStageEnding);
  Idle(1);
  EXPECT_EQ(s.ClearCounter, 1255);
  EXPECT_EQ(g_StagePlaySubState, kStageToTitle);
  EXPECT_EQ(g_Scene, kScenePuzzleStage);

  folder_.Write("save/.keep", "");
  g_SaveFolder = folder_.WidePath() + u"/save/";
  // A second save in the quit would write save.dat after the failed first write.
  kit::testing::FailNextFileWrite(kit::testing::WriteStep::Create);
  // The quit frame moves to the title in its menu sub-state and attempts the save once, which
  // fails because of the injected error.
  Idle(1);
  EXPECT_EQ(g_Scene, kSceneTitle);
  EXPECT_FALSE(LastSaveWritten());
  EXPECT_TRUE(LastSaveFailed());
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
  Idle(1);  // a frame of the stage after the quit (nothing runs it in the game) quits nothing more
  EXPECT_TRUE(LastSaveFailed());
  // Removing the injected failure keeps it from reaching later tests' writes.
  kit::testing::ClearFileWriteFailure();
  g_SaveFolder.clear();
}

// The scale starts at 2.4 and drops 0.07 per draw, reaching 1.0 on draw 20. On draw 1 the scale is
// 2.33, so x = 308 − 652 × 1.33 ≈ −559. Half of the 1304 width is 652, so the picture's horizontal
// centre stays at 960.
TEST_F(ClearSequence, ClearPictureZoomsInThenTheCaptionAndFlash) {
  cStagePlayState& s = g_StagePlayState;
  s.ClearPhase = clear_phase::kBegin;
  g_DrawQueue.clear();
  s.DrawClearSequence();
  EXPECT_TRUE(g_DrawQueue.empty()) << "phase 0 only counts";
  EXPECT_EQ(s.ClearDrawCounter, 1);
  s.ClearDrawCounter = 0;
  s.ClearPhase = clear_phase::kShowing;
  s.ClearVariant = 2;
  float scale = 2.4f;
  for (int frame = 1; frame <= 80; ++frame) {
    SCOPED_TRACE(testing::Message() << "draw frame " << frame);
    scale = std::max(1.0f, scale - 0.07f);
    // Alpha is 10 per draw, capped at 255, so it reaches 250 on draw 25 and 255 from draw 26.
    const int alpha = std::min(255, 10 * frame);
    g_DrawQueue.clear();
    s.DrawClearSequence();
    const stDrawCommand* title = Find(kStageClearSet, 0, 0);
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->Image.Destination.x, 308 - 652 * (scale - 1));
    EXPECT_FLOAT_EQ(title->Image.Destination.y, 100 - 412 * (scale - 1));
    EXPECT_FLOAT_EQ(title->Image.Destination.w, 1304 * scale);
    EXPECT_EQ(title->Color, (uint32_t(alpha) << 24) | 0xFFFFFF);
    EXPECT_EQ(title->Priority, 33257);
    // The caption is looked up at 824 + 211 × variant, which is 1246 for variant 2. It is drawn
    // from draw 25 on and shares the picture's horizontal zoom offset.
    const stDrawCommand* caption = Find(kStageClearSet, 0, 824 + 211 * 2);
    EXPECT_EQ(caption != nullptr, frame >= 25);
    if (caption) {
      EXPECT_FLOAT_EQ(caption->Image.Destination.x, 468 - 652 * (scale - 1));
    }
    // The flash starts at 98 on draw 25 and falls by 2 per draw, reaching 0 on draw 74. The white
    // square is drawn only while the flash is above zero, with the flash value as its alpha byte.
    const int flash = frame < 25 ? 0 : std::max(0, 98 - 2 * (frame - 25));
    EXPECT_EQ(s.ClearFlash, flash);
    const stDrawCommand* white = Find(kWipeSet, 401, 301);
    EXPECT_EQ(white != nullptr, flash > 0);
    if (white) {
      EXPECT_EQ(white->Color, (uint32_t(flash) << 24) | 0xFFFFF0);
    }
  }
  EXPECT_EQ(scale, 1.0f);
}

TEST_F(ClearSequence, EndingCaptionsFadePageByPageThenTheScreenFadesToWhite) {
  cStagePlayState& s = g_StagePlayState;
  s.StartEndingMusic();
  // The lambda returns the alpha byte of the ending command whose source y is 1081 + 187 × k, or 0
  // when no such command was queued.
  auto captionAlpha = [](int k) {
    const stDrawCommand* c = nullptr;
    for (const stDrawCommand& d : g_DrawQueue)
      if (d.ImageSet == &g_ImageSets[kEndingSet] && d.Image.Source.y == 1081.0f + 187.0f * float(k)) c = &d;
    return c ? int(c->Color >> 24) : 0;
  };
  for (int page = 0; page <= 4; ++page) {
    SCOPED_TRACE(testing::Message() << "page " << page);
    s.EndingPage = page;
    for (int frame = 0; frame < 90; ++frame) {
      g_DrawQueue.clear();
      s.DrawEnding();
    }
    for (int k = 0; k < 4; ++k) {
      // After 90 draws, each of pages 0 to 3 shows only its own caption at full alpha. Page 4
      // keeps caption 3.
      const int expected = page == 4 ? (k == 3 ? 255 : 0) : k == page ? 255 : 0;
      EXPECT_EQ(s.CaptionAlpha[k], expected) << "caption " << k;
      EXPECT_EQ(captionAlpha(k), expected) << "caption " << k;
    }
  }
  EXPECT_EQ(Find(kWipeSet, 401, 301), nullptr);
  // Once ClearCounter is past 1000, the white square appears at priority 32767, and its alpha
  // rises by 2 per draw: 2, 4, 6.
  s.ClearCounter = 1000;
  for (int frame = 1; frame <= 3; ++frame) {
    g_DrawQueue.clear();
    s.DrawEnding();
    const stDrawCommand* fade = Find(kWipeSet, 401, 301);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Color, (uint32_t(2 * frame) << 24) | 0xFFFFFF);
    EXPECT_EQ(fade->Priority, 32767);
  }
}

}  // namespace
