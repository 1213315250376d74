// FIFOs in place of the files the game reads (the archive, its folder's compressed-name list, an image,
// UpdateURL.dat) are refused at once with a log line, and the game goes on as if the file were missing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/file_mount.h"
#include "engine/version_check.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"
#include "kit/process.h"
#include "support/game_folder_fixture.h"

namespace {

// Opens the writing end of the FIFO again and again while alive: code that wrongly waits on the FIFO is
// released (and then fails the checks on what it logged) rather than hanging the suite.
class FifoReleaser {
 public:
  explicit FifoReleaser(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~FifoReleaser() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run() {
    while (!stop_) {
      const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class NonRegularFiles : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    ResetFileMountState();
    DxInstallFileHooks(nullptr);
    DxSetAsyncLoad(0);
    DxSetLogFolder(folder_.WidePath().c_str());
    g_BaseDir = folder_.WidePath();
  }
  void TearDown() override {
    DxInstallFileHooks(nullptr);
    ResetFileMountState();
    DxSetLogFolder(nullptr);
    GameFolderTest::TearDown();
  }
};

TEST_F(NonRegularFiles, FifosAreRefusedAtOnce) {
  struct Case {
    const char* name;
    const char* fifo;               // made in the game folder
    std::function<bool()> refused;  // the game's read of it; true when it went on without the file
  };
  const Case kCases[] = {
      {"archive: the folder is mounted alone", "data.bin",
       [] {
         SetMountSlot(15, u"data", u"data.bin");
         MountSlot(15);
         return g_Mounts.size() == 1 && g_Mounts[0].table == nullptr;
       }},
      {"compressed-name list of a folder mount", "data/compression.dat",
       [] { return LoadCompressionList(15, nullptr).empty(); }},
      {"image through the file hooks", "img/title.png",
       [] {
         InstallFileHookTable();
         return DxLoadImageFile(u"img/title.png", 0) == -1;
       }},
      {"UpdateURL.dat: no update check", "UpdateURL.dat",
       [] {
         StartVersionCheck();
         return g_NoUpdate == 1 && g_VersionCheckThread == nullptr;
       }},
  };
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  ASSERT_EQ(DxDefaultChangeDirectory(folder_.WidePath().c_str()), 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path fifo = folder_.File(c.fifo);
    std::filesystem::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const size_t logBefore = folder_.Read("Log.txt").size();
    {
      FifoReleaser releaser(fifo);
      EXPECT_TRUE(c.refused());
    }
    const std::string log = folder_.Read("Log.txt");
    EXPECT_NE(log.find(std::string(c.fifo) + ": a FIFO, not a regular file", logBefore), std::string::npos)
        << log;
  }
  DxDefaultChangeDirectory(oldDir.c_str());
}

}  // namespace
