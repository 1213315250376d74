// The puzzle-stage scene over a small stage file in a temporary folder, with the kit headless, the stage's
// images and sounds loaded from tiny stand-in files (each shared effect from a file named after its
// player, so the sound log tells them apart), and a frame driver that sets the mouse and runs one scene
// frame (update and draw).
#pragma once

#include <string>
#include <vector>

#include "engine/draw_queue.h"
#include "engine/frame_pump.h"
#include "engine/graphic_cache.h"
#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/input.h"
#include "engine/scene_frame.h"
#include "engine/sound_player.h"
#include "engine/wipe.h"
#include "gameflow/puzzle_stage_scene.h"
#include "kit/dx_graphics.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/sound_log.h"
#include "records/bgm.h"
#include "records/portrait_decoration.h"
#include "records/save_data.h"
#include "records/shared_sounds.h"
#include "stageworld/stage_background.h"
#include "stageworld/stage_files_fixture.h"
#include "stageworld/stage_sounds.h"
#include "stageworld/undo_history.h"
#include "support/image_fixtures.h"
#include "support/sound_fixtures.h"

// What a puzzle-scene test leaves behind after the stage is torn down: image sets, music, wipe, portrait
// decoration, background, save record, draw queue and the graphic cache (last: the others give images back
// through it).
inline void ReleasePuzzleSceneState() {
  ReleaseAllImageSets();
  ResetBgm();
  ResetWipe();
  ResetPortraitDecoration();
  ResetStageBackground();
  ResetSaveState();
  ResetDrawQueueState();
  ClearGraphicCache();
}

// A piece whose update runs the edit controls its attribute allows (2 or 3 movable, 1 or 3 turnable), as
// the piece kinds do.
class EditTestPiece : public cEnemyObjectBase {
 public:
  bool canDrag = true, canTurn = true;
  void Update() override {
    if (canDrag) DragWithMouse();
    if (canTurn) RotateOnClick();
  }
};

class PuzzleSceneTest : public StageFileTest {
 protected:
  static constexpr const char* kSharedSounds[] = {"cursor", "cancel", "decide", "stagestart", "switch_counton",
                                                  "bomb", "crystalbreak"};

  void SetUp() override {
    StageFileTest::SetUp();
    kit::testing::EnableHeadless();
    ASSERT_EQ(DxInit(), 0);
    ResetDrawQueueState();
    ClearGraphicCache();
    g_ImageSetCount = 138;
    InitImageSets();
    g_SoundEnabled = 1;
    const std::vector<uint8_t> png = fixtures::FlatRgbaPng(4, 4, 255);
    for (const char* image : {"img/system/main_set.png", "img/dot/object.png", "img/dot/mapchip.png", "img/bg.png"})
      folder_.WriteBytes(image, png);
    const std::vector<uint8_t> wav = soundtest::ConstantWav(480, 1000);
    for (const char* name : kSharedSounds) folder_.WriteBytes(std::string("shared/") + name + ".wav", wav);
    for (const char* name : {"puni", "menufocus", "goal"}) folder_.WriteBytes(std::string("SE/") + name + ".wav", wav);
    g_SeCursor = LoadShared("cursor");
    g_SeCancel = LoadShared("cancel");
    g_SeDecide = LoadShared("decide");
    g_SeStageStart = LoadShared("stagestart");
    g_SeSwitchCountOn = LoadShared("switch_counton");
    g_SeBomb = LoadShared("bomb");
    g_SeCrystalBreak = LoadShared("crystalbreak");
    LoadImageSet(u"img/dot/object.png", kObjectSheetSet, 0, 1, 0);
    WriteSource(9, 1, kStage);
    LoadStageResources();
    WaitForLoads();
    g_StagePlayState.RestartStage();
    WaitForLoads();
    Idle(2);  // the restart's change of sub-state is seen: the edit passes run from here on
    kit::testing::StartSoundLog();
  }
  void TearDown() override {
    kit::testing::StopSoundLog();
    TeardownStage();
    WaitForLoads();
    InitStagePlayState();
    ReleaseGameSounds();
    g_SoundEnabled = 0;
    ReleasePuzzleSceneState();
    StageFileTest::TearDown();
    DxShutdown();
  }

  static SoundPlayer::CSoundPlayer* LoadShared(const char* name) {
    return LoadSound(u"shared/" + std::u16string(name, name + std::char_traits<char>::length(name)) + u".wav",
                     nullptr, false);
  }
  static std::string Shared(const char* name) { return std::string("shared/") + name + ".wav"; }
  static void WaitForLoads() {
    for (int i = 0; i < 2000; ++i) {
      kit::testing::FinishPendingLoads();
      if (g_StagePlayState.ImageLoadList.IsAllLoaded() && g_StagePlayState.SoundLoadList.IsAllLoaded()) return;
    }
    ADD_FAILURE() << "stage loads did not finish";
  }

  // One scene frame with the mouse at (x, y); left and right are the buttons' hold counts.
  static void Frame(float x, float y, int left = 0, int right = 0) {
    g_MouseVirtualX = x;
    g_MouseVirtualY = y;
    g_MouseHoldFrames[0] = left;
    g_MouseHoldFrames[1] = right;
    UpdatePuzzleStageScene();
  }
  static void Idle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(1500, 500);
  }
  // Press on (x0, y0), move there in `steps` held frames, release at the end point.
  static void Drag(float x0, float y0, float x1, float y1, int steps = 4) {
    Frame(x0, y0, 1);
    for (int i = 1; i <= steps; ++i) Frame(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, 1 + i);
    Frame(x1, y1, 0);
  }
  // A click (press, held for `frames` frames in all, release) at a point, then one frame with the button up.
  static void Click(float x, float y, int frames = 1) {
    for (int i = 1; i <= frames; ++i) Frame(x, y, i);
    Frame(x, y, 0);
  }
  static EditTestPiece& AddPiece(int column, int row, float attribute = 3.0f) {
    auto piece = std::make_unique<EditTestPiece>();
    piece->ParameterA = attribute;
    piece->canDrag = attribute == 2.0f || attribute == 3.0f;
    piece->canTurn = attribute == 1.0f || attribute == 3.0f;
    piece->State = 2;
    piece->Active = 1;
    piece->FrameTimer = 1;
    piece->SetPosition(column * 80.0f + 140.0f, row * 80.0f + 140.0f);
    piece->BoardCell = {column, row};
    SetGridCell(column, row, 1);
    EditTestPiece& added = *piece;
    cCharacterManagerObj.StageObjects.push_back(std::move(piece));
    return added;
  }
  // The first queued whole-image sprite of a set cut from (sx, sy); null when there is none.
  static const stDrawCommand* Find(int set, float sx, float sy) {
    for (const stDrawCommand& c : g_DrawQueue)
      if (c.Type == kDrawWholeImage && c.ImageSet == &g_ImageSets[size_t(set)] && c.Image.Source.x == sx &&
          c.Image.Source.y == sy)
        return &c;
    return nullptr;
  }
  static int Queued(int set, float sx, float sy) {
    int n = 0;
    for (const stDrawCommand& c : g_DrawQueue) {
      if (c.Type == kDrawWholeImage && c.ImageSet == &g_ImageSets[size_t(set)] && c.Image.Source.x == sx &&
          c.Image.Source.y == sy)
        ++n;
    }
    return n;
  }

  // Walls on row 0 columns 0-2, a robot and an onigiri.
  static constexpr const char* kStage =
      "stage 9 1\nbackground 0\nmap 12 9 index 0 chips \".\"=0 \"#\"=22\n"
      "###.........\n............\n............\n............\n............\n"
      "............\n............\n............\n............\n"
      "object NormalKarakuriRobo 1 4 state 6\nobject Onigiri 4 4\nobject Onigiri 6 4\n";
};
