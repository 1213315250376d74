// The whole main loop, headless, driven by injected input: the pump reads the devices and the loop's
// sampling sees a press on the very frame it is injected.
#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "engine/input.h"
#include "gameflow/key_map.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"
#include "records/save_data.h"
#include "shell/app_shell.h"
#include "support/main_loop_fixture.h"

namespace {

namespace kt = kit::testing;

// A scene number the switch has no case for: the turn pumps and samples and draws nothing.
constexpr int kSceneWithoutCase = 4;

using InputMainLoop = testsupport::HeadlessMainLoop;

TEST_F(InputMainLoop, InjectedPressIsSeenOnItsFrame) {
  ASSERT_TRUE(InitEngine());
  SetUpGame();
  g_MainLoopRunning = 1;
  g_Scene = kSceneWithoutCase;
  Turn();
  EXPECT_EQ(g_ButtonWords[0], 0u);
  EXPECT_EQ(g_MouseHoldFrames[0], 0);

  kt::SetKeyDown(0x2C, true);  // Z: decide
  kt::SetMousePosition(g_GlobalSaveData.ScreenWidth / 2, g_GlobalSaveData.ScreenHeight / 2);
  kt::SetMouseButtons(1);
  Turn();
  EXPECT_TRUE(g_ButtonEdges[0].Pressed & kButtonDecide);
  EXPECT_EQ(g_ButtonHoldFrames[kButtonIndexDecide], 0);
  EXPECT_EQ(g_MouseHoldFrames[0], 1);
  EXPECT_FLOAT_EQ(g_MouseVirtualX, 960.0f);
  EXPECT_FLOAT_EQ(g_MouseVirtualY, 540.0f);

  Turn();
  EXPECT_EQ(g_ButtonHoldFrames[kButtonIndexDecide], 1);
  EXPECT_EQ(g_MouseHoldFrames[0], 2);

  kt::SetKeyDown(0x2C, false);
  kt::SetMouseButtons(0);
  Turn();
  EXPECT_TRUE(g_ButtonEdges[0].Released & kButtonDecide);
  EXPECT_EQ(g_ButtonHoldFrames[kButtonIndexDecide], 0);
  EXPECT_EQ(g_MouseHoldFrames[0], 0);
}

TEST_F(InputMainLoop, PadPluggedInBeforeStartMovesPlayerOne) {
  int pad = kt::ConnectPad();
  ASSERT_TRUE(InitEngine());
  SetUpGame();
  g_MainLoopRunning = 1;
  g_Scene = kSceneWithoutCase;
  ASSERT_EQ(g_PadCount, 1);
  ASSERT_EQ(static_cast<int8_t>(g_PlayerPadNo[0]), 0);
  kt::SetPadAxes(pad, -1000, 0);
  Turn();
  EXPECT_EQ(g_ButtonWords[0], kButtonLeft);
  kt::SetPadAxes(pad, 0, 0);
  kt::SetPadHat(pad, 0);
  Turn();
  EXPECT_EQ(g_ButtonWords[0], kButtonUp);
}

}  // namespace
