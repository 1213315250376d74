// The puzzle-stage scene with the clear, ending and result-menu files in place: the clear and menu sounds,
// the clear and ending pictures and the white square's sheet, and helpers that run the clear to its click.
#pragma once

#include <string>
#include <vector>

#include "engine/angles_random.h"
#include "engine/image_slots.h"
#include "gameflow/stage_select.h"
#include "gameflow/title_scene.h"
#include "puzzle_scene_fixture.h"

class ClearSceneTest : public PuzzleSceneTest {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> wav = soundtest::ConstantWav(480, 1000);
    for (const char* name : {"stageclear", "menudecide", "secretmoon"})
      folder_.WriteBytes(std::string("SE/") + name + ".wav", wav);
    const std::vector<uint8_t> png = fixtures::FlatRgbaPng(4, 4, 255);
    for (const char* image : {"img/system/stageclear.png", "img/system/ending.png", "img/system/wipe.png"})
      folder_.WriteBytes(image, png);
    PuzzleSceneTest::SetUp();
    LoadImageSet(u"img/system/wipe.png", kWipeSet, 0, 1, 0);
    g_StageSelect = stStageSelectState{};
    SeedRandom(5489);
  }
  void TearDown() override {
    g_StageSelect = stStageSelectState{};
    g_TitleState = stTitleState{};
    g_Scene = 0;
    PuzzleSceneTest::TearDown();
  }

  // Enters the clear as the last delivery does, and runs its first frame.
  static void StartClear() {
    g_StagePlaySubState = kStageClear;
    Idle(1);
  }
  // From the clear's first frame to the first frame of phase 2 (100 frames later).
  static void ShowClear() { Idle(100); }

  static int ActiveEffectsOfKind(int kind) {
    int n = 0;
    for (const cEffectRecord& r : cCharacterManagerObj.MainEffects) n += r.Active && r.Kind == kind;
    return n;
  }
};
