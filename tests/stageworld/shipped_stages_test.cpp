// The shipped stages: every source compiles, each file in the archive reads back to its source's model,
// the puzzles hold what a puzzle needs and a solution that parses, every piece they set out draws, the
// select map names exactly the shipped world-1 puzzles, and with the test boards of tests/data/stages/kinds
// they make every class the factory builds from file ids.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

#include "engine/file_mount.h"
#include "gameflow/puzzle_scene_fixture.h"
#include "stage_files_fixture.h"
#include "stageworld/stage_info.h"

namespace {

// The class a piece was made as, read through a reference so that typeid's operand calls nothing.
std::string ClassName(const cEnemyObjectBase& piece) { return typeid(piece).name(); }

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Source {
  int world = 0, stage = 0;
  std::filesystem::path path;
};

std::vector<Source> Sources(const std::filesystem::path& folder = QUILLMOOR_STAGE_SOURCES) {
  std::vector<Source> sources;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    Source s;
    s.path = entry.path();
    std::sscanf(entry.path().stem().string().c_str(), "%d_%d", &s.world, &s.stage);
    sources.push_back(s);
  }
  return sources;
}

std::unique_ptr<CStageInfo> ModelOfSource(const Source& s) {
  const std::vector<uint8_t> bytes = CompileStage(ReadText(s.path));
  auto info = std::make_unique<CStageInfo>();
  std::string error;
  EXPECT_TRUE(info->LoadFromBytes(bytes.data(), bytes.size(), error)) << error;
  return info;
}

bool IsPuzzle(const Source& s) { return s.world == 1 && s.stage >= 1 && s.stage <= 50; }

// Reads the shipped archive the way the game mounts it.
class ShippedStages : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    ResetFileMountState();
    g_BaseDir = AsciiWide(QUILLMOOR_GAME_DIR);
    SetMountSlot(0, u"data", u"data.bin");
    MountSlot(0);
    g_ArchiveOnly = 1;
  }
  void TearDown() override {
    ResetFileMountState();
    StageWorldTest::TearDown();
  }
  static std::u16string AsciiWide(const std::string& s) { return std::u16string(s.begin(), s.end()); }
};

TEST_F(ShippedStages, ArchiveFilesMatchTheirSources) {
  const std::vector<Source> sources = Sources();
  ASSERT_EQ(g_Mounts.size(), 1u);
  ASSERT_NE(g_Mounts[0].table, nullptr) << "data.bin is not a readable archive";
  ASSERT_GE(sources.size(), 14u);
  for (const Source& s : sources) {
    SCOPED_TRACE(s.path.filename().string());
    CStageInfo shipped;
    ASSERT_TRUE(shipped.Load(StageFilePath(s.world, s.stage)));
    const std::unique_ptr<CStageInfo> source = ModelOfSource(s);
    ExpectSameModel(shipped.Model, source->Model);
  }
}

TEST_F(ShippedStages, PuzzlesHoldRobotOnigiriOttilieAndASolution) {
  for (const Source& s : Sources()) {
    if (!IsPuzzle(s)) continue;
    SCOPED_TRACE(s.path.filename().string());
    std::unique_ptr<CStageInfo> info = ModelOfSource(s);
    const CMapModel* map = info->FindMainMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::make_pair(map->Width, map->Height), std::make_pair(12, 9));
    std::set<int> ids;
    for (const auto& o : map->Objects) ids.insert(o->ObjectId);
    EXPECT_TRUE(ids.count(1) || ids.count(2) || ids.count(3) || ids.count(4)) << "a robot";
    EXPECT_TRUE(ids.count(6) || ids.count(16)) << "an onigiri";
    EXPECT_TRUE(ids.count(7) || ids.count(15)) << "Ottilie";
    std::filesystem::path solution = s.path;
    solution.replace_extension(".solution");
    std::vector<stagewriter::SolutionMove> moves;
    std::string error;
    ASSERT_TRUE(std::filesystem::exists(solution));
    EXPECT_TRUE(stagewriter::ParseSolution(ReadText(solution), solution.string(), moves, error)) << error;
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().verb, "start");
  }
}

// The kinds that draw nothing in the puzzle stage stand on the test boards, not in the demo.
TEST_F(ShippedStages, WithTheTestBoardsTheyMakeEveryClassOfTheFileIds) {
  g_Scene = kScenePuzzleStage;
  std::set<std::string> needed, made;
  for (int id = 1; id <= 299; ++id) {
    cCharacterManagerObj.StageObjects.clear();
    cCharacterManagerObj.CreateObject(id, CreationValues{}, 0, 0);
    if (!cCharacterManagerObj.StageObjects.empty()) needed.insert(ClassName(*cCharacterManagerObj.StageObjects[0]));
  }
  std::vector<Source> sources = Sources();
  for (const Source& board : Sources(std::string(QUILLMOOR_GOLDEN_DATA) + "/stages/kinds")) sources.push_back(board);
  for (const Source& s : sources) {
    std::unique_ptr<CStageInfo> info = ModelOfSource(s);
    for (const auto& o : info->FindMainMap()->Objects) {
      cCharacterManagerObj.StageObjects.clear();
      if (o->ObjectId >= 1 && o->ObjectId <= 299) cCharacterManagerObj.CreateObject(o->ObjectId, CreationValues{}, 0, 0);
      if (!cCharacterManagerObj.StageObjects.empty()) made.insert(ClassName(*cCharacterManagerObj.StageObjects[0]));
    }
  }
  EXPECT_GT(needed.size(), 40u);
  for (const std::string& name : needed) EXPECT_TRUE(made.count(name)) << name << " is on no stage or test board";
  cCharacterManagerObj.StageObjects.clear();
}

TEST_F(ShippedStages, SelectMapNamesExactlyTheShippedPuzzles) {
  std::set<int> puzzles, markers;
  for (const Source& s : Sources())
    if (IsPuzzle(s)) puzzles.insert(s.stage);
  Source select;
  select.path = std::filesystem::path(QUILLMOOR_STAGE_SOURCES) / "0_0.txt";
  std::unique_ptr<CStageInfo> info = ModelOfSource(select);
  for (const auto& o : info->FindMainMap()->Objects) {
    if (o->ObjectId != 240 && o->ObjectId != 243) continue;
    EXPECT_EQ(o->State, 1.0f);
    EXPECT_TRUE(markers.insert(static_cast<int>(o->Speed)).second) << "two markers for one stage";
  }
  EXPECT_EQ(markers, puzzles);
}

// Each shipped puzzle as the puzzle stage builds it: every object on the board or waiting in the tool column
// queues a sprite when drawn, so no piece of the demo is invisible. (Stand-in pictures: what is drawn is
// checked elsewhere; an empty image set queues nothing.)
class ShippedPuzzleDraws : public PuzzleSceneTest {};

TEST_F(ShippedPuzzleDraws, EveryPieceOnTheBoardOrInTheToolColumnDraws) {
  int stages = 0;
  for (const Source& s : Sources()) {
    if (!IsPuzzle(s)) continue;
    SCOPED_TRACE(s.path.filename().string());
    ++stages;
    WriteSource(s.world, s.stage, ReadText(s.path));
    g_CurrentWorld = s.world;
    g_CurrentStage = s.stage;
    g_StagePlayState.RestartStage();
    WaitForLoads();
    Idle(2);
    for (const auto& o : cCharacterManagerObj.StageObjects) {
      const bool onBoard = o->DrawPosition.x <= 1060 && o->DrawPosition.y <= 820;
      if (!onBoard && o->ToolSlot < 0) continue;
      g_DrawQueue.clear();
      o->DrawSelf();
      EXPECT_FALSE(g_DrawQueue.empty()) << ClassName(*o) << " at (" << o->DrawPosition.x << ", "
                                        << o->DrawPosition.y << ") draws nothing";
    }
  }
  EXPECT_GE(stages, 14);
}

}  // namespace
