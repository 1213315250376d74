// The kit's clocks (real and manual), its log file and the PNG writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "kit/dx_log.h"
#include "kit/dx_time.h"
#include "kit/png_write.h"
#include "kit/testing/clock.h"
#include "kit/testing/headless.h"
#include "support/temp_folder.h"

namespace {

class ManualClock : public ::testing::Test {
 protected:
  void TearDown() override { kit::testing::UseRealClock(); }
};

TEST_F(ManualClock, ReadsAdvanceAndWaitsAreLogged) {
  kit::testing::UseManualClock(5'000'000, 10);
  EXPECT_EQ(DxGetTimeUs(), 5'000'000);
  EXPECT_EQ(DxGetTimeUs(), 5'000'010);
  EXPECT_EQ(DxGetTickMs(), 5000);
  DxWaitMs(16);
  DxWaitMs(0);
  DxWaitMs(-3);
  EXPECT_EQ(kit::testing::ManualClockNowUs(), 5'000'030 + 16'000);
  EXPECT_EQ(kit::testing::WaitLog(), (std::vector<int>{16, 0, -3}));
  kit::testing::AdvanceClockUs(1'000'000);
  EXPECT_EQ(kit::testing::ManualClockNowUs(), 6'016'030);

  // A spin on the clock ends because each read moves it on.
  const int64_t start = DxGetTimeUs();
  int reads = 0;
  while (DxGetTimeUs() - start < 100) ++reads;
  EXPECT_EQ(reads, 9);
}

TEST_F(ManualClock, TickIsMaskedTo31Bits) {
  kit::testing::UseManualClock((int64_t{1} << 31) * 1000 + 5000, 0);
  EXPECT_EQ(DxGetTickMs(), 5);
}

TEST(RealClock, MonotonicAndNeverZero) {
  kit::testing::UseRealClock();
  int64_t previous = DxGetTimeUs();
  EXPECT_GT(previous, 0);
  for (int i = 0; i < 1000; ++i) {
    int64_t now = DxGetTimeUs();
    ASSERT_GE(now, previous);
    previous = now;
  }
  EXPECT_GE(DxGetTickMs(), 0);
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::testing::EnableHeadless();  // log lines outside the folder go to stderr, not ./Log.txt
  }
  void TearDown() override {
    DxSetLogFolder(nullptr);
    DxSetLogEnabled(1);
  }
  testsupport::TempFolder scratch_;
  const std::filesystem::path folder_ = scratch_.Path();
};

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(TempFolder, LogWritesLinesFromManyThreads) {
  DxSetLogFolder(testsupport::Wide(folder_.string()).c_str());
  kit::LogAdd(u"first 日本");
  DxSetLogEnabled(0);
  kit::LogAddUtf8("while off");
  DxSetLogEnabled(1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) kit::LogAddUtf8("worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& thread : threads) thread.join();
  std::vector<std::string> lines = ReadLines(folder_ / "Log.txt");
  ASSERT_EQ(lines.size(), 201u);
  EXPECT_NE(lines[0].find("first 日本"), std::string::npos);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("while off"), std::string::npos);
    if (line.find("worker") != std::string::npos) {
      EXPECT_NE(line.find(" line "), std::string::npos) << line;
    }
  }
}

TEST_F(TempFolder, PngWriterWritesWholeFilesOnly) {
  const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
  const std::string path = (folder_ / "shot.png").string();
  ASSERT_TRUE(kit::WritePngFile(path, 2, 2, pixels));
  std::ifstream in(path, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  EXPECT_FALSE(kit::WritePngFile((folder_ / "missing" / "x.png").string(), 2, 2, pixels));
  EXPECT_FALSE(kit::WritePngFile(path, 0, 2, pixels));
  EXPECT_TRUE(std::filesystem::exists(path)) << "a refused write leaves the old file";
}

}  // namespace
