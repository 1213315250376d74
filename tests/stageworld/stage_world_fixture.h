// A clean object world for each test (pools at their set-up values, empty lists, the stage-play record at
// its start values) in the puzzle-stage scene, and a stage-object kind that records the slots called.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene_frame.h"
#include "records/player.h"
#include "records/save_data.h"
#include "stageworld/character_manager.h"

class StageWorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStageWorld();
    g_Scene = kScenePuzzleStage;
  }
  void TearDown() override {
    ResetStageWorld();
    g_Scene = kSceneUpdateCheck;
  }
};

// The same in the edit sub-state, with the player record and the save data at their start values.
class PlayerStageWorldTest : public StageWorldTest {
 protected:
  void SetUp() override {
    StageWorldTest::SetUp();
    ConstructPlayerGlobal();
    ResetSaveState();
    g_StagePlaySubState = kStageEdit;
  }
  void TearDown() override {
    ResetSaveState();
    ConstructPlayerGlobal();
    StageWorldTest::TearDown();
  }
};

// Appends "<slot> <serial>" to a shared log for each pass slot it receives.
class RecordingKind : public cEnemyObjectBase {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void Update() override { Log().push_back("Update " + std::to_string(Serial)); }
  void ClearContacts() override { Log().push_back("ClearContacts " + std::to_string(Serial)); }
  void Interact() override { Log().push_back("Interact " + std::to_string(Serial)); }
};

// Adds a recording object to the stage list, active and past its first frame.
inline RecordingKind& AddRecordingObject(int serial) {
  auto object = std::make_unique<RecordingKind>();
  object->Serial = serial;
  object->Active = 1;
  object->FrameTimer = 1;
  RecordingKind& added = *object;
  cCharacterManagerObj.StageObjects.push_back(std::move(object));
  return added;
}
