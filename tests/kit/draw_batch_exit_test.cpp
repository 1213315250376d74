// A run of quads still pending when the program ends: the texture behind it is released while the statics
// are torn down, and its run must still be sent whole rather than read from a list already destroyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/dx_system.h"
#include "kit/testing/headless.h"
#include "kit_fixture.h"

namespace {

namespace fs = std::filesystem;

int g_drawn = -1, g_other = -1;

// Releasing another texture sends the pending run first; the drawn one stays held by that run.
void ReleaseImagesAtExit() {
  DxDeleteHandle(g_other, 0);
  DxDeleteHandle(g_drawn, 0);
}

// In a fresh process: the images' release is registered before the first quad is drawn, so it runs after
// every static the drawing made is gone, and the run's own teardown comes last. The kit's log goes to a
// file the parent reads afterwards.
[[noreturn]] void DrawAndExitWithAQuadPending(const fs::path& logFolder) {
  DxSetLogFolder(logFolder.u16string().c_str());
  kit::testing::EnableHeadless();
  if (DxSetScreenMode(64, 64, 32, 60) != 0 || DxInit() != 0) std::_Exit(2);
  g_drawn = kittest::MakeSolidImage(8, 8, {255, 0, 0, 255});
  g_other = kittest::MakeSolidImage(8, 8, {0, 0, 255, 255});
  std::atexit(ReleaseImagesAtExit);
  kittest::DrawRect(g_drawn, 4, 4, 8, 8);
  std::exit(0);
}

TEST(DrawBatchExitTest, RunPendingWhenTheProgramEndsIsSentWhole) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where no earlier test drew
  const fs::path folder = fs::current_path() / "draw_batch_exit_log";
  fs::remove_all(folder);
  fs::create_directories(folder);
  EXPECT_EXIT(DrawAndExitWithAQuadPending(folder), ::testing::ExitedWithCode(0), "");
  std::ifstream in(folder / "Log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("DxInit"), std::string::npos) << "the child's log was not written";
  EXPECT_EQ(log.find("Drawing images failed"), std::string::npos) << log;
  fs::remove_all(folder);
}

}  // namespace
