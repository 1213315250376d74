// The whole-file writer: a failure at any step leaves the old file and no temporary, a stale temporary is
// replaced, whatever else sits at the temporary's name is removed rather than written through, and the
// no-replace rename never overwrites.
#include "kit/file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "kit/testing/file_write.h"
#include "support/temp_folder.h"

namespace {

using kit::testing::WriteStep;

// Copies each char of the text into a byte; an empty string gives an empty vector.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(WriteFileWhole, AFailureAtAnyStepLeavesTheOldFile) {
  struct Case { WriteStep step; const char* reason; };
  const Case kCases[] = {{WriteStep::Create, "cannot create"}, {WriteStep::Write, "cannot write"},
                         {WriteStep::Flush, "cannot flush"}, {WriteStep::Rename, "cannot rename"}};
  // One folder serves every case, because each failing case must leave "old" in place for the next
  // case to start from.
  testsupport::TempFolder folder;
  folder.Write("a.dat", "old");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reason);
    kit::testing::FailNextFileWrite(c.step);
    std::string reason;
    EXPECT_FALSE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("new"), &reason));
    // The reason must contain the failed step's phrase, for example "cannot flush"; the message
    // prints the whole reason when it doesn't.
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(folder.Read("a.dat"), "old");
    EXPECT_FALSE(folder.Exists("a.dat.tmp"));
  }
  EXPECT_TRUE(kit::WriteFileWhole(folder.File("a.dat"), Bytes("new")));  // the switch was used up
  EXPECT_EQ(folder.Read("a.dat"), "new");
}

TEST(WriteFileWhole, AStaleTemporaryIsReplaced) {
  testsupport::TempFolder folder;
  // The stale temporary is 1000 bytes and the new content is 5. A temporary reused without
  // truncation would leave 995 trailing x bytes, which the read of "short" would catch.
  folder.Write("a.dat.tmp", std::string(1000, 'x'));
  EXPECT_TRUE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("short")));
  EXPECT_EQ(folder.Read("a.dat"), "short");
  EXPECT_FALSE(folder.Exists("a.dat.tmp"));
  std::string reason;
  // With no parent folder the write fails, and its reason carries the system's text for a missing
  // path.
  EXPECT_FALSE(kit::WriteFileWhole(folder.File("missing/a.dat"), Bytes("x"), &reason));
  EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

// A FIFO at the temporary's name used to block the write for ever; a symlink there made the write fill
// the file it points to. Both are removed and the temporary is created afresh.
TEST(WriteFileWhole, NothingAtTheTemporarysNameIsWrittenThrough) {
  testsupport::TempFolder folder;
  // The victim sits in a folder of its own, so a write followed through a link shows up there and
  // not beside a.dat.
  testsupport::TempFolder outside;
  const std::string victim = outside.Write("victim.txt", "must stay");
  struct Case {
    const char* name;
    // This is a plain function pointer, so only captureless lambdas fit. An ASSERT inside one
    // returns from the lambda only, though the failure is still recorded.
    void (*make)(const std::string& temp, const std::string& victim);
  };
  const Case kCases[] = {
      {"a FIFO", [](const std::string& temp, const std::string&) { ASSERT_EQ(mkfifo(temp.c_str(), 0644), 0); }},
      {"a symlink to a file elsewhere",
       [](const std::string& temp, const std::string& target) { ASSERT_EQ(symlink(target.c_str(), temp.c_str()), 0); }},
      {"a dangling symlink",
       [](const std::string& temp, const std::string& target) {
         ASSERT_EQ(symlink((target + ".none").c_str(), temp.c_str()), 0);
       }},
      {"a symlink loop", [](const std::string& temp, const std::string&) { ASSERT_EQ(symlink(temp.c_str(), temp.c_str()), 0); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case restores "old", because the case before it succeeded and left "new".
    folder.Write("a.dat", "old");
    c.make(folder.File("a.dat.tmp"), victim);
    std::string reason;
    EXPECT_TRUE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("new"), &reason)) << reason;
    EXPECT_EQ(folder.Read("a.dat"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(folder.File("a.dat")));
    // symlink_status doesn't follow links, so a dangling link or a loop left at the temporary's
    // name still counts as existing here.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(folder.File("a.dat.tmp"))));
    EXPECT_EQ(outside.Read("victim.txt"), "must stay");
    EXPECT_FALSE(outside.Exists("victim.txt.none"));
  }
}

TEST(WriteFileWhole, AFolderAtTheTemporarysNameFailsWithItsReason) {
  testsupport::TempFolder folder;
  folder.Write("a.dat", "old");
  // Writing a file inside makes a.dat.tmp a folder. It isn't removed, and its contents must
  // survive the failed write.
  folder.Write("a.dat.tmp/inside", "kept");
  std::string reason;
  EXPECT_FALSE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("new"), &reason));
  EXPECT_NE(reason.find("cannot create the temporary file: Is a directory"), std::string::npos) << reason;
  EXPECT_EQ(folder.Read("a.dat"), "old");
  EXPECT_EQ(folder.Read("a.dat.tmp/inside"), "kept");
}

TEST(RenameWithoutReplace, NeverOverwrites) {
  testsupport::TempFolder folder;
  folder.Write("a", "first");
  folder.Write("b", "second");
  // The destination b exists, so the rename is refused and both files keep their contents.
  EXPECT_FALSE(kit::RenameWithoutReplace(folder.WideFile("a"), folder.WideFile("b")));
  EXPECT_EQ(folder.Read("a"), "first");
  EXPECT_EQ(folder.Read("b"), "second");
  EXPECT_TRUE(kit::RenameWithoutReplace(folder.WideFile("a"), folder.WideFile("c")));
  EXPECT_FALSE(folder.Exists("a"));
  EXPECT_EQ(folder.Read("c"), "first");
}
