// The whole-file writer: a failure at any step leaves the old file and no temporary, a stale temporary is
// replaced, and the no-replace rename never overwrites.
#include "kit/file_write.h"

#include <gtest/gtest.h>

#include "kit/testing/file_write.h"
#include "support/temp_folder.h"

namespace {

using kit::testing::WriteStep;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

TEST(WriteFileWhole, AFailureAtAnyStepLeavesTheOldFile) {
  struct Case { WriteStep step; const char* reason; };
  const Case kCases[] = {{WriteStep::Create, "cannot create"}, {WriteStep::Write, "cannot write"},
                         {WriteStep::Flush, "cannot flush"}, {WriteStep::Rename, "cannot rename"}};
  testsupport::TempFolder folder;
  folder.Write("a.dat", "old");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.reason);
    kit::testing::FailNextFileWrite(c.step);
    std::string reason;
    EXPECT_FALSE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("new"), &reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(folder.Read("a.dat"), "old");
    EXPECT_FALSE(folder.Exists("a.dat.tmp"));
  }
  EXPECT_TRUE(kit::WriteFileWhole(folder.File("a.dat"), Bytes("new")));  // the switch was used up
  EXPECT_EQ(folder.Read("a.dat"), "new");
}

TEST(WriteFileWhole, AStaleTemporaryIsReplaced) {
  testsupport::TempFolder folder;
  folder.Write("a.dat.tmp", std::string(1000, 'x'));
  EXPECT_TRUE(kit::WriteFileWhole(folder.WideFile("a.dat"), Bytes("short")));
  EXPECT_EQ(folder.Read("a.dat"), "short");
  EXPECT_FALSE(folder.Exists("a.dat.tmp"));
  std::string reason;
  EXPECT_FALSE(kit::WriteFileWhole(folder.File("missing/a.dat"), Bytes("x"), &reason));
  EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

TEST(RenameWithoutReplace, NeverOverwrites) {
  testsupport::TempFolder folder;
  folder.Write("a", "first");
  folder.Write("b", "second");
  EXPECT_FALSE(kit::RenameWithoutReplace(folder.WideFile("a"), folder.WideFile("b")));
  EXPECT_EQ(folder.Read("a"), "first");
  EXPECT_EQ(folder.Read("b"), "second");
  EXPECT_TRUE(kit::RenameWithoutReplace(folder.WideFile("a"), folder.WideFile("c")));
  EXPECT_FALSE(folder.Exists("a"));
  EXPECT_EQ(folder.Read("c"), "first");
}
