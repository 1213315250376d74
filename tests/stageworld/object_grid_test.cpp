// The coin and bullet passes read the stage objects through a grid; switched off, they walk every object
// as the plain reference does. Both must leave the same world: every field of every object, coin, bullet
// and effect record, the board grid, the counters, the gems and the random sequence, frame by frame, over
// the demo stages played by their solutions and over random boards with objects off the board, wider than
// a cell, falling and solid to all, with coins and bullets raining on them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/draw_queue.h"
#include "engine/image_set.h"
#include "engine/input.h"
#include "gameflow/puzzle_stage_scene.h"
#include "kit/dx_system.h"
#include "kit/testing/handles.h"
#include "records/portrait_decoration.h"
#include "stage_files_fixture.h"
#include "stageworld/object_grid.h"
#include "stageworld/objects/NormalKarakuriRobo.h"
#include "stageworld/objects/Onigiri.h"
#include "stageworld/path_points.h"
#include "support/solution_player.h"

// A named namespace: the unity build puts this file beside others with helpers of the same names.
namespace object_grid_test {

// Appends the bytes of plain values (numbers and structs of numbers only: no padding to read).
template <typename... T>
void Put(std::string& out, const T&... values) {
  (out.append(reinterpret_cast<const char*>(&values), sizeof(values)), ...);
}

void PutObject(std::string& out, const cEnemyObjectBase& o) {
  Put(out, o.SourceRect, o.DestRect, o.FragileState, o.Held, o.ToolSlot, o.ClickFrames, o.DragFrames, o.DrawOffsetY,
      o.HighlightAngle, o.HighlightScale, o.RemovalFlag, o.Active, o.Serial, o.DefeatFrames, o.Restitution);
  Put(out, o.IgnoresSolidObjects, o.Respawner, o.DropsOnigiri, o.BigDefeat, o.FrameTimer, o.AnimationCounter, o.Alpha,
      o.Red, o.Green, o.Blue, o.ColorHold, o.StunFrames, o.CarriedCount, o.State, o.Undo.History(), o.PreviousCell, o.BoardCell);
  Put(out, o.CellAtPlacement, o.Facing, o.HomeState, o.Radius, o.HalfWidth, o.HalfHeight, o.Scale, o.KindNumber,
      o.HitPoints, o.MaxHitPoints, o.ExperienceValue, o.Heading, o.ParameterA, o.ParameterB, o.SpriteCell, o.KindInts,
      o.KindFloats, o.DropCounts, o.DrawAngle, o.Position, o.DrawPosition, o.SpawnPoint, o.SpriteOffset, o.SolidCell);
  Put(out, o.Speed, o.VerticalSpeed, o.KnockBack, o.BaseSpeed, o.TerminalFallSpeed, o.Gravity, o.OffScreenCull, o.Box,
      o.Solid, o.OneWay, o.Solid2, o.Touching, o.Killable, o.BoxCollision, o.RotatedBoxCollision, o.Inert,
      o.PassesOneWayFloors, o.Dying, o.SurfaceProperty, o.QuietDefeat, o.KeepVerticalSpeed, o.WallContacts);
  Put(out, o.SideContact, o.Landed, o.Standing, o.BounceSideways, o.ReflectHeading, o.BounceInView, o.LedgeSupport,
      o.StatusCounter, o.StatusFlag, o.HitPoint, o.BulletDamage, o.LastHitDamage, o.KnockBackAngle, o.RunState,
      o.BlockedLeft, o.BlockedRight, o.BulletHit, o.Bounced, o.InvulnerableFrames, o.LastDamage, o.PopupValue);
  Put(out, o.PopupAlpha, o.PopupTimer, o.DefeatStyle);
  if (const auto* r = dynamic_cast<const NormalKarakuriRobo*>(&o)) {
    Put(out, r->BobOffset, r->BaseSeen, r->TrailX, r->TrailY, r->TrailOffset, r->WarpDestination, r->GhostPosition,
        r->GhostAngle, r->GhostAlpha, r->GhostCounter, r->PushCounter, r->PushDirection, r->RobotAlpha,
        r->JumpVelocity, r->JumpCountdown);
  }
}

void PutEffect(std::string& out, const cEffectRecord& e) {
  out += e.Label;
  Put(out, e.Kind, e.Active, e.Persistent, e.Age, e.FrameCounter, e.Angle, e.Spin, e.Alpha, e.AlphaStep, e.Red,
      e.Green, e.Blue, e.HalfWidth, e.HalfHeight, e.ScaleX, e.ScaleY, e.SubKind, e.Speed, e.VerticalSpeed, e.AuxA);
  Put(out, e.SubKindValue, e.AuxB, e.AuxC, e.X, e.Y, e.Parameter);
}

// Everything the passes can change, as a hash of each part: the globals, each stage object in list order,
// then the coins, the bullets, the effect records and the next random number.
struct WorldHashes {
  std::vector<size_t> parts;
  std::vector<std::string> names;
  bool operator==(const WorldHashes& other) const { return parts == other.parts; }
};

std::string& Scratch() {
  static std::string bytes;
  bytes.clear();
  return bytes;
}

WorldHashes HashWorld() {
  const CharacterManager& w = cCharacterManagerObj;
  WorldHashes h;
  const auto add = [&h](const std::string& bytes, std::string name) {
    h.parts.push_back(std::hash<std::string>{}(bytes));
    h.names.push_back(std::move(name));
  };
  std::string& cursors = Scratch();
  Put(cursors, w.SerialCounter, w.EffectCursor, w.SecondCursor, w.BulletCursor, w.CoinCursor);
  add(cursors, "serial and ring cursors");
  std::string& board = Scratch();
  Put(board, g_OccupancyGrid, g_OnigiriRemaining, g_StagePlaySubState, g_StagePlayState.RunFinished, g_UndoStepCounter);
  add(board, "board grid and counters");
  std::string& gems = Scratch();
  Put(gems, g_SaveData.Gems, g_SaveData.GemsEarned, g_SaveData.WorkingGems);
  add(gems, "gems");
  for (size_t i = 0; i < w.StageObjects.size(); ++i) {
    std::string& bytes = Scratch();
    PutObject(bytes, *w.StageObjects[i]);
    add(bytes, "object " + std::to_string(i) + " of kind " + std::to_string(w.StageObjects[i]->KindNumber));
  }
  // Pooled entries while active (with their place in the pool): only a spawn touches an idle one.
  std::string& coins = Scratch();
  for (size_t i = 0; i < w.CoinPool.size(); ++i) {
    if (!w.CoinPool[i].Active) continue;
    Put(coins, i);
    PutObject(coins, w.CoinPool[i]);
  }
  add(coins, "coins");
  std::string& bullets = Scratch();
  for (size_t i = 0; i < w.BulletPool.size(); ++i) {
    const EnemyBullet& b = w.BulletPool[i];
    if (!b.Active) continue;
    Put(bullets, i);
    PutObject(bullets, b);
    Put(bullets, b.TravelledDistance, b.BulletAlpha, b.FirstFlag, b.HitsSolidObjects);
  }
  add(bullets, "bullets");
  std::string& effects = Scratch();
  for (const auto* pool : {&w.MainEffects, &w.SecondEffects}) {
    for (size_t i = 0; i < pool->size(); ++i) {
      if (!(*pool)[i].Active) continue;
      Put(effects, i);
      PutEffect(effects, (*pool)[i]);
    }
  }
  add(effects, "effect records");
  std::string& random = Scratch();
  Put(random, RandomU32());
  add(random, "random sequence");
  return h;
}

// The parts that differ, by name.
std::string Differences(const WorldHashes& a, const WorldHashes& b) {
  if (a.parts.size() != b.parts.size()) return "the number of objects";
  std::string names;
  for (size_t i = 0; i < a.parts.size(); ++i)
    if (a.parts[i] != b.parts[i]) names += (names.empty() ? "" : ", ") + a.names[i];
  return names;
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One puzzle-scene frame as the game runs it (update, then the queue, where coins, bullets and effects
// step), with the mouse where the input puts it.
void SceneFrame(const testsupport::SolutionFrame& input) {
  g_MouseVirtualX = input.mouse.x;
  g_MouseVirtualY = input.mouse.y;
  g_MouseHoldFrames[0] = input.left ? g_MouseHoldFrames[0] + 1 : 0;
  g_MouseHoldFrames[1] = 0;
  UpdatePuzzleStageScene();
  g_DrawQueue.clear();
  QueuePuzzleStageScene();
}

// Coins and bullets spawned over the board and beyond its edges, from a sequence of the test's own so the
// game's random numbers are drawn only by the game.
void Rain(std::mt19937& rng, int coins, int bullets) {
  std::uniform_real_distribution<float> x(-200.0f, 1400.0f), y(-150.0f, 1000.0f), speed(-4.0f, 4.0f);
  for (int i = 0; i < coins; ++i) {
    cCharacterManagerObj.SpawnCoin(x(rng), y(rng), int(rng() % 3), speed(rng), speed(rng));
  }
  for (int i = 0; i < bullets; ++i) {
    cCharacterManagerObj.SpawnEnemyBullet(x(rng), y(rng), 0, 0, speed(rng) + 5.0f, float(rng() % 65536), 0, 0, 0, 0,
                                          0);
  }
}

// What the last run did, so a run that never meets anything cannot pass unseen.
struct Tally {
  int coinPushes = 0;   // coin frames with a push-out contact
  int shotObjects = 0;  // objects a bullet has hit
  int carriedOnigiri = 0;  // onigiri-frames spent following a robot's trail
  bool cleared = false;
};
Tally tally;

class ObjectGridPasses : public StageFileTest {
 protected:

  void SetUp() override {
    StageFileTest::SetUp();
    DxShutdown();  // queued only, never drawn
    g_ImageSetCount = 138;
    InitImageSets();
    ResetSaveState();
  }
  void TearDown() override {
    UseObjectGrid(true);
    g_DrawQueue.clear();
    ReleaseAllImageSets();
    ResetSaveState();
    StageFileTest::TearDown();
  }

  // The world's state after each frame of `frames` inputs from a fresh world that `build` fills, with the
  // grid on or off.
  static std::vector<WorldHashes> Run(bool grid, const std::function<void()>& build,
                                      const std::vector<testsupport::SolutionFrame>& frames, unsigned rainSeed) {
    ResetStageWorld();
    ResetSaveState();
    ConstructPlayerGlobal();
    ResetPlayerState();
    ResetPathFollower();
    ResetPortraitDecoration();
    g_Scene = kScenePuzzleStage;
    SeedRandom(7);
    UseObjectGrid(grid);
    build();
    // The stage's images load beside the frames: finished here, so the scene draws alike in both runs.
    for (int i = 0; i < 2000 && !g_StagePlayState.ImageLoadList.IsAllLoaded(); ++i) kit::testing::FinishPendingLoads();
    g_StagePlayState.VolumesApplied = 1;
    g_MouseHoldFrames[0] = 0;
    std::mt19937 rng(rainSeed);
    std::vector<WorldHashes> states;
    tally = {};
    for (size_t f = 0; f < frames.size(); ++f) {
      if (f % 4 == 0) Rain(rng, 6, 6);
      SceneFrame(frames[f]);
      states.push_back(HashWorld());
      for (const Coin& coin : cCharacterManagerObj.CoinPool) tally.coinPushes += coin.Active && coin.Touching[1];
      tally.cleared = tally.cleared || g_StagePlaySubState == kStageClear;
      for (const auto& o : cCharacterManagerObj.StageObjects)
        tally.carriedOnigiri += o->KindNumber == 6 && o->State == onigiri_state::kCarried;  // kind 6: onigiri
    }
    for (const auto& o : cCharacterManagerObj.StageObjects) tally.shotObjects += o->LastHitDamage != 0;
    UseObjectGrid(true);
    return states;
  }

  static void ExpectSameRuns(const std::function<void()>& build,
                             const std::vector<testsupport::SolutionFrame>& frames, unsigned rainSeed) {
    const std::vector<WorldHashes> reference = Run(false, build, frames, rainSeed);
    const std::vector<WorldHashes> gridded = Run(true, build, frames, rainSeed);
    ASSERT_EQ(reference.size(), gridded.size());
    for (size_t f = 0; f < reference.size(); ++f) {
      ASSERT_TRUE(reference[f] == gridded[f])
          << "frame " << f << ", what differs: " << Differences(reference[f], gridded[f]);
    }
  }
};

// The demo puzzles, then the test boards of every other kind (tests/data/stages/kinds) as world 9.
TEST_F(ObjectGridPasses, DemoStagesAndTestBoardsPlayedByTheirSolutionsEndAlike) {
  struct Played {
    std::filesystem::path source;
    int world, stage;
  };
  std::vector<Played> played;
  const std::filesystem::path demo = QUILLMOOR_STAGE_SOURCES;
  for (int stage = 1; stage <= 50; ++stage) {
    const std::string name = "1_" + std::to_string(stage);
    if (std::filesystem::exists(demo / (name + ".solution"))) played.push_back({demo / (name + ".txt"), 1, stage});
  }
  const size_t demoStages = played.size();
  const std::filesystem::path boards = std::filesystem::path(QUILLMOOR_GOLDEN_DATA) / "stages" / "kinds";
  for (const char* board : {"every_kind", "switches", "hazards"})
    played.push_back({boards / (std::string(board) + ".txt"), 9, int(played.size())});
  int cleared = 0, carried = 0;
  for (const Played& p : played) {
    SCOPED_TRACE(p.source.filename().string());
    WriteSource(p.world, p.stage, ReadText(p.source));
    std::vector<testsupport::SolutionFrame> frames;
    std::string error;
    const std::string solution = ReadText(std::filesystem::path(p.source).replace_extension(".solution"));
    ASSERT_TRUE(testsupport::SolutionToFrames(solution, frames, error)) << error;
    frames.insert(frames.end(), 300, testsupport::SolutionFrame{{1500, 500}, false});
    ExpectSameRuns(
        [p] {
          g_CurrentWorld = p.world;
          g_CurrentStage = p.stage;
          LoadStage();
          g_StagePlaySubState = kStageEdit;
          g_StagePlayState.PreviousSubState = kStageEdit;
          g_StagePlayState.SubStateTimer = 100;
        },
        frames, unsigned(p.stage));
    cleared += tally.cleared;
    carried += tally.carriedOnigiri;
    EXPECT_GT(tally.coinPushes, 0);
  }
  EXPECT_GE(demoStages, 14u);
  EXPECT_GE(cleared, int(played.size()) / 2) << "the solutions should clear most stages here too";
  EXPECT_GT(carried, 0) << "the robots should carry onigiri along their trails";
}

// Running robots among random pieces, on and off the board, with wide, falling and solid-to-all objects.
void BuildRandomBoard(unsigned seed) {
  std::mt19937 rng(seed);
  constexpr int kIds[] = {1, 6, 7, 8, 23, 24, 41, 43, 44, 45, 46, 49, 65, 69, 74, 99, 130, 131, 144, 37, 22};
  for (int row = -2; row < 11; ++row) {
    for (int column = -2; column < 14; ++column) {
      if (rng() % 3 == 0) continue;
      CreationValues values;
      values.state = float(2 + 2 * (rng() % 4));
      const int id = kIds[rng() % std::size(kIds)];
      cCharacterManagerObj.CreateObject(id, values, column * 80.0f + 40.0f + float(rng() % 9) - 4.0f,
                                        row * 80.0f + 40.0f);
    }
  }
  for (int i = 0; i < 6; ++i) {
    auto wide = std::make_unique<cEnemyObjectBase>();
    wide->Serial = cCharacterManagerObj.SerialCounter++;
    wide->KindNumber = int(rng() % 2) * 60;  // kind 0 is solid to all; 60 only when solid
    wide->Solid = uint8_t(rng() % 2);
    wide->OneWay = uint8_t(rng() % 2);
    wide->HalfWidth = 20.0f + float(rng() % 200);
    wide->HalfHeight = 10.0f + float(rng() % 60);
    wide->SetPosition(float(rng() % 1400) - 100.0f, float(rng() % 1000) - 100.0f);
    cCharacterManagerObj.StageObjects.push_back(std::move(wide));
  }
  for (const auto& o : cCharacterManagerObj.StageObjects) {
    if (o->KindNumber == 1 && rng() % 4 != 0) o->RunState = 1;
  }
  g_StagePlaySubState = kStageRunning;
  g_StagePlayState.PreviousSubState = kStageRunning;
  g_StagePlayState.SubStateTimer = 100;
}

TEST_F(ObjectGridPasses, RandomBoardsEndAlike) {
  const std::vector<testsupport::SolutionFrame> frames(240, testsupport::SolutionFrame{{1500, 500}, false});
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectSameRuns([seed] { BuildRandomBoard(seed); }, frames, seed * 31);
    EXPECT_GT(tally.coinPushes, 0);
    EXPECT_GT(tally.shotObjects, 0);
  }
}

// The grid folds far positions into its edge cells and indexes an object in every cell its box touches:
// a coin meets a solid object however far off the board, and a box wider than many cells.
TEST_F(ObjectGridPasses, FarAndWideObjectsAreFound) {
  struct Case {
    const char* name;
    float x, y, halfWidth;
  };
  const Case kCases[] = {{"on the board", 500, 400, 40},       {"far left and up", -90000, -70000, 40},
                         {"far right and down", 3e6f, 2e6f, 40}, {"wider than the board", 500, 400, 5000},
                         {"wider, centred off the board", 6000, 400, 5900}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ResetStageWorld();
    for (int i = 0; i < 20; ++i) {  // spread the grid over the board
      auto filler = std::make_unique<cEnemyObjectBase>();
      filler->Serial = i;
      filler->KindNumber = 60;
      filler->Solid = 1;
      filler->SetPosition(float(i * 80), float(i * 40));
      cCharacterManagerObj.StageObjects.push_back(std::move(filler));
    }
    auto block = std::make_unique<cEnemyObjectBase>();
    block->Serial = 99;
    block->KindNumber = 60;
    block->Solid = 1;
    block->HalfWidth = c.halfWidth;
    block->SetPosition(c.x, c.y);
    cCharacterManagerObj.StageObjects.push_back(std::move(block));
    Coin& coin = cCharacterManagerObj.CoinPool[0];
    coin.Active = 1;
    coin.Inert = coin.IgnoresSolidObjects = 0;  // a moving coin, as its update leaves it
    coin.SetPosition(c.x + 30.0f, c.y - 45.0f);  // overlapping the block's top, falling
    coin.VerticalSpeed = 4.0f;
    coin.DrawPosition.y -= 4.0f;
    cCharacterManagerObj.UpdateCoins();
    EXPECT_EQ(coin.Landed, 1);
    EXPECT_FLOAT_EQ(coin.Position.y, c.y - 40.0f - coin.HalfHeight);
  }
}

}  // namespace object_grid_test
