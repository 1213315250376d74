// The options overlay over the headless title: button radii, volume steps and where they go, knob and
// marker positions, the slide-in, gears and hover sound, closing back to each calling scene, and the
// window-size modes with the mouse mapping and the letterboxed picture that follow them.
#include "gameflow/options_overlay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/image_slots.h"
#include "kit/testing/pixels.h"
#include "title_fixture.h"

namespace {

using titletest::CommandsOfSet;
using titletest::TitleFixture;
namespace kt = kit::testing;

// Runs single overlay frames over the title fixture with the overlay already slid in and opaque,
// so every button is at its final position from the first frame.
class Options : public TitleFixture {
 protected:
  void SetUp() override {
    TitleFixture::SetUp();
    g_OptionsSlideX = 155.0f;  // fully slid in
    g_OptionsAlpha = 255;
  }
  // One overlay frame with the mouse at a virtual point, clicking or not.
  static void Frame(float x, float y, bool click) {
    // Clearing the queue first leaves only this frame's sprites for FromSource and CommandsOfSet
    // to find.
    g_DrawQueue.clear();
    g_MouseVirtualX = x;
    g_MouseVirtualY = y;
    // A hold count of 1 is read as a click on this frame, and 0 is the mouse only hovering.
    g_MouseHoldFrames[0] = click ? 1 : 0;
    UpdateOptionsOverlay();
  }
  // The queued sprites of set 5 cut from a source rectangle's corner.
  static std::vector<stDrawCommand> FromSource(float sx, float sy) {
    std::vector<stDrawCommand> found;
    // Source corners are compared exactly, so each sprite kind is picked out by where it is cut
    // from the sheet, for example (107, 912) for the volume knobs.
    for (const stDrawCommand& c : CommandsOfSet(kConfigSet))
      if (c.Image.Source.x == sx && c.Image.Source.y == sy) found.push_back(c);
    return found;
  }
};

// With s = 155: minus centres x 498, plus 902, back 339 (the integer part of s + offset).
TEST_F(Options, ButtonsAnswerWithinTheirRadiusOnly) {
  struct Case { const char* name; float x, y; bool hovered; };
  // Each pair sits on the radius and just past it. The music minus centre is (498, 224), so x 528
  // is 30 away and hovered while 528.1 is not, and the back button at (339, 712) answers out to
  // 40. The point (498, 304) lies 80 from both the music row and the effect row and hovers
  // nothing.
  const Case kCases[] = {
      {"music minus at 30", 528, 224, true},     {"music minus at 30.1", 528.1f, 224, false},
      {"effect plus at 30 above", 902, 354, true}, {"effect plus at 30.1 above", 902, 353.9f, false},
      {"window minus at 30 left", 468, 544, true}, {"back at 40", 299, 712, true},
      {"back at 40.1", 298.9f, 712, false},     {"back at 40 below", 339, 752, true},
      {"between the rows", 498, 304, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The counter is zeroed for each case, so it shows only that frame's hover.
    g_OptionsHoverCount = 0;
    Frame(c.x, c.y, false);
    EXPECT_EQ(g_OptionsHoverCount, c.hovered ? 1 : 0);
  }
}

TEST_F(Options, VolumeStepsStayWithin0And100AndAlwaysSoundTheDecide) {
  struct Case { const char* name; bool music; float buttonX; int start; int clicks; int expected; };
  // Each click moves the volume by 5 within 0..100: 65 minus twice gives 55, and 95 plus gives
  // 100. A click at a limit leaves the value as it is but still plays the decide sound.
  const Case kCases[] = {
      {"music plus at 100", true, 902, 100, 1, 100}, {"music minus at 0", true, 498, 0, 1, 0},
      {"music 65 minus twice", true, 498, 65, 2, 55}, {"music plus 95", true, 902, 95, 1, 100},
      {"effect plus at 100", false, 902, 100, 1, 100}, {"effect minus at 0", false, 498, 0, 1, 0},
      {"effect 65 minus twice", false, 498, 65, 2, 55},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int& volume = c.music ? g_GlobalSaveData.BgmVolume : g_GlobalSaveData.SeVolume;
    volume = c.start;
    const int decideBefore = Played(g_SeDecide);
    // The music row is at y 224 and the effect row at y 384.
    for (int i = 0; i < c.clicks; ++i) Frame(c.buttonX, c.music ? 224.0f : 384.0f, true);
    EXPECT_EQ(volume, c.expected);
    EXPECT_EQ(Played(g_SeDecide) - decideBefore, c.clicks);
  }
}

TEST_F(Options, MusicVolumeReachesEveryLayerAndTheSingleTrack) {
  ASSERT_FALSE(g_BgmLayers.empty()) << "the title's music has layers";
  g_BgmPlayer = LoadSound(u"SE/page.wav", nullptr, false);  // stands in for a single-track id
  g_GlobalSaveData.BgmVolume = 65;
  // Two minus clicks take 65 to 55, which every layer and the single track receive as 0.55.
  Frame(498, 224, true);
  Frame(498, 224, true);
  for (SoundPlayer::CSoundPlayer* layer : g_BgmLayers) EXPECT_FLOAT_EQ(layer->Volume(), 0.55f);
  EXPECT_FLOAT_EQ(g_BgmPlayer->Volume(), 0.55f);
  g_GlobalSaveData.SeVolume = 40;
  // One effect plus takes 40 to 45, which the cursor sound reports as 0.45.
  Frame(902, 384, true);
  EXPECT_FLOAT_EQ(g_SeCursor->Volume(), 0.45f) << "the effect buttons set the effect group";
}

TEST_F(Options, KnobsAndMarkerFollowTheSettings) {
  struct Case { const char* name; int volume; float knobX; };
  // The knob runs 274 pixels, from offset 395 at 0 to 669 at 100, so 65 lands at 395 + 65 × 2.74 =
  // 573.1. Every position is shifted by the slide of 155.
  const Case kCases[] = {{"volume 0", 0, 155 + 395}, {"volume 100", 100, 155 + 669}, {"volume 65", 65, 155 + 573.1f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_GlobalSaveData.BgmVolume = c.volume;
    g_GlobalSaveData.SeVolume = c.volume;
    Frame(0, 0, false);
    const std::vector<stDrawCommand> knobs = FromSource(107, 912);
    // There is one knob per row, music and effect.
    ASSERT_EQ(knobs.size(), 2u);
    for (const stDrawCommand& knob : knobs) EXPECT_NEAR(knob.Image.Destination.x, c.knobX, 0.01f);
  }
  // The window-size marker for the 1280 x 720 mode is drawn 322 + 190 right of the slide offset.
  g_GlobalSaveData.ScreenMode = screen_mode::k1280x720;
  Frame(0, 0, false);
  ASSERT_EQ(FromSource(135, 912).size(), 1u);
  EXPECT_FLOAT_EQ(FromSource(135, 912)[0].Image.Destination.x, 155 + 322 + 190);
}

TEST_F(Options, GearsTurnWhileHoveredAndStayWithinATurn) {
  g_OptionsGearAngles[0] = 30;
  Frame(498, 224, false);
  // Hovering the music minus turns gear 0 back by 60 and wraps the angle into one turn of 65536,
  // so 30 - 60 = -30 becomes 65506.
  EXPECT_EQ(g_OptionsGearAngles[0], 65536 + 30 - 60);
  Frame(902, 224, false);
  // Hovering the plus turns gear 1 forward by 60, and the gear keeps that angle once the mouse
  // leaves.
  EXPECT_EQ(g_OptionsGearAngles[1], 60);
  Frame(0, 0, false);
  EXPECT_EQ(g_OptionsGearAngles[1], 60);
}

TEST_F(Options, HoverSoundOnTheFirstHoveredFrameAndAGlowAroundTheButton) {
  // The mouse stays on the same button for two frames, and the cursor sound plays only on the
  // first.
  Frame(902, 224, false);
  Frame(902, 224, false);
  EXPECT_EQ(Played(g_SeCursor), 1);
  const std::vector<stDrawCommand> glow = FromSource(0, 912);
  ASSERT_EQ(glow.size(), 1u);
  // The glow is placed 53 left of and 51 above the button centre.
  EXPECT_FLOAT_EQ(glow[0].Image.Destination.x, 902 - 53);
  EXPECT_FLOAT_EQ(glow[0].Image.Destination.y, 224 - 51);
  EXPECT_EQ(glow[0].Priority, 33242);
  Frame(0, 0, false);
  EXPECT_EQ(g_OptionsHoverCount, 0);
  // After the hover has ended, reaching another button counts as a new first hovered frame and
  // sounds again.
  Frame(339, 712, false);
  EXPECT_EQ(Played(g_SeCursor), 2);
}

TEST_F(Options, SlideFromTheStartAndShownAtOnceOnTheSecondOpening) {
  ResetOptionsOverlay();
  // From the reset, the slide stands at 140 after 37 frames and reaches its end of 155 on the
  // 38th.
  for (int frame = 1; frame <= 37; ++frame) Frame(0, 0, false);
  EXPECT_FLOAT_EQ(g_OptionsSlideX, 140.0f);
  Frame(0, 0, false);
  EXPECT_FLOAT_EQ(g_OptionsSlideX, 155.0f);
  EXPECT_EQ(g_OptionsAlpha, 255);

  // From the title: open, close with back, open again.
  g_Scene = kSceneTitle;
  g_TitleState.SubState = title_sub_state::kOptions;
  // The back button at (339, 712) closes the overlay back to the title menu.
  Frame(339, 712, true);
  EXPECT_EQ(g_TitleState.SubState, title_sub_state::kMenu);
  g_TitleState.SubState = title_sub_state::kOptions;
  Frame(0, 0, false);
  // On the first frame of the second opening, the panel cut from (0, 0) is already at 155, with no
  // slide.
  ASSERT_FALSE(FromSource(0, 0).empty());
  EXPECT_FLOAT_EQ(FromSource(0, 0)[0].Image.Destination.x, 155.0f);
}

TEST_F(Options, BackReturnsToTheCallingScene) {
  g_Scene = kSceneStageSelect;
  g_StageSelect.SubState = stage_select_sub_state::kOptions;
  // From stage select, back returns to the map.
  Frame(339, 712, true);
  EXPECT_EQ(g_StageSelect.SubState, stage_select_sub_state::kMap);

  g_Scene = kScenePuzzleStage;
  g_StagePlayState.SavedSubState = kStageRunning;
  g_StagePlaySubState = kStageOptions;
  g_StagePlayState.SubStateTimer = 77;
  // From the puzzle stage, back restores the saved sub-state and sets its timer to 10, whatever
  // value it held.
  Frame(339, 712, true);
  EXPECT_EQ(g_StagePlaySubState, kStageRunning);
  EXPECT_EQ(g_StagePlayState.SubStateTimer, 10);
}

TEST_F(Options, KeyConfigurationSwitchReplacesTheOverlay) {
  g_KeyConfigOpen = 1;
  g_GlobalSaveData.BgmVolume = 50;
  // While key configuration is open, a click on music minus changes nothing, and no gears or knobs
  // are drawn.
  Frame(498, 224, true);
  EXPECT_EQ(g_GlobalSaveData.BgmVolume, 50);
  EXPECT_TRUE(FromSource(0, 844).empty()) << "no gears";
  EXPECT_TRUE(FromSource(107, 912).empty()) << "no knobs";
  g_KeyConfigOpen = 0;
}

// The window follows the mode; the mouse is mapped by the stored size, and the picture is scaled into it.
TEST_F(Options, WindowSizeModes) {
  g_EngineReady = 1;  // resizes reach the live window
  kt::SetDesktopSize(1600, 900);
  Turn();  // the title's images are marked loaded
  struct Case { const char* name; int mode; int width, height; };
  const Case kCases[] = {
      {"1 on a small desktop: unchanged", 1, 1920, 1080}, {"2", 2, 1280, 720}, {"0: nothing", 0, 1280, 720},
      {"4: nothing", 4, 1280, 720},                       {"3", 3, 960, 540},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetWindowSizeMode(c.mode);
    int width = 0, height = 0;
    kt::ScreenSize(&width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    EXPECT_EQ(g_GlobalSaveData.ScreenWidth, c.width);
    EXPECT_EQ(g_GlobalSaveData.ScreenHeight, c.height);
    // The window centre maps to the virtual centre (960, 540) at every size, because the mapping
    // uses the stored width and height.
    MouseAt(c.width / 2, c.height / 2);
    Turn();
    EXPECT_FLOAT_EQ(g_MouseVirtualX, 960.0f);
    EXPECT_FLOAT_EQ(g_MouseVirtualY, 540.0f);
    // The title background's sky at its top-left corner (virtual 20, 20), wherever the scale puts it.
    const uint32_t pixel = kt::PresentedPixel(20 * c.width / 1920, 20 * c.height / 1080);
    EXPECT_NEAR(int(pixel >> 16 & 0xFF), 0x82, 8);
    EXPECT_NEAR(int(pixel & 0xFF), 0xE6, 8);
  }
}

TEST_F(Options, MinusAndPlusOnTheWindowRowChangeTheModeWithinItsRange) {
  g_EngineReady = 1;
  kt::SetDesktopSize(1600, 900);
  g_GlobalSaveData.ScreenMode = screen_mode::k1920x1080;
  // At the first mode the minus does nothing, and the plus then steps to 1280 x 720.
  Frame(498, 544, true);
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k1920x1080);
  Frame(902, 544, true);
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k1280x720);
  EXPECT_EQ(g_GlobalSaveData.ScreenWidth, 1280);
  Frame(902, 544, true);
  // The second plus reaches 960 x 540 and the third stays there. All four clicks sound the decide,
  // whether or not they changed the mode.
  Frame(902, 544, true);
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k960x540);
  EXPECT_EQ(Played(g_SeDecide), 4);
  Frame(498, 544, true);
  Frame(498, 544, true);
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k1920x1080) << "the mode value stays 1 on a small desktop";
  EXPECT_EQ(g_GlobalSaveData.ScreenWidth, 1280) << "while the window keeps its size";
}

}  // namespace
