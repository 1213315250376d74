// The test boards of tests/data/stages/kinds (switches, hazards, and one of every kind a stage file can
// hold), compiled from their sources and played through their stored solutions in the real frame: each
// reaches the clear, the runs show their mechanisms at work, and the board of every kind draws the same
// through sprite records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/image_slots.h"
#include "gameflow/clear_fixture.h"
#include "kit/testing/clock.h"
#include "stageworld/object_defeat.h"
#include "support/solution_player.h"
#include "support/state_call_draw.h"

namespace {

std::string ReadBoard(const std::string& name) {
  std::ifstream in(std::filesystem::path(QUILLMOOR_GOLDEN_DATA) / "stages" / "kinds" / name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr int kSettleFrames = 600;  // the run after the last move, ample for a board crossing

class MechanismStage : public ClearSceneTest {
 protected:
  void TearDown() override {
    kit::testing::ResetInput();
    kit::testing::UseRealClock();
    ClearSceneTest::TearDown();
  }

  // Puts the board in place as stage 9_<stage> and starts it as the stage select does.
  void Open(const std::string& name, int stage) {
    WriteSource(9, stage, ReadBoard(name + ".txt"));
    g_CurrentWorld = 9;
    g_CurrentStage = stage;
    g_StagePlayState.RestartStage();
    WaitForLoads();
    Idle(2);
    kit::testing::UseManualClock(0, 1);
    kit::testing::ResetInput();
    kit::testing::StartSoundLog();
    std::string error;
    ASSERT_TRUE(testsupport::SolutionToFrames(ReadBoard(name + ".solution"), frames_, error)) << error;
  }

  // Plays the solution, then mouse-up frames until the clear; `watch` runs after every frame.
  void PlayToClear(const std::function<void()>& watch) {
    std::vector<testsupport::SolutionFrame> frames = frames_;
    frames.insert(frames.end(), kSettleFrames, testsupport::SolutionFrame{{1500, 500}, false});
    bool cleared = false;
    ASSERT_TRUE(testsupport::PlaySolutionFrames(frames, [&](size_t) {
      if (cleared) return;
      watch();
      cleared = g_StagePlaySubState == kStageClear;
    }));
    EXPECT_TRUE(cleared) << "the run never reached the clear";
  }

  static int Count(const std::vector<std::string>& log, const std::string& sound) {
    return static_cast<int>(std::count(log.begin(), log.end(), sound));
  }
  static int ObjectsOfKind(int kind) {
    return static_cast<int>(std::count_if(cCharacterManagerObj.StageObjects.begin(),
                                          cCharacterManagerObj.StageObjects.end(),
                                          [&](const auto& o) { return o->KindNumber == kind && !o->RemovalFlag; }));
  }
  static int SolidHitBoxes() {
    return static_cast<int>(std::count_if(cCharacterManagerObj.HitBoxes.begin(), cCharacterManagerObj.HitBoxes.end(),
                                          [](const auto& h) { return h->Solid && !h->RemovalFlag; }));
  }

  std::vector<testsupport::SolutionFrame> frames_;
};

TEST_F(MechanismStage, SwitchStageClearsWithOneColourToggle) {
  Open("switches", 13);
  int mostRings = 0;
  size_t runStart = 0;  // sound-log length when the run began (a long drag plays the same sound)
  PlayToClear([&] {
    mostRings = std::max(mostRings, ActiveEffectsOfKind(9));
    if (runStart == 0 && g_StagePlaySubState == kStageRunning) runStart = kit::testing::SoundLog().size();
  });
  // One covering, one toggle with its sound, a ring at the switch and each block of its group.
  ASSERT_GT(runStart, 0u);
  const std::vector<std::string>& log = kit::testing::SoundLog();
  EXPECT_EQ(Count({log.begin() + static_cast<std::ptrdiff_t>(runStart), log.end()}, Shared("switch_counton")), 1);
  EXPECT_GE(mostRings, 3);
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (o->KindNumber != 151 && o->KindNumber != 131) continue;
    SCOPED_TRACE(testing::Message() << "colour kind " << o->KindNumber << " of group " << o->ParameterA);
    EXPECT_EQ(o->State, 1) << "group 1 raised by the switch; group 0 stays as placed";
    if (o->KindNumber == 151) { EXPECT_EQ(o->Solid, 1); }
  }
}

TEST_F(MechanismStage, HazardStageClearsAfterOneHitWithIceAndWallsBroken) {
  Open("hazards", 14);
  const int hitPoints = g_Player.HitPoints;
  ASSERT_EQ(ObjectsOfKind(99), 1);
  ASSERT_GT(SolidHitBoxes(), 0);
  int mostShards = 0;
  PlayToClear([&] { mostShards = std::max(mostShards, ActiveEffectsOfKind(119)); });
  EXPECT_EQ(g_Player.HitPoints, hitPoints - 1) << "the rolling ball hits once";
  EXPECT_EQ(StageHits.DamageCounter, 1);
  EXPECT_EQ(ObjectsOfKind(37), 0) << "the ball has expired";
  EXPECT_EQ(ObjectsOfKind(99), 0) << "the ice has shattered";
  EXPECT_EQ(mostShards, 6);
  EXPECT_EQ(SolidHitBoxes(), 0) << "the spiked gear carved the whole wall";
  EXPECT_GE(Count(kit::testing::SoundLog(), Shared("crystalbreak")), 2);
}

TEST_F(MechanismStage, HazardStageHitsThePlayerOncePerAttempt) {
  Open("hazards", 14);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(testing::Message() << "attempt " << attempt);
    if (attempt > 1) {
      g_StagePlayState.RestartStage();
      WaitForLoads();
    }
    const int hitPoints = g_Player.HitPoints;
    Idle(150);
    EXPECT_EQ(g_Player.HitPoints, hitPoints - 1) << "the ball rolls over the start once";
    EXPECT_EQ(ObjectsOfKind(37), 0);
  }
}

TEST_F(MechanismStage, EveryKindBoardClearsAndDrawsTheSameThroughSpriteRecords) {
  Open("every_kind", 12);
  // The shipped object sheet in place of the stand-in, so that the kinds' sprites cut real pixels.
  std::ifstream sheet(std::string(QUILLMOOR_GAME_DATA) + "/img/dot/object.png", std::ios::binary);
  folder_.WriteBytes("shipped/object.png", {std::istreambuf_iterator<char>(sheet), {}});
  LoadImageSet(u"shipped/object.png", kObjectSheetSet, 0, 1, 0);
  int frame = 0;
  PlayToClear([&] {
    if (frame++ % 15 == 0) {
      SCOPED_TRACE("frame " + std::to_string(frame - 1));
      testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
    }
  });
  Idle(30);
  SCOPED_TRACE("clear");
  testsupport::state_calls::ExpectRecordsDrawAsStateCalls();
}

}  // namespace
