// The whole-file read: the size cap, a file shorter than it claims, and a path through the file system.
#include "engine/whole_file.h"

#include <gtest/gtest.h>

#include "engine/file_mount.h"
#include "kit/dx_file.h"
#include "support/temp_folder.h"

namespace {

using loader::ReadWholeFile;
using loader::WholeFile;

// A memory file that claims more bytes than it holds, as a file cut while it is read does.
class LyingFile : public Tarvo::File::MemoryReadFile {
 public:
  using MemoryReadFile::MemoryReadFile;
  int64_t GetSize() override { return MemoryReadFile::GetSize() + extra; }
  int64_t extra = 0;
};

TEST(WholeFile, CapAndShortFilesAreRefusedWithAReason) {
  const uint8_t data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    const char* name;
    int64_t cap;
    int64_t claimedExtra;
    const char* failure;
  };
  const Case cases[] = {
      {"at the cap", 10, 0, nullptr},
      {"a file over the cap", 9, 0, "size unknown or above the cap"},
      {"a size of -1", 10, -11, "size unknown or above the cap"},
      {"shorter than its size", 100, 5, "shorter than its size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LyingFile file(data, sizeof data);
    file.extra = c.claimedExtra;
    file.Seek(4, 0);  // read from the start wherever the file stands
    const WholeFile whole = ReadWholeFile(&file, c.cap);
    EXPECT_STREQ(whole.failure, c.failure);
    EXPECT_EQ(whole.bytes.size(), c.failure ? 0u : sizeof data);
  }
  EXPECT_STREQ(ReadWholeFile(static_cast<Tarvo::File::IReadFile*>(nullptr), 10).failure, "cannot be opened");
}

TEST(WholeFile, ReadsAPathThroughOpenReadFile) {
  testsupport::TempFolder dir;
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  ASSERT_EQ(DxDefaultChangeDirectory(dir.WidePath().c_str()), 0);
  ResetFileMountState();
  dir.Write("data/a.bin", "abc");
  EXPECT_EQ(ReadWholeFile(u"data/a.bin", 3).bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));
  EXPECT_STREQ(ReadWholeFile(u"data/none.bin", 3).failure, "cannot be opened");
  EXPECT_STREQ(ReadWholeFile(u"", 3).failure, "cannot be opened") << "an empty path names no file";
  EXPECT_STREQ(ReadWholeFile(static_cast<const char16_t*>(nullptr), 3).failure, "cannot be opened");
  DxDefaultChangeDirectory(oldDir.c_str());
}

}  // namespace
