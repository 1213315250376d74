// Process and file services: launching from an argument vector, bounded waits, the one-step file
// replacement, the writability probe and first-line reads.
#include "kit/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/dx_file.h"
#include "kit/testing/process.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// The recording program writes each argument it gets on its own line into updater.args. The
// expected text gives every argument back as passed: the space stays inside one argument, the
// shell characters stay literal, and the empty argument becomes the final empty line.
TEST(ProcessLaunch, PassesTheArgumentVectorUntouchedByAnyShell) {
  TempFolder folder;
  folder.WriteRecordingProgram("updater");
  const std::vector<std::u16string> arguments = {u"-pid", u"42", u"two words", u"$HOME;`true`|*", u""};
  const int pid = kit::LaunchProgram(folder.WideFile("updater"), arguments);
  ASSERT_GT(pid, 0);
  int status = 0;
  // Reaping the child here gives the exit status that WEXITSTATUS reads.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(folder.Read("updater.args"), "-pid\n42\ntwo words\n$HOME;`true`|*\n\n");
}

// Three programs that cannot start: a path that does not exist, a script without execute bits
// (mode 0644), and a folder. Each must give -1 instead of a process id.
TEST(ProcessLaunch, AProgramThatCannotRunIsReportedAsNotStarted) {
  TempFolder folder;
  folder.Write("not_executable", "#!/bin/sh\nexit 0\n", 0644);
  EXPECT_EQ(kit::LaunchProgram(folder.WideFile("missing"), {}), -1);
  EXPECT_EQ(kit::LaunchProgram(folder.WideFile("not_executable"), {}), -1);
  EXPECT_EQ(kit::LaunchProgram(folder.WidePath(), {}), -1);
}

TEST(ProcessWait, IsBoundedAndSeesTheEnd) {
  const int pid = kit::LaunchProgram(u"/bin/sleep", {u"30"});
  ASSERT_GT(pid, 0);
  // A 50 ms wait on a 30-second sleep must time out and give false.
  EXPECT_FALSE(kit::WaitForProcessExit(pid, 50));
  kill(pid, SIGKILL);
  // Ended but not yet reaped still counts as ended.
  EXPECT_TRUE(kit::WaitForProcessExit(pid, 5000));
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
  // After waitpid has reaped it, the id is no longer a live child, yet a wait with no time left
  // still reports it as ended.
  EXPECT_TRUE(kit::WaitForProcessExit(pid, 0));
}

// In POSIX calls such as waitpid, 0 and -1 name groups of processes, not one process. Both must
// give false at once.
TEST(ProcessWait, RefusesIdsThatAreNoProcess) {
  EXPECT_FALSE(kit::WaitForProcessExit(0, 0));
  EXPECT_FALSE(kit::WaitForProcessExit(-1, 0));
}

// The real values come from the running test binary. The overrides replace the command line and
// the executable path, and clearing them brings the real arguments back.
TEST(ProcessIdentity, CommandLineAndExecutableCanBeReplacedForTests) {
  const std::vector<std::u16string> real = kit::CommandLineArguments();
  ASSERT_FALSE(real.empty());
  EXPECT_NE(real[0].find(u"kit_threaded_tests"), std::u16string::npos);
  EXPECT_NE(kit::ExecutablePath().find(u"kit_threaded_tests"), std::u16string::npos);
  EXPECT_EQ(kit::CurrentProcessId(), static_cast<int>(getpid()));

  kit::testing::SetCommandLineArguments({u"game", u"-pid", u"7"});
  kit::testing::SetExecutablePath(u"/somewhere/game");
  EXPECT_EQ(kit::CommandLineArguments(), (std::vector<std::u16string>{u"game", u"-pid", u"7"}));
  EXPECT_EQ(kit::ExecutablePath(), u"/somewhere/game");
  // The directory comes from the overridden path with its last component dropped:
  // "/somewhere/game" gives "/somewhere".
  EXPECT_EQ(kit::GetExecutableDirectory(), u"/somewhere");
  kit::testing::ClearProcessOverrides();
  EXPECT_EQ(kit::CommandLineArguments(), real);
}

TEST(FileReplace, PutsTheNewFileInPlace) {
  TempFolder folder;
  folder.Write("updater", "old", 0751);
  folder.Write("updater.new", "new", 0600);
  ASSERT_TRUE(kit::ReplaceFile(folder.WideFile("updater.new"), folder.WideFile("updater")));
  EXPECT_EQ(folder.Read("updater"), "new");
  EXPECT_FALSE(folder.Exists("updater.new"));
  struct stat info;
  ASSERT_EQ(stat(folder.File("updater").c_str(), &info), 0);
  // The target's mode 0751 is kept even though the new file had mode 0600.
  EXPECT_EQ(info.st_mode & 0777, 0751u) << "the replaced file's permissions stay";

  // When no target exists yet, the replacement only moves the new file into place.
  folder.Write("fresh.new", "first");
  ASSERT_TRUE(kit::ReplaceFile(folder.WideFile("fresh.new"), folder.WideFile("fresh")));
  EXPECT_EQ(folder.Read("fresh"), "first");
}

// A folder that has content cannot be replaced by a file. After the failed call the new file and
// the folder's contents are both unchanged. A missing source also fails.
TEST(FileReplace, FailsWithBothFilesUnchanged) {
  TempFolder folder;
  ASSERT_TRUE(kit::CreateFolder(folder.WideFile("updater")));
  folder.Write("updater/inside", "x");
  folder.Write("updater.new", "new");
  EXPECT_FALSE(kit::ReplaceFile(folder.WideFile("updater.new"), folder.WideFile("updater")));
  EXPECT_EQ(folder.Read("updater.new"), "new");
  EXPECT_EQ(folder.Read("updater/inside"), "x");
  EXPECT_FALSE(kit::ReplaceFile(folder.WideFile("absent.new"), folder.WideFile("absent")));
}

// The probe checks that a file can be written without changing it, and creates the file if it is
// missing. It fails when the parent folder is missing or when the path is a folder.
TEST(FileProbe, CreatesAMissingFileAndFailsWhereNothingCanBeWritten) {
  TempFolder folder;
  folder.Write("Version.dat", "103\n");
  EXPECT_TRUE(kit::ProbeFileWritable(folder.WideFile("Version.dat")));
  EXPECT_EQ(folder.Read("Version.dat"), "103\n") << "probing keeps the contents";
  EXPECT_TRUE(kit::ProbeFileWritable(folder.WideFile("UpdateURL.dat")));
  EXPECT_TRUE(folder.Exists("UpdateURL.dat"));
  EXPECT_FALSE(kit::ProbeFileWritable(folder.WideFile("no_folder/Version.dat")));
  EXPECT_FALSE(kit::ProbeFileWritable(folder.WidePath()));
  // A FIFO is no file to write, with or without a reader (held here, so a waiting open could not hang).
  ASSERT_EQ(mkfifo(folder.File("fifo").c_str(), 0644), 0);
  EXPECT_FALSE(kit::ProbeFileWritable(folder.WideFile("fifo")));
  // O_NONBLOCK lets the read-only open of the FIFO return at once, even though nothing writes to
  // it.
  const int reader = open(folder.File("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_FALSE(kit::ProbeFileWritable(folder.WideFile("fifo")));
  close(reader);
}

TEST(FileFirstLine, ReadsTheLineAsATextModeReadWould) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::string> expected;
  };
  // Line ends are LF, CR LF, or a lone CR at the end of the file. Leading spaces are kept. An
  // empty first line gives "", while an empty file gives no line at all. A line is cut after 4096
  // bytes.
  const Case kCases[] = {
      {"LF", "103\nnext", "103"},
      {"CR LF", "103\r\nnext", "103"},
      {"last CR", "103\r", "103"},
      {"no line end", "103", "103"},
      {"leading space kept", " 103\n", " 103"},
      {"empty first line", "\n103\n", ""},
      {"empty file", "", std::nullopt},
      {"bytes past the limit", std::string(5000, '9'), std::string(4096, '9')},
  };
  TempFolder folder;
  // The same file is written again for each case, and SCOPED_TRACE names the case in any failure.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    folder.Write("line.txt", c.bytes);
    EXPECT_EQ(kit::ReadFirstLine(folder.WideFile("line.txt")), c.expected);
  }
  // A missing file and a folder both give nullopt, the same result as an empty file.
  EXPECT_EQ(kit::ReadFirstLine(folder.WideFile("missing.txt")), std::nullopt);
  EXPECT_EQ(kit::ReadFirstLine(folder.WidePath()), std::nullopt);
}

// Creating a folder that already exists succeeds. A nested path whose parent is missing fails, and
// so does a name already taken by a regular file.
TEST(FileFolders, CreateFolderMakesOneLevel) {
  TempFolder folder;
  EXPECT_TRUE(kit::CreateFolder(folder.WideFile("save")));
  EXPECT_TRUE(kit::CreateFolder(folder.WideFile("save")));
  EXPECT_TRUE(kit::FileExists(folder.WideFile("save")));
  EXPECT_FALSE(kit::CreateFolder(folder.WideFile("a/b")));
  folder.Write("file", "x");
  EXPECT_FALSE(kit::CreateFolder(folder.WideFile("file")));
}

}  // namespace
