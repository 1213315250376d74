// The title scene over the demo content: the hit and glow boxes, the hover sound, the menu-story-stage
// select timeline frame by frame, the keyboard shortcut, the volumes, the queued sprites, and keeping the
// progress in memory after a failed save.
#include "gameflow/title_scene.h"

#include <gtest/gtest.h>

#include "engine/game_folders.h"
#include "engine/image_slots.h"
#include "engine/startup_loads.h"
#include "engine/wipe.h"
#include "kit/testing/file_write.h"
#include "kit/testing/handles.h"
#include "records/save_files.h"
#include "stageworld/character_manager.h"
#include "support/temp_folder.h"
#include "title_fixture.h"

namespace {

using titletest::CommandsOfSet;
using titletest::TitleFixture;
namespace kt = kit::testing;

constexpr int kNone = -1, kStart = 0, kOptions = 1, kQuit = 2;

TEST(TitleBoxes, ButtonsAndGlowsIncludeTheirBounds) {
  struct Case { const char* name; float x, y; int button; int glow; };
  const Case kCases[] = {
      {"start top-left", 763, 405, kStart, kNone},      {"start above", 763, 404, kNone, kNone},
      {"start bottom-right", 904, 772, kStart, kStart}, {"start right of it", 905, 600, kNone, kNone},
      {"start left of it", 762, 600, kNone, kNone},     {"start below", 800, 773, kNone, kStart},
      {"start glow top", 800, 430, kStart, kStart},     {"start glow above", 800, 429, kStart, kNone},
      {"start glow bottom", 800, 797, kNone, kStart},   {"start glow below", 800, 798, kNone, kNone},
      {"options top-left", 436, 501, kOptions, kOptions}, {"options bottom-right", 577, 868, kOptions, kOptions},
      {"options above", 500, 500, kNone, kNone},        {"options right of it", 578, 700, kNone, kNone},
      {"quit top-left", 120, 596, kQuit, kQuit},        {"quit bottom-right", 261, 963, kQuit, kNone},
      {"quit left of it", 119, 700, kNone, kNone},      {"quit below", 200, 964, kNone, kNone},
      {"quit glow top", 200, 571, kNone, kQuit},        {"quit glow above", 200, 570, kNone, kNone},
      {"quit glow bottom", 200, 938, kQuit, kQuit},     {"quit glow below", 200, 939, kQuit, kNone},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleMenuButtonAt(c.x, c.y), c.button);
    EXPECT_EQ(TitleGlowBoxAt(c.x, c.y), c.glow);
  }
}

using Title = TitleFixture;

TEST_F(Title, CursorSoundOnEnteringAButtonNotWhileOnButtonsAgainAfterLeavingAll) {
  struct Step { const char* name; int x, y; int plays; };
  const Step kPath[] = {
      {"outside", 1500, 100, 0},   {"onto start", 800, 500, 1},   {"still on start", 810, 510, 1},
      {"straight to options", 500, 600, 1}, {"away", 1500, 100, 1}, {"onto quit", 200, 700, 2},
  };
  Turns(2);  // the images are marked loaded and the frame counter reaches 2
  for (const Step& s : kPath) {
    SCOPED_TRACE(s.name);
    MouseAt(s.x, s.y);
    Turn();
    EXPECT_EQ(Played(g_SeCursor), s.plays);
  }
}

TEST_F(Title, StartStoryWipeAndStageSelectFrameByFrame) {
  MouseAt(800, 500);
  ClickTurn();  // frame counter 1: too early, and the images are only marked loaded now
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
  EXPECT_EQ(Played(g_SeDecide), 0);
  Turn();
  ClickTurn();  // frame 3: start
  ASSERT_EQ(g_TitleState.SubState, title_sub_state::kStory);
  EXPECT_EQ(g_TitleState.FrameCounter, 0);
  EXPECT_EQ(Played(g_SeDecide), 1);

  // The quickest real second click: released on the next frame, pressed on the one after it.
  Turn();
  EXPECT_EQ(g_TitleState.StoryAlpha, 20);
  kt::SetMouseButtons(1);
  Turn();  // the story's second frame: accepted
  kt::SetMouseButtons(0);
  ASSERT_EQ(g_TitleState.SubState, title_sub_state::kLeaving);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
  EXPECT_EQ(Played(g_SeDecide), 2);
  EXPECT_EQ(g_TitleState.FrameCounter, 0);

  cCharacterManagerObj.CreateEffect(100, 100, 1, 0, 0, 0, 255, 0, 1, 1, 0);
  Turns(59);
  EXPECT_EQ(g_Scene, kSceneTitle);
  Turn();
  EXPECT_EQ(g_Scene, kSceneStageSelect);
  EXPECT_EQ(g_CurrentWorld, 1);
  EXPECT_EQ(g_CurrentStage, 1);
  EXPECT_EQ(g_BackgroundId, 0);
  EXPECT_EQ(g_LoadedBackgroundId, 1);
  EXPECT_EQ(g_StageSelectLoadList.Size(), 1u);
  EXPECT_EQ(g_StageSelect.Ready, 0);
  EXPECT_FALSE(cCharacterManagerObj.MainEffects[0].Active);
}

// The frame counter counts twice in the story, so a press is refused on its first frame and taken on its
// second: the earliest frame a button released after the start click can be pressed again.
TEST_F(Title, StoryTakesAClickFromItsSecondFrame) {
  Turns(2);
  g_TitleState.SubState = title_sub_state::kStory;
  g_TitleState.FrameCounter = 0;
  g_MouseHoldFrames[0] = 1;
  UpdateTitle();
  EXPECT_EQ(g_TitleState.FrameCounter, 2);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kStory);
  UpdateTitle();
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kLeaving);
  EXPECT_EQ(cWipeManagerObj.Pattern, LeftBlind);
}

TEST_F(Title, StoryAlphaReaches255OnThe13thFrame) {
  Turns(2);
  MouseAt(800, 500);
  ClickTurn();
  Turns(12);
  EXPECT_EQ(g_TitleState.StoryAlpha, 240);
  Turn();
  EXPECT_EQ(g_TitleState.StoryAlpha, 255);
  ASSERT_FALSE(CommandsOfSet(kStorySet).empty());
  EXPECT_EQ(CommandsOfSet(kStorySet)[0].Priority, 33257);
  EXPECT_EQ(CommandsOfSet(kStorySet)[0].Color, 0xFFFFFFFFu);
}

TEST_F(Title, OptionsOpensTheOverlayAndQuitRequestsTheEnd) {
  Turns(2);
  MouseAt(500, 600);
  ClickTurn();
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kOptions);
  EXPECT_EQ(Played(g_SeCursor), 2);  // the click's own sound and the first hovered frame's
  g_TitleState.SubState = title_sub_state::kMenu;
  MouseAt(200, 700);
  Turn();
  ClickTurn();
  EXPECT_EQ(g_QuitRequested, 1);
  EXPECT_FALSE(UpdateFrame());
}

// A loader that stays busy until the test lets it finish: the title's images held back.
class HeldLoader : public Tarvo::Resource::IAsyncLoader {
 public:
  void SetOnFinished(std::function<void()>) override {}
  std::function<void()> GetOnFinished() override { return nullptr; }
  void Update() override {}
  int GetStatus() override { return status; }
  int status = 1;
};

TEST_F(Title, KeyboardGoesStraightToStageSelectOnlyWhileFewFramesWereDrawn) {
  struct Case { const char* name; int heldFrames; bool entersStageSelect; };
  const Case kCases[] = {
      {"images late: shortcut", 60, true},
      {"images at once: no shortcut", 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LoadTitleResources();
    g_TitleState.Init();
    kt::FinishPendingLoads();
    auto loader = std::make_shared<HeldLoader>();
    g_TitleImageList.Add(InitLoaderRequest(loader, nullptr, nullptr));
    g_Scene = kSceneTitle;
    Turns(c.heldFrames);
    EXPECT_EQ(g_TitleState.DrawCounter, 0);
    loader->status = 0;
    Turns(c.heldFrames ? 1 : 70);
    kt::SetKeyDown(0x2C, true);  // Z: decide
    Turn();
    kt::SetKeyDown(0x2C, false);
    Turn();
    EXPECT_EQ(g_Scene, c.entersStageSelect ? kSceneStageSelect : kSceneTitle);
    EXPECT_NE(g_TitleState.SubState, title_sub_state::kStory);
  }
}

TEST_F(Title, VolumesFromTheSettingsOnTheFirstLoadedFrameAndAfterComingBack) {
  SoundPlayer::CSoundPlayer* voice = LoadSound(u"SE/page.wav", g_VoiceGroupe, false);
  g_GlobalSaveData.SeVolume = 65;
  g_GlobalSaveData.VoiceVolume = 80;
  Turn();
  EXPECT_FLOAT_EQ(g_SeCursor->Volume(), 0.65f);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.80f);

  g_GlobalSaveData.SeVolume = 30;
  g_GlobalSaveData.VoiceVolume = 40;
  Turn();
  EXPECT_FLOAT_EQ(g_SeCursor->Volume(), 0.65f) << "set once per load, not every frame";

  // Stage select's back button: the title's resources again, then the title's reset.
  LoadTitleResources();
  g_TitleState.Init();
  EXPECT_FALSE(TitleImagesLoaded());
  kt::FinishPendingLoads();
  Turn();
  EXPECT_TRUE(TitleImagesLoaded());
  EXPECT_FLOAT_EQ(g_SeCursor->Volume(), 0.30f);
  EXPECT_FLOAT_EQ(voice->Volume(), 0.40f);
  voice->Release();
}

// The set-up's wipe and effect sets load in the background; the title shows its art (and takes input)
// only once they have arrived with its own images.
TEST_F(Title, TheArtWaitsForTheSetUpsBackgroundSets) {
  const int pending = kt::AddTestHandle(kt::HandleKind::Image, 1);
  g_StartupLoadList.Add(InitGraphicRequest(pending, nullptr, nullptr));
  LoadTitleResources();
  g_TitleState.Init();
  kt::FinishPendingLoads();
  Turns(3);
  EXPECT_FALSE(TitleImagesLoaded());
  EXPECT_TRUE(CommandsOfSet(kTitleSystemSet).empty()) << "the background drawn before the wipe and effects arrived";
  kt::SetTestHandleState(pending, 0);
  Turns(2);
  EXPECT_TRUE(TitleImagesLoaded());
  EXPECT_FALSE(CommandsOfSet(kTitleSystemSet).empty());
}

TEST_F(Title, SharedEffectPlayersAreQueuedOnce) {
  SoundPlayer::CSoundPlayer* cursor = g_SeCursor;
  ASSERT_NE(cursor, nullptr);
  EXPECT_NE(g_SeCursor, g_SeCancel) << "a file named twice gives two players";
  const size_t sounds = g_TitleSoundList.Size();
  EXPECT_EQ(sounds, 22u);
  LoadTitleResources();
  EXPECT_EQ(g_SeCursor, cursor);
  EXPECT_EQ(g_TitleSoundList.Size(), sounds);
  EXPECT_EQ(g_TitleImageList.Size(), 8u);
  EXPECT_TRUE(TitleSoundsLoaded());
}

TEST_F(Title, LoadedFrameWithTheMouseOverStart) {
  Turns(2);
  MouseAt(800, 500);
  Turn();
  const std::vector<stDrawCommand> art = CommandsOfSet(kTitleSystemSet);
  ASSERT_EQ(art.size(), 4u);
  struct Sprite { float sx, sy, dx, dy, w, h; uint16_t priority; };
  const Sprite kArt[] = {{0, 0, 0, 0, 1920, 1080, 42767}, {0, 1080, 40, 60, 952, 314, 40767},
                         {952, 1080, 60, 388, 902, 596, 40767}, {0, 1676, 0, 970, 1920, 111, 33267}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const WholeImageBody& body = art[i].Image;
    EXPECT_EQ(art[i].Priority, kArt[i].priority);
    EXPECT_EQ(art[i].Color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(body.Source.x, kArt[i].sx);
    EXPECT_FLOAT_EQ(body.Source.y, kArt[i].sy);
    EXPECT_FLOAT_EQ(body.Destination.x, kArt[i].dx);
    EXPECT_FLOAT_EQ(body.Destination.y, kArt[i].dy);
    EXPECT_FLOAT_EQ(body.Destination.w, kArt[i].w);
    EXPECT_FLOAT_EQ(body.Destination.h, kArt[i].h);
  }
  EXPECT_EQ(CommandsOfSet(kPortraitSet).size(), 2u);  // portrait body and face
  EXPECT_EQ(CommandsOfSet(kPortraitGearSet).size(), 1u);   // the gear behind it

  const std::vector<stDrawCommand> glow = CommandsOfSet(kStageSelectSet);
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_EQ(glow[0].Priority, 40267);
  EXPECT_EQ(glow[0].Color, 0x13FFFFFFu);  // alpha 19 on the first hovered frame
  EXPECT_FLOAT_EQ(glow[0].Image.Destination.x, 725);
  EXPECT_FLOAT_EQ(glow[0].Image.Destination.y, 507);
  Turn();
  EXPECT_EQ(CommandsOfSet(kStageSelectSet)[0].Color, 0x26FFFFFFu);

  const std::vector<stDrawCommand> pointer = CommandsOfSet(kObjectSheetSet);
  ASSERT_EQ(pointer.size(), 1u);
  EXPECT_EQ(pointer[0].Priority, 32767);
  EXPECT_EQ(pointer[0].Color, 0xFF404040u);
  EXPECT_FLOAT_EQ(pointer[0].Image.Destination.x, 797);
  EXPECT_FLOAT_EQ(pointer[0].Image.Destination.y, 497);
  EXPECT_FLOAT_EQ(pointer[0].Image.Source.x, 6);
  EXPECT_FLOAT_EQ(pointer[0].Image.Source.y, 484);
}

// A failed save followed by the move to stage select must not bring the older file back.
TEST_F(Title, FailedSaveKeepsTheProgressInMemory) {
  testsupport::TempFolder folder;
  g_SaveFolder = folder.WidePath() + u"/";
  struct Case { const char* name; bool failWrite; int expectedWorld; };
  const Case kCases[] = {{"last save written: reloaded from the file", false, 2},
                         {"last save failed: kept in memory", true, 5}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_Scene = kSceneTitle;
    g_SaveData.World[0] = 2;
    g_SaveData.Save();  // save.dat holds world 2
    ASSERT_TRUE(LastSaveWritten());
    g_SaveData.World[0] = 5;
    if (c.failWrite) {
      kt::FailNextFileWrite(kt::WriteStep::Rename);
      g_SaveData.Save();
    }
    EXPECT_EQ(LastSaveFailed(), c.failWrite);
    g_TitleState.FrameCounter = 60;
    EnterStageSelectFromTitle();
    EXPECT_EQ(g_SaveData.World[0], c.expectedWorld);
    EXPECT_EQ(g_Scene, kSceneStageSelect);
  }
  g_SaveFolder.clear();
}

}  // namespace
