// The reader of img/dot.bin over files built byte by byte: table order, cell defaults, paths, and every
// malformed input giving false with all tables empty.
#include <gtest/gtest.h>

#include "engine/dot_tables.h"
#include "engine/file_mount.h"
#include "kit/dx_file.h"
#include "support/temp_folder.h"
#include "support/msgpack_bytes.h"

namespace {

using fixtures::MsgpackBytes;

// A well-formed file: table t is named "t<t>", has t % 3 + 1 cells and one sheet "s<t>.png"; table 23 has
// a four-value cell and a wide name.
MsgpackBytes GoodFile() {
  // The header is version 1 and a count of 27, then one table per entry of kDotTableFileOrder in
  // that order.
  MsgpackBytes m;
  m.UInt(1).UInt(27);
  for (int t : kDotTableFileOrder) {
    // Table 23 is a four-item array whose fourth item is the wide name path, and its cell 0 has
    // only four values.
    const bool wide = t == 23;
    m.Array(wide ? 4 : 3).Str("t" + std::to_string(t));
    m.Array(t % 3 + 1);
    for (int c = 0; c < t % 3 + 1; ++c) {
      if (wide && c == 0) {
        m.Array(4).UInt(0).UInt(0).UInt(64).UInt(64);
        continue;
      }
      m.Array(10);
      // Value v of cell c in table t is 1000 * t + 10 * c + v, except index 8, the sheet index,
      // which is 0 so it points at the one sheet listed.
      for (int v = 0; v < 10; ++v) m.UInt(v == 8 ? 0 : 1000 * t + 10 * c + v);
    }
    std::string sheet = "s" + std::to_string(t) + ".png";
    m.Array(1).Path(std::u16string(sheet.begin(), sheet.end()));
    if (wide) m.Path(u"imc");
  }
  return m;
}

TEST(DotTables, TablesLandAtTheIndicesOfTheFileOrder) {
  std::array<stSpriteSheetTable, kDotTableCount> tables;
  std::string error;
  MsgpackBytes file = GoodFile();
  ASSERT_TRUE(ParseDotTables(file.bytes.data(), file.bytes.size(), tables, error)) << error;
  for (int t = 0; t < kDotTableCount; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(tables[t].Name, "t" + std::to_string(t));
    ASSERT_EQ(tables[t].Cells.size(), size_t(t % 3 + 1));
    std::string sheet = "s" + std::to_string(t) + ".png";
    EXPECT_EQ(tables[t].SheetFiles, std::vector<std::u16string>{std::u16string(sheet.begin(), sheet.end())});
  }
  // Table 5, cell 1: X is v 0 (5010), FrameHeight v 7 (5017), Reserved v 9 (5019).
  const stSpriteCell& full = tables[5].Cells[1];
  EXPECT_EQ(full.X, 5010);
  EXPECT_EQ(full.FrameHeight, 5017);
  EXPECT_EQ(full.Reserved, 5019);
  // The four given values fill X, Y, Width and Height (0, 0, 64, 64); every field left out of the
  // cell reads as 0.
  const stSpriteCell& shortCell = tables[23].Cells[0];
  EXPECT_EQ(shortCell.Width, 64);
  EXPECT_EQ(shortCell.OffsetX + shortCell.FrameWidth + shortCell.Sheet + shortCell.Reserved, 0);
  EXPECT_EQ(tables[23].WideName, u"imc");
}

// The good file with one object replaced: the version, the count, or the first table (which is table 3).
MsgpackBytes Variant(int version, int count, void (*firstTable)(MsgpackBytes&)) {
  MsgpackBytes m;
  m.UInt(version).UInt(count);
  firstTable(m);
  // The rest of the good file after its first table: re-encode from the second table on.
  MsgpackBytes rest;
  bool first = true;
  for (int t : kDotTableFileOrder) {
    if (first) {
      first = false;
      continue;
    }
    // Every later table is minimal: name "t", one two-value cell, one sheet path; only the first
    // object differs between variants.
    rest.Array(3).Str("t").Array(1).Array(2).UInt(t).UInt(t).Array(1).Path(u"s.png");
  }
  m.bytes.insert(m.bytes.end(), rest.bytes.begin(), rest.bytes.end());
  return m;
}

void GoodTable(MsgpackBytes& m) { m.Array(3).Str("ok").Array(1).Array(2).UInt(1).UInt(2).Array(1).Path(u"a.png"); }

TEST(DotTables, MalformedFilesGiveFalseAndEmptyTables) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  MsgpackBytes good = GoodFile();
  // Each case breaks one rule: the version must be 1 and the count 27, cell values are unsigned
  // 16-bit with at most ten, the sheet index must be in the sheet list, paths are arrays of 16-bit
  // units and not text, and an array count far above the bytes that follow must fail.
  const Case cases[] = {
      {"empty", {}},
      {"version 2", Variant(2, 27, GoodTable).bytes},
      {"26 tables", Variant(1, 26, GoodTable).bytes},
      {"cut short", std::vector<uint8_t>(good.bytes.begin(), good.bytes.end() - 5)},
      {"sheet index past the sheet list",
       Variant(1, 27, [](MsgpackBytes& m) {
         // Nine values put 1 at index 8, the sheet index, but the list holds one sheet, so only
         // index 0 is valid.
         m.Array(3).Str("x").Array(1).Array(9).UInt(0).UInt(0).UInt(1).UInt(1).UInt(0).UInt(0).UInt(1).UInt(1).UInt(1);
         m.Array(1).Path(u"a.png");
       }).bytes},
      {"sheet index 256",
       Variant(1, 27, [](MsgpackBytes& m) {
         m.Array(3).Str("x").Array(1).Array(9).UInt(0).UInt(0).UInt(1).UInt(1).UInt(0).UInt(0).UInt(1).UInt(1).UInt(256);
         m.Array(1).Path(u"a.png");
       }).bytes},
      {"cell value above 65535",
       Variant(1, 27, [](MsgpackBytes& m) { m.Array(3).Str("x").Array(1).Array(1).UInt(65536).Array(1).Path(u"a"); }).bytes},
      {"negative cell value",
       Variant(1, 27, [](MsgpackBytes& m) { m.Array(3).Str("x").Array(1).Array(1).Int(-1).Array(1).Path(u"a"); }).bytes},
      {"eleven cell values",
       Variant(1, 27, [](MsgpackBytes& m) {
         m.Array(3).Str("x").Array(1).Array(11);
         for (int i = 0; i < 11; ++i) m.UInt(0);
         m.Array(1).Path(u"a");
       }).bytes},
      {"path unit above 0xFFFF",
       Variant(1, 27, [](MsgpackBytes& m) { m.Array(3).Str("x").Array(0).Array(1).Array(1).UInt(65536); }).bytes},
      {"path that is text",
       Variant(1, 27, [](MsgpackBytes& m) { m.Array(3).Str("x").Array(0).Array(1).Str("a.png"); }).bytes},
      {"table that is a number", Variant(1, 27, [](MsgpackBytes& m) { m.UInt(3); }).bytes},
      {"name that is a number", Variant(1, 27, [](MsgpackBytes& m) { m.Array(1).UInt(3); }).bytes},
      {"array claiming four billion cells",
       Variant(1, 27, [](MsgpackBytes& m) { m.Array(3).Str("x").Array(0xFFFFFFF0u); }).bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<stSpriteSheetTable, kDotTableCount> tables;
    // Table 0 is filled in before parsing, so the check below shows that a failure clears tables
    // and does not merely leave them as they were.
    tables[0].Name = "stale";
    std::string error;
    EXPECT_FALSE(ParseDotTables(c.bytes.data(), c.bytes.size(), tables, error));
    EXPECT_FALSE(error.empty());
    for (const stSpriteSheetTable& t : tables) EXPECT_TRUE(t.Name.empty() && t.Cells.empty() && t.SheetFiles.empty());
  }
  // The variant builder itself makes a readable file when nothing is wrong.
  std::array<stSpriteSheetTable, kDotTableCount> tables;
  std::string error;
  // Because this passes, each failure above comes from the one object that was changed.
  MsgpackBytes fine = Variant(1, 27, GoodTable);
  EXPECT_TRUE(ParseDotTables(fine.bytes.data(), fine.bytes.size(), tables, error)) << error;
}

// LoadDotTables reads img/dot.bin from the current directory with no mounts set; a failed read
// empties g_DotTables, as table 26 shows after the version-2 file.
TEST(DotTables, LoadDotTablesReadsTheGameFile) {
  testsupport::TempFolder dir;
  const std::u16string oldDir = DxDefaultGetCurrentDirectory();
  ASSERT_EQ(DxDefaultChangeDirectory(dir.WidePath().c_str()), 0);
  ResetFileMountState();
  ResetDotTables();
  EXPECT_FALSE(LoadDotTables()) << "no file";
  dir.WriteBytes("img/dot.bin", GoodFile().bytes);
  EXPECT_TRUE(LoadDotTables());
  EXPECT_EQ(g_DotTables[26].Name, "t26");
  dir.WriteBytes("img/dot.bin", Variant(2, 27, GoodTable).bytes);
  EXPECT_FALSE(LoadDotTables());
  EXPECT_TRUE(g_DotTables[26].Name.empty());
  ResetDotTables();
  DxDefaultChangeDirectory(oldDir.c_str());
}

}  // namespace
