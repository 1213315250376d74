// Stage loading: reading a stage file, and a restart (teardown, load, first undo step) for the largest demo
// stage and a synthetic full board (108 chips, 108 objects), from loose files and from the archive; undo
// record and restore on the full board; and 1,000 restarts of one stage, reporting the image load list's
// length and the heap growth per restart, both of which must stay flat.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_mount.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "gameflow/stage_select.h"
#include "kit/testing/handles.h"
#include "records/player.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_info.h"
#include "stageworld/stage_loader.h"
#include "stageworld/undo_history.h"
#include "tools/stagewriter/stage_source.h"

namespace {

// A 12 x 9 board of walls and one fixed piece in every cell, as stage 9_1 in a loose folder.
std::string FullBoardSource() {
  std::string s = "stage 9 1\nbackground 10\nmap 12 9 index 0 chips \"#\"=22\n";
  for (int r = 0; r < 9; ++r) s += "############\n";
  const int ids[] = {43, 24, 44, 41, 46, 23, 45, 6, 7, 1, 8, 131};
  for (int i = 0; i < 108; ++i)
    s += "object " + std::to_string(ids[i % 12]) + " " + std::to_string(i % 12) + " " + std::to_string(i / 12) + " state 6\n";
  return s;
}

// The current folder holds stage/9_1.dsm (the full board); the built archive is mounted for the demo stages.
struct Setup {
  Setup() {
    setenv("QUILLMOOR_HEADLESS", "1", 1);
    char pattern[] = "/tmp/quillmoor-stage-bench-XXXXXX";
    if (mkdtemp(pattern) && chdir(pattern) == 0) {
      std::filesystem::create_directories("stage");
      std::vector<uint8_t> bytes;
      std::string error;
      stagewriter::CompileStageSource(FullBoardSource(), "full", bytes, error);
      std::ofstream("stage/9_1.dsm", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    g_BaseDir = std::u16string(QUILLMOOR_GAME_DIR, QUILLMOOR_GAME_DIR + std::strlen(QUILLMOOR_GAME_DIR));
    SetMountSlot(15, u"data", u"data.bin");
    MountSlot(15);
    InstallFileHookTable();
    g_ImageSetCount = 90;
    InitImageSets();
    InitObjectPools();
    ConstructPlayerGlobal();
    g_Scene = kScenePuzzleStage;
  }
};

void EnsureSetup() { static Setup setup; }

// The chip-set loads start the kit's worker threads; they are joined before the program ends.
void StopLoads() {
  g_StagePlayState.ImageLoadList.Abandon();
  kit::testing::StopLoadWorkers();
}

void Restart(int world, int stage) {
  g_CurrentWorld = world;
  g_CurrentStage = stage;
  TeardownStage();
  LoadStage();
  g_UndoStepCounter = -1;
  RecordUndoStep();
}

// Arguments: world, stage. 9_1 is the loose full board, 1_14 the largest demo stage from the archive.
void BM_ReadStageFile(benchmark::State& state) {
  EnsureSetup();
  const std::u16string path = StageFilePath(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    CStageInfo info;
    benchmark::DoNotOptimize(info.Load(path));
  }
}
BENCHMARK(BM_ReadStageFile)->Args({9, 1})->Args({1, 14});

void BM_Restart(benchmark::State& state) {
  EnsureSetup();
  for (auto _ : state) Restart(int(state.range(0)), int(state.range(1)));
  state.counters["objects"] = double(cCharacterManagerObj.StageObjects.size());
  state.counters["boxes"] = double(cCharacterManagerObj.HitBoxes.size());
  StopLoads();
}
BENCHMARK(BM_Restart)->Args({9, 1})->Args({1, 14})->Unit(benchmark::kMicrosecond);

void BM_RecordUndoStep(benchmark::State& state) {
  EnsureSetup();
  Restart(9, 1);
  for (auto _ : state) {
    if (g_UndoStepCounter >= 400) g_UndoStepCounter = 0;
    RecordUndoStep();
  }
}
BENCHMARK(BM_RecordUndoStep);

void BM_UndoStep(benchmark::State& state) {
  EnsureSetup();
  Restart(9, 1);
  for (auto _ : state) {
    g_UndoStepCounter = 1;
    UndoStep();
  }
}
BENCHMARK(BM_UndoStep);

// 1,000 restarts per iteration; the counters are the load list's length and the heap bytes gained per restart.
void BM_ThousandRestarts(benchmark::State& state) {
  EnsureSetup();
  Restart(1, 12);
  const size_t listBefore = g_StagePlayState.ImageLoadList.Size();
  const size_t heapBefore = mallinfo2().uordblks;
  for (auto _ : state)
    for (int i = 0; i < 1000; ++i) Restart(1, 12);
  const double restarts = double(state.iterations()) * 1000.0;
  state.counters["list_before"] = double(listBefore);
  state.counters["list_after"] = double(g_StagePlayState.ImageLoadList.Size());
  state.counters["heap_bytes_per_restart"] = (double(mallinfo2().uordblks) - double(heapBefore)) / restarts;
  StopLoads();
}
BENCHMARK(BM_ThousandRestarts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
