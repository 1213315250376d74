// libFuzzer target: the input as stage/9_1.dsm through the reader, then, in the puzzle-stage scene's edit
// sub-state, the stage built from it, 30 frames of the world passes, the common step and the object and
// hit-box draws, an undo step recorded and undone, and the teardown. Whatever the bytes, nothing reads or
// writes out of bounds. fuzz/seeds/mechanisms_stage.txt is the source of the mechanisms seed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/draw_queue.h"
#include "engine/file_mount.h"
#include "engine/scene_frame.h"
#include "gameflow/stage_select.h"
#include "records/player.h"
#include "shell/game_hooks.h"
#include "stageworld/character_manager.h"
#include "stageworld/stage_info.h"
#include "stageworld/stage_loader.h"
#include "stageworld/undo_history.h"

namespace {

// The input's file, in a private folder mounted (folder only) so the game's path "stage/9_1.dsm" finds it.
// The process's current folder is left alone: libFuzzer reads later inputs and writes crash files by
// paths relative to it.
std::string MountWorkFolder() {
  char pattern[] = "/tmp/quillmoor-stage-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) return {};
  const std::string folder = pattern;
  if (mkdir((folder + "/stage").c_str(), 0755) != 0) return {};
  g_Mounts.push_back(stMount{nullptr, std::u16string(folder.begin(), folder.end()) + u"/", {}});
  return folder + "/stage/9_1.dsm";
}

}  // namespace

// The globals kept outside a record get their start values, as at the game's start.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetProgramStartValues(ProgramStart::kHarness);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string stageFile = [] {
    setenv("QUILLMOOR_HEADLESS", "1", 1);
    InitObjectPools();
    ConstructPlayerGlobal();
    return MountWorkFolder();
  }();
  if (stageFile.empty()) return 0;
  FILE* file = std::fopen(stageFile.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  CStageInfo info;
  info.Load(u"stage/9_1.dsm");
  g_Scene = kScenePuzzleStage;
  g_CurrentWorld = 9;
  g_CurrentStage = 1;
  TeardownStage();
  LoadStage();
  g_UndoStepCounter = -1;
  RecordUndoStep();
  CharacterManager& world = cCharacterManagerObj;
  g_StagePlaySubState = kStageEdit;
  for (int frame = 0; frame < 30; ++frame) {
    world.ActivateInView();
    world.UpdateObjects();
    world.InteractObjects();
    world.UpdateCoins();
    for (size_t i = 0; i < world.StageObjects.size(); ++i) world.StageObjects[i]->CommonStep();
    for (size_t i = 0; i < world.StageObjects.size(); ++i) world.StageObjects[i]->DrawSelf();
    for (size_t i = 0; i < world.HitBoxes.size(); ++i) world.HitBoxes[i]->Draw();
    world.EraseRemovedObjects();
    RunEffects();
    ResetDrawQueueState();
  }
  RecordUndoStep();
  UndoStep();
  TeardownStage();
  ResetDrawQueueState();
  g_DrawQueue.clear();
  ConstructPlayerGlobal();
  return 0;
}
