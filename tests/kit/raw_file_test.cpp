// Raw disk files (separators, the case-insensitive retry, folders refused), the current directory as a game
// path, and file-read handles, opened at once or on the loading threads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/testing/handles.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;
using testsupport::Wide;

std::string ReadRaw(const std::u16string& path) {
  kit::RawFile* f = DxOpenRawFile(path.c_str(), 0, 1, 0);
  if (!f) return "<none>";
  char buffer[64] = {};
  size_t n = DxReadRawFile(buffer, 1, sizeof buffer, f);
  DxCloseRawFile(f);
  return std::string(buffer, n);
}

// Img and img are two folders whose names differ only in case, and each holds a different file.
TEST(RawFile, SeparatorsAndCase) {
  TempFolder dir;
  dir.Write("Data/Img/Title.PNG", "title");
  dir.Write("Data/img/other.png", "other");
  const std::u16string base = dir.WidePath();
  struct Case {
    const char* name;
    std::u16string path;
    const char* expected;
  };
  // Backslashes count as separators. A path whose components are all in another case still finds
  // Title.PNG. The lowercase path still reaches other.png, even though Img also matches img when
  // case is ignored.
  const Case cases[] = {
      {"exact", base + u"/Data/Img/Title.PNG", "title"},
      {"backslashes", base + u"\\Data\\Img\\Title.PNG", "title"},
      {"every component in another case", base + u"/DATA/IMG/title.png", "title"},
      {"folders differing only in case pick one", base + u"/data/img/other.png", "other"},
      {"missing", base + u"/Data/Img/none.png", "<none>"},
      {"a folder is not a file", base + u"/Data/Img", "<none>"},
      {"empty path", u"", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRaw(c.path), c.expected);
  }
  EXPECT_EQ(DxOpenRawFile(nullptr, 0, 0, 0), nullptr);
}

// Only "no such file" is missing; every other failure comes back with its reason, so a save that is there
// but unreadable is not taken for a first start.
TEST(RawFile, AFailedOpenSaysWhetherTheFileIsMissingAndWhy) {
  TempFolder dir;
  dir.Write("file", "x");
  dir.Write("folder/inside", "");
  // loop is a symlink to itself, and dangling points at a name that does not exist.
  ASSERT_EQ(symlink(dir.File("loop").c_str(), dir.File("loop").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("none").c_str(), dir.File("dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* path;
    bool missing;
    const char* reason;
  };
  // Only outcomes that mean "no such file" are marked missing, and a dangling symlink is one of
  // them. A symlink loop and a path below a regular file return the system's error text. A folder
  // and a FIFO return their own reasons.
  const Case kCases[] = {
      {"missing", "none", true, "No such file or directory"},
      {"in a missing folder", "nofolder/none", true, "No such file or directory"},
      {"a dangling symlink", "dangling", true, "No such file or directory"},
      {"a symlink loop", "loop", false, "Too many levels of symbolic links"},
      {"a folder", "folder", false, "a folder, not a regular file"},
      {"a FIFO", "fifo", false, "a FIFO, not a regular file"},
      {"below a file", "file/none", false, "Not a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    kit::FileOpenFailure failure;
    EXPECT_EQ(kit::OpenRawFile(dir.WideFile(c.path), &failure), nullptr);
    EXPECT_EQ(failure.missing, c.missing);
    EXPECT_EQ(failure.reason, c.reason);
  }
  // The failure record starts with stale values, which proves that a successful open clears both
  // missing and reason.
  kit::FileOpenFailure failure{true, "stale"};
  kit::RawFile* file = kit::OpenRawFile(dir.WideFile("FILE"), &failure);  // found ignoring case
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(failure.missing);
  EXPECT_EQ(failure.reason, "");
  DxCloseRawFile(file);
}

// Each case makes a folder with the given name and changes into it. The current directory comes
// back spelled out only when a game path can write it, and otherwise as ".". Either way, appending
// "/data.bin" must reach the file inside.
TEST(CurrentDirectory, AFolderNoGamePathCanSpellIsDot) {
  struct Case {
    const char* name;
    std::string folder;
    bool spelled;  // false: "."
  };
  const Case kCases[] = {
      {"plain", "plain", true},
      {"UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC", true},
      {"backslash", "back\\slash", false},
      {"not UTF-8", "byte\xFF", false},
  };
  TempFolder dir;
  // The starting directory is saved and restored at the end, because chdir changes the directory
  // for the whole process.
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/" + c.folder;
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    ASSERT_EQ(chdir(path.c_str()), 0);
    const std::u16string here = DxDefaultGetCurrentDirectory();
    EXPECT_EQ(here == u".", !c.spelled);
    std::ofstream(path + "/data.bin") << "x";
    EXPECT_EQ(ReadRaw(here + u"/data.bin"), "x") << "the base folder reaches the files in it";
  }
  DxDefaultChangeDirectory(oldDir.c_str());
}

TEST(RawFile, BlocksSeeksAndTell) {
  TempFolder dir;
  const std::u16string path = Wide(dir.Write("f.bin", "0123456789"));
  kit::RawFile* f = DxOpenRawFile(path.c_str(), 0, 0, 0);
  ASSERT_NE(f, nullptr);
  char buffer[16];
  // The file has ten bytes. Three blocks of four ask for twelve, but only two whole blocks fit.
  EXPECT_EQ(DxReadRawFile(buffer, 4, 3, f), 2u);  // two whole blocks of four, two bytes left over
  // Origin 2 counts from the end, so 10 - 3 gives 7. Origin 3 is not a valid origin, and a
  // negative absolute position is refused. Both give -1.
  EXPECT_EQ(DxSeekRawFile(f, -3, 2), 0);
  EXPECT_EQ(DxTellRawFile(f), 7);
  EXPECT_EQ(DxSeekRawFile(f, 0, 3), -1);
  EXPECT_EQ(DxSeekRawFile(f, -1, 0), -1);
  EXPECT_EQ(DxReadRawFile(buffer, 0, 3, f), 0u);
  EXPECT_EQ(DxCloseRawFile(f), 0);
  // A null file gives 0 from close and read, and -1 from tell and seek.
  EXPECT_EQ(DxCloseRawFile(nullptr), 0);
  EXPECT_EQ(DxTellRawFile(nullptr), -1);
  EXPECT_EQ(DxSeekRawFile(nullptr, 0, 0), -1);
  EXPECT_EQ(DxReadRawFile(buffer, 1, 1, nullptr), 0u);
}

// Each test starts with the file hooks cleared and loading synchronous. The load workers are
// stopped in TearDown, before the scratch folder goes away.
class FileHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    DxInstallFileHooks(nullptr);
    DxSetAsyncLoad(0);
    path_ = Wide(dir_.Write("f.bin", "0123456789"));
  }
  void TearDown() override {
    DxSetAsyncLoad(0);
    kit::testing::StopLoadWorkers();
  }
  TempFolder dir_;
  std::u16string path_;
};

TEST_F(FileHandle, ReadSeekTellAndClose) {
  int h = DxOpenFileHandle(path_.c_str(), 0);
  ASSERT_NE(h, 0);
  // A synchronous open is complete at once: the handle is nonzero and its load state is already 0.
  EXPECT_EQ(DxGetAsyncLoadState(h), 0);
  EXPECT_EQ(DxGetFileSize(path_.c_str()), 10);
  char buffer[16] = {};
  // Seeking to the end puts the position at 10, where a read gives 0 bytes. Seeking back 3 from
  // there puts it at 7, so a 16-byte read gets only "789".
  EXPECT_EQ(DxSeekFileHandle(h, 0, 2), 0);
  EXPECT_EQ(DxTellFileHandle(h), 10);
  EXPECT_EQ(DxReadFileHandle(buffer, 4, h), 0);
  EXPECT_EQ(DxSeekFileHandle(h, -3, 1), 0);
  EXPECT_EQ(DxReadFileHandle(buffer, 16, h), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  // Four seeks are refused, and the position stays at 10: past the end (11), before the start
  // (-1), INT64_MIN relative to the current position, and origin 5.
  EXPECT_EQ(DxSeekFileHandle(h, 11, 0), -1);
  EXPECT_EQ(DxSeekFileHandle(h, -1, 0), -1);
  EXPECT_EQ(DxSeekFileHandle(h, INT64_MIN, 1), -1);
  EXPECT_EQ(DxSeekFileHandle(h, 0, 5), -1);
  EXPECT_EQ(DxTellFileHandle(h), 10);
  // The handle holds the whole file in memory: 10 bytes, equal to the file's contents.
  EXPECT_EQ(DxGetFileHandleMemorySize(h), 10);
  EXPECT_EQ(std::memcmp(DxGetFileHandleMemory(h), "0123456789", 10), 0);
  EXPECT_EQ(DxCloseFileHandle(h), 0);
  // A second close gives -1. After closing, a read gives -1 and the memory is null.
  EXPECT_EQ(DxCloseFileHandle(h), -1);
  EXPECT_EQ(DxReadFileHandle(buffer, 1, h), -1);
  EXPECT_EQ(DxGetFileHandleMemory(h), nullptr);
}

TEST_F(FileHandle, MissingFileGivesZero) {
  // A failed open gives 0, and 0 is not a handle, so a tell on it gives -1.
  EXPECT_EQ(DxOpenFileHandle((dir_.WidePath() + u"/none").c_str(), 0), 0);
  EXPECT_EQ(DxOpenFileHandle(u"", 0), 0);
  EXPECT_EQ(DxOpenFileHandle(nullptr, 0), 0);
  EXPECT_EQ(DxGetFileSize(u"/no/such/file"), -1);
  EXPECT_EQ(DxTellFileHandle(0), -1);
}

// With asynchronous loading, both opens return a handle at once. The read on the good handle waits
// for its open to finish. The bad handle's failure appears as load state -1 once the pending loads
// have run, and closing it still succeeds.
TEST_F(FileHandle, AsynchronousOpenCompletesOnThePump) {
  DxSetAsyncLoad(1);
  int good = DxOpenFileHandle(path_.c_str(), 0);
  int bad = DxOpenFileHandle((dir_.WidePath() + u"/none").c_str(), 0);
  ASSERT_NE(good, 0);
  ASSERT_NE(bad, 0);  // the failure shows in the load state
  char buffer[4] = {};
  EXPECT_EQ(DxReadFileHandle(buffer, 4, good), 4);  // waits for the open in progress
  kit::testing::FinishPendingLoads();
  EXPECT_EQ(DxGetAsyncLoadState(good), 0);
  EXPECT_EQ(DxGetAsyncLoadState(bad), -1);
  EXPECT_EQ(DxReadFileHandle(buffer, 4, bad), -1);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(DxCloseFileHandle(good), 0);
  EXPECT_EQ(DxCloseFileHandle(bad), 0);
}

// Fifty open-then-close pairs race each close against the worker's open, and every close must give
// 0.
TEST_F(FileHandle, ThreadsCloseWhileOpening) {
  DxSetAsyncLoad(1);
  for (int i = 0; i < 50; ++i) {
    int h = DxOpenFileHandle(path_.c_str(), 0);
    ASSERT_NE(h, 0);
    EXPECT_EQ(DxCloseFileHandle(h), 0);  // waits for the worker before the handle goes
  }
}

}  // namespace
