// A fixture for tests that run the real main loop headless: every subsystem and the injected input reset
// before and after, the engine torn down after, and one turn as the game runs it.
#pragma once

#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "kit/dx_system.h"
#include "kit/testing/clock.h"
#include "kit/testing/headless.h"
#include "kit/testing/input.h"
#include "shell/app_shell.h"
#include "support/game_state.h"

namespace testsupport {

class HeadlessMainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    DxShutdown();
    kit::testing::EnableHeadless();
    ResetGameState();
    kit::testing::ResetInput();
  }
  void TearDown() override {
    TearDownEngine();
    DxShutdown();
    ResetGameState();
    kit::testing::ResetInput();
    kit::testing::UseRealClock();
  }

  // One turn of the main loop: the pump, then the loop's own step.
  static void Turn() {
    ASSERT_TRUE(UpdateFrame());
    RunMainLoopTurn();
  }
};

}  // namespace testsupport
