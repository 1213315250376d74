// The reader of img/dot.bin: a msgpack stream of the version (1), the table count (27) and 27 table
// arrays in a fixed shuffled order. Every count, value and sheet index is checked before it is kept, and
// a file that fails any check leaves every table empty.
#include "engine/dot_tables.h"

#include "engine/msgpack_view.h"

std::array<stSpriteSheetTable, kDotTableCount> g_DotTables;

namespace {

using loader::MsgpackArray;
using loader::MsgpackValue;

constexpr uint64_t kDotVersion = 1;
constexpr size_t kCellSlots = 10;

std::u16string ReadPath(const MsgpackValue& value) {
  const MsgpackArray units = value.Array("a path");
  std::u16string path(units.Size(), u'\0');
  for (uint32_t i = 0; i < units.Size(); ++i) path[i] = static_cast<char16_t>(units[i].UInt("a path unit", 0xFFFF));
  return path;
}

stSpriteCell ReadCell(const MsgpackValue& value) {
  const MsgpackArray values = value.Array("a cell");
  if (values.Size() > kCellSlots) value.Fail("a cell", "has more than ten values");
  uint16_t slots[kCellSlots] = {};
  for (uint32_t i = 0; i < values.Size(); ++i)
    slots[i] = static_cast<uint16_t>(values[i].UInt("a cell value", i == 8 ? 0xFF : 0xFFFF));
  return stSpriteCell{slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
                      static_cast<uint8_t>(slots[8]), slots[9]};
}

stSpriteSheetTable ReadTable(const MsgpackValue& value) {
  const MsgpackArray fields = value.Array("the table");
  stSpriteSheetTable table;
  if (fields.Size() > 0) table.Name = fields[0].Text("the table name");
  if (fields.Size() > 1) {
    const MsgpackArray cells = fields[1].Array("the cell list");
    for (uint32_t i = 0; i < cells.Size(); ++i) table.Cells.push_back(ReadCell(cells[i]));
  }
  if (fields.Size() > 2) {
    const MsgpackArray files = fields[2].Array("the sheet list");
    for (uint32_t i = 0; i < files.Size(); ++i) table.SheetFiles.push_back(ReadPath(files[i]));
  }
  if (fields.Size() > 3) table.WideName = ReadPath(fields[3]);
  // A cell naming a sheet the table does not list would be cut from a handle that does not exist.
  for (const stSpriteCell& cell : table.Cells)
    if (cell.Sheet >= table.SheetFiles.size()) value.Fail("a cell", "names a sheet the table does not list");
  return table;
}

void ParseInto(const uint8_t* data, size_t size, std::array<stSpriteSheetTable, kDotTableCount>& tables) {
  loader::MsgpackReader reader(data, size);
  const MsgpackValue version = reader.Next("the version");
  if (version.UInt("the version") != kDotVersion) version.Fail("the version", "is unknown");
  const MsgpackValue count = reader.Next("the table count");
  if (count.UInt("the table count") != kDotTableCount) count.Fail("the table count", "is not 27");
  for (int index : kDotTableFileOrder) tables[index] = ReadTable(reader.Next("a table"));
}

}  // namespace

bool ParseDotTables(const uint8_t* data, size_t size, std::array<stSpriteSheetTable, kDotTableCount>& tables,
                    std::string& error) {
  std::array<stSpriteSheetTable, kDotTableCount> read;
  tables = {};
  try {
    ParseInto(data, size, read);
  } catch (const std::exception& e) {  // a MsgpackError naming what is wrong, or memory running out
    error = e.what();
    return false;
  }
  tables = std::move(read);
  return true;
}

void ResetDotTables() { g_DotTables = {}; }
