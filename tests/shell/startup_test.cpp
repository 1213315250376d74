// Start-up: the "-pid" switch, Version.dat, the screen mode from the desktop, the updater's ".new"
// replacement with the hand-over it may need, and a whole start-up in an empty game folder.
#include "engine/game_folders.h"
#include "shell/startup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/frame_pump.h"
#include "engine/image_set.h"
#include "engine/scene_frame.h"
#include "engine/version_check.h"
#include "kit/dx_log.h"
#include "kit/process.h"
#include "kit/testing/headless.h"
#include "kit/testing/process.h"
#include "records/save_data.h"
#include "support/game_folder_fixture.h"
#include "support/temp_folder.h"

namespace {

using testsupport::NoChildProcessLeft;
using testsupport::TempFolder;

class StartUpTest : public GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    kit::testing::SetCommandLineArguments({folder_.WideFile("quillmoor")});
  }
  void TearDown() override {
    GameFolderTest::TearDown();
    // Restores the desktop size that StartUpAsksTheDesktopForTheScreenMode changes and clears the
    // log folder that VersionFileFirstLineIsTheLocalVersion sets, so neither setting carries into
    // the next test.
    kit::testing::SetDesktopSize(1920, 1080);
    DxSetLogFolder(nullptr);
  }
};

TEST_F(StartUpTest, PidSwitchNamesOnlyAnotherRealProcess) {
  // This process's own id as text; the "our own id" case expects it to be rejected with 0.
  const std::u16string own = ProcessIdText();
  struct Case {
    const char* name;
    std::vector<std::u16string> arguments;
    int expected;
  };
  // An expected value of 0 means no predecessor. Only the digits that lead the value are read
  // ("12abc" gives 12). The scan stops at the first "-pid" whose value has no digits, so the later
  // "-pid 55" is never seen. Zero, negatives, this process's id and a number beyond any process id
  // all give 0, and the first argument is skipped as the program name.
  const Case kCases[] = {
      {"no switch", {u"game"}, 0},
      {"-pid last", {u"game", u"-pid"}, 0},
      {"decimal", {u"game", u"-pid", u"4321"}, 4321},
      {"leading digits", {u"game", u"-pid", u"12abc"}, 12},
      {"no digits stops the scan", {u"game", u"-pid", u"x", u"-pid", u"55"}, 0},
      {"zero", {u"game", u"-pid", u"0"}, 0},
      {"negative", {u"game", u"-pid", u"-5"}, 0},
      {"beyond any process id", {u"game", u"-pid", u"99999999999"}, 0},
      {"our own id", {u"game", u"-pid", own}, 0},
      {"after -update", {u"game", u"-update", u"-pid", u"77"}, 77},
      {"the program name is not scanned", {u"-pid", u"88"}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PredecessorPidFromArguments(c.arguments), c.expected);
  }
}

TEST_F(StartUpTest, WaitsForAPredecessorThatEnds) {
  // A short-lived child stands in as the predecessor. WaitForPredecessor must return only after it
  // has ended, and the check that follows expects the child to have exited already.
  const int pid = kit::LaunchProgram(u"/bin/sleep", {u"0.05"});
  ASSERT_GT(pid, 0);
  const std::u16string pidText = TempFolder::Wide(std::to_string(pid));
  WaitForPredecessor({u"game", u"-pid", pidText});
  EXPECT_TRUE(kit::WaitForProcessExit(pid, 0));
}

TEST_F(StartUpTest, VersionFileFirstLineIsTheLocalVersion) {
  enum Kind { kFile, kNoFile, kFolder };
  struct Case {
    const char* name;
    Kind kind;
    std::string contents;
    uint64_t expected;
    const char* reason;  // null: nothing logged
  };
  // Accepted: digits with an optional plus sign and a CR, LF or the file's end after them. A BOM,
  // UTF-16, an embedded NUL or a leading space is "not a decimal number". Each failure sets
  // version 0 and logs the reason given in the case.
  const Case kCases[] = {
      {"plain", kFile, "103\n", 103, nullptr},
      {"trailing CR", kFile, "103\r\n", 103, nullptr},
      {"no line end", kFile, "103", 103, nullptr},
      {"plus sign", kFile, "+7\n", 7, nullptr},
      {"leading space", kFile, " 103\n", 0, "the first line is not a decimal number"},
      {"trailing letters", kFile, "103a\n", 0, "the first line is not a decimal number"},
      {"UTF-8 BOM", kFile, "\xEF\xBB\xBF" "103\n", 0, "the first line is not a decimal number"},
      {"UTF-16", kFile, std::string("\xFF\xFE" "1\0" "0\0" "3\0", 8), 0, "the first line is not a decimal number"},
      {"NUL", kFile, std::string("1\0" "03\n", 5), 0, "the first line is not a decimal number"},
      {"empty first line", kFile, "\n103\n", 0, "the first line holds no number"},
      {"empty file", kFile, "", 0, "the file is empty"},
      {"beyond 64 bits", kFile, "99999999999999999999\n", 0, "the number does not fit in 64 bits"},
      {"10 KB of digits", kFile, std::string(10240, '1'), 0, "the number does not fit in 64 bits"},
      {"no file", kNoFile, "", 0, "No such file or directory"},
      {"a folder", kFolder, "", 0, "a folder, not a regular file"},
  };
  // The log goes to the temporary folder's Log.txt, so each case's message can be read back from
  // the file.
  DxSetLogFolder(folder_.WidePath().c_str());
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    g_LocalVersion = 0;
    // remove_all also clears the folder that the kFolder case leaves behind, so each case starts
    // without a Version.dat.
    std::filesystem::remove_all(folder_.File("Version.dat"));
    if (c.kind == kFile) folder_.Write("Version.dat", c.contents);
    if (c.kind == kFolder) {
      ASSERT_TRUE(kit::CreateFolder(folder_.WideFile("Version.dat")));
    }
    g_VersionFilePath = folder_.WideFile("Version.dat");
    // The log's length before the read is kept, so only the text this case appended is compared.
    const size_t logBefore = folder_.Read("Log.txt").size();
    ReadLocalVersion();
    EXPECT_EQ(g_LocalVersion, c.expected);
    const std::string logged = folder_.Read("Log.txt").substr(logBefore);
    if (c.reason) {
      EXPECT_NE(logged.find(std::string("Version.dat unreadable: ") + c.reason + " (treated as version 0)"),
                std::string::npos) << logged;
    } else {
      EXPECT_EQ(logged, "");
    }
  }
}

TEST_F(StartUpTest, ScreenModeFollowsTheDesktopWhateverTheSettingsHeld) {
  struct Case {
    int desktopWidth, desktopHeight, mode, width, height;
  };
  // A desktop at least 1920 wide and 1080 high gives mode 1 at 1920x1080. Falling short in either
  // dimension (1919x1200, 2560x1079) or an unknown 0x0 gives mode 2 at 1280x720.
  const Case kCases[] = {
      {1920, 1200, 1, 1920, 1080}, {1920, 1080, 1, 1920, 1080}, {3840, 2160, 1, 1920, 1080},
      {1680, 1050, 2, 1280, 720},  {1919, 1200, 2, 1280, 720},  {2560, 1079, 2, 1280, 720},
      {0, 0, 2, 1280, 720},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.desktopWidth) + "x" + std::to_string(c.desktopHeight));
    // Stored settings that disagree with every case: each call must overwrite them, forcing
    // windowed mode and an index of -1.
    g_GlobalSaveData.ScreenMode = screen_mode::k960x540;
    g_ScreenModeIndex = 4;
    g_Windowed = 0;
    ApplyScreenModeForDesktop(c.desktopWidth, c.desktopHeight);
    EXPECT_EQ(g_GlobalSaveData.ScreenMode, c.mode);
    EXPECT_EQ(g_WindowWidth, c.width);
    EXPECT_EQ(g_WindowHeight, c.height);
    EXPECT_EQ(g_GlobalSaveData.ScreenWidth, c.width);
    EXPECT_EQ(g_GlobalSaveData.ScreenHeight, c.height);
    EXPECT_EQ(g_Windowed, 1);
    EXPECT_EQ(g_ScreenModeIndex, -1);
  }
}

// The updater's ".new" copy and the hand-over it leads to. The program itself is a stand-in that
// records the arguments it was started with.
TEST_F(StartUpTest, UpdaterReplacementAndHandOver) {
  // kReplaceable leaves a ".new" copy beside the updater. kBlocked also turns the updater's path
  // into a folder that is not empty, so the ".new" copy cannot take its place.
  enum Waiting { kNone, kReplaceable, kBlocked };
  struct Case {
    const char* name;
    Waiting waiting;
    bool updateSwitch;
    bool selfRuns;
    bool expectEnd;
    std::string expectedArguments;  // empty: nothing started
  };
  // The copy that gets started is passed this process's id after "-pid", so the expected arguments
  // carry it.
  const std::string pid = std::to_string(getpid());
  const Case kCases[] = {
      {"nothing waiting", kNone, false, true, false, ""},
      {"new updater put in place", kReplaceable, false, true, false, ""},
      {"cannot replace: hands over to an installing copy", kBlocked, false, true, true,
       "-pid\n" + pid + "\n-update\n"},
      {"installing copy fails as well: the game starts", kBlocked, true, true, false, ""},
      {"installing copy done: restarts as a normal copy", kReplaceable, true, true, true, "-pid\n" + pid + "\n"},
      {"installing copy without work: restarts", kNone, true, true, true, "-pid\n" + pid + "\n"},
      {"the copy cannot start: the game starts", kBlocked, false, false, false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    kit::testing::SetExecutablePath(folder.WideFile("quillmoor"));
    // Without selfRuns there is no program at the executable path, so a hand-over has nothing it
    // can start.
    if (c.selfRuns) folder.WriteRecordingProgram("quillmoor");
    folder.Write("Wendle2_Updater.exe", "old");
    if (c.waiting != kNone) folder.Write("Wendle2_Updater.exe.new", "new");
    if (c.waiting == kBlocked) {
      std::remove(folder.File("Wendle2_Updater.exe").c_str());
      ASSERT_TRUE(kit::CreateFolder(folder.WideFile("Wendle2_Updater.exe")));
      folder.Write("Wendle2_Updater.exe/in_the_way", "");
    }
    std::vector<std::u16string> arguments = {folder.WideFile("quillmoor")};
    if (c.updateSwitch) arguments.push_back(u"-update");

    // A true result means a copy was started and the caller should end. A blocked updater without
    // "-update" hands over with "-update" added. With "-update" a blocked updater gives up and the
    // game starts, while a completed or empty install restarts without "-update".
    EXPECT_EQ(HandOverForUpdaterInstall(arguments), c.expectEnd);
    if (c.waiting == kReplaceable) {
      EXPECT_EQ(folder.Read("Wendle2_Updater.exe"), "new");
      EXPECT_FALSE(folder.Exists("Wendle2_Updater.exe.new"));
    }
    if (c.expectedArguments.empty()) {
      EXPECT_TRUE(NoChildProcessLeft());
    } else {
      // The recorded arguments are awaited first, and then the child is reaped so
      // NoChildProcessLeft holds for the next case.
      ASSERT_TRUE(folder.WaitFor("quillmoor.args"));
      EXPECT_EQ(folder.Read("quillmoor.args"), c.expectedArguments);
      EXPECT_GT(waitpid(-1, nullptr, 0), 0);
    }
  }
}

TEST_F(StartUpTest, StartUpAsksTheDesktopForTheScreenMode) {
  g_GlobalSaveData.ScreenMode = screen_mode::k1920x1080;
  kit::testing::SetDesktopSize(1680, 1050);
  // The desktop is asked on every start-up: a stored 1920x1080 mode drops to 1280x720 on a
  // 1680x1050 desktop, and a later 1920x1200 desktop brings it back.
  StartUpProcess();
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k1280x720);
  EXPECT_EQ(g_WindowWidth, 1280);
  EXPECT_EQ(g_WindowHeight, 720);
  kit::testing::SetDesktopSize(1920, 1200);
  StartUpProcess();
  EXPECT_EQ(g_GlobalSaveData.ScreenMode, screen_mode::k1920x1080);
  EXPECT_EQ(g_WindowWidth, 1920);
  EXPECT_EQ(g_WindowHeight, 1080);
}

TEST_F(StartUpTest, AnEmptyGameFolderStartsWithoutACheck) {
  // With neither Version.dat nor UpdateURL.dat, no check thread starts and the local version stays
  // 0. The save folder is still created.
  StartUpProcess();
  EXPECT_EQ(g_NoUpdate, 1);
  EXPECT_EQ(g_VersionCheckThread, nullptr);
  EXPECT_EQ(g_LocalVersion, 0u);
  EXPECT_EQ(g_VersionFilePath, folder_.WideFile("Version.dat"));
  EXPECT_EQ(g_SaveFolder, folder_.WideFile("save/"));
  EXPECT_TRUE(kit::FileExists(folder_.WideFile("save")));
  EXPECT_EQ(g_WindowTitle, u"Quillmoor ver1.03");
  EXPECT_EQ(g_VSyncOn, 1);
  EXPECT_EQ(g_TargetFps, 60);
  EXPECT_EQ(g_ImageSetCount, 280);
  EXPECT_EQ(g_VirtualWidth, 1920);
  EXPECT_EQ(g_VirtualHeight, 1080);
  EXPECT_EQ(g_GraphicsApi, 3);
  EXPECT_EQ(g_FpsDisplayMode, 1);
  EXPECT_EQ(g_ScreenModeIndex, -1);
  EXPECT_TRUE(NoChildProcessLeft());
}

TEST_F(StartUpTest, VersionFilesStartTheCheck) {
  folder_.Write("Version.dat", "103\r\n");
  // Nothing listens on port 9 of the loopback address: the check fails at once.
  folder_.Write("UpdateURL.dat", "http://127.0.0.1:9/version.txt\r\n");
  StartUpProcess();
  EXPECT_EQ(g_LocalVersion, 103u);
  EXPECT_EQ(g_NoUpdate, 0);
  EXPECT_EQ(g_UpdateUrl, u"http://127.0.0.1:9/version.txt");
  EXPECT_NE(g_VersionCheckThread, nullptr);
  EXPECT_NE(g_LastUpdateCheckTime, 0);
  // The check thread is stopped and its pointer cleared before the test ends.
  EXPECT_TRUE(StopVersionCheck());
  EXPECT_EQ(g_VersionCheckThread, nullptr);
}

}  // namespace
