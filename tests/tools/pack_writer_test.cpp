// The packer's stored names and archive layout, read back by the game's own archive table.
#include "tools/pack/pack_writer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/CZephyArchiveFileList.h"
#include "support/temp_dir.h"

namespace {

// Names are stored upper-case, with backslashes and in Shift-JIS. A name of 72 or more bytes, or
// one with a character Shift-JIS lacks, yields an empty string.
TEST(PackEntryName, UpperCaseBackslashesShiftJis) {
  struct Case {
    const char* name;
    std::string relative;
    std::string stored;
  };
  const Case cases[] = {
      {"plain", "img/title.png", "IMG\\TITLE.PNG"},
      {"already upper", "BGM/A.OGG", "BGM\\A.OGG"},
      {"hiragana becomes Shift-JIS", "img/\xE3\x81\x82.png", "IMG\\\x82\xA0.PNG"},
      {"71 bytes fit", std::string(71, 'a'), std::string(71, 'A')},
      {"72 bytes leave no room for the terminator", std::string(72, 'a'), ""},
      {"not expressible in Shift-JIS", "\xF0\x9F\x98\x80.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pack::PackEntryName(c.relative), c.stored);
  }
}

// The offsets imply 8 bytes ahead of an 80-byte record per entry, followed by the data in item
// order. TITLE's 3 bytes start at 248 and B's at 251, since EMPTY takes none. A lookup by the
// lower-case, slash-separated name still finds the stored upper-case entry, and a 4-byte read
// returns its 3 bytes.
TEST(PackArchive, ReadsBackThroughTheArchiveTable) {
  testsupport::TempDir dir;
  const std::vector<pack::PackItem> items = {{"IMG\\TITLE.PNG", {1, 2, 3}}, {"EMPTY", {}}, {"B", {9}}};
  const std::string path = dir.WriteBytes("p.bin", pack::WritePackArchive(items));
  CZephyArchiveFileList table(testsupport::Wide(path), u"");
  ASSERT_TRUE(table.Load());
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(table.GetEntryOffset(0), 8u + 3 * 80);
  EXPECT_EQ(table.GetEntryOffset(2), 8u + 3 * 80 + 3);
  EXPECT_EQ(table.GetEntrySize(1), 0u);
  std::unique_ptr<Tarvo::File::IReadFile> title(table.OpenEntry(u"img/title.png", 0, 1, 0));
  ASSERT_NE(title, nullptr);
  uint8_t bytes[4] = {};
  EXPECT_EQ(title->Read(bytes, 4), 3u);
  EXPECT_EQ(bytes[2], 3);
}

}  // namespace
