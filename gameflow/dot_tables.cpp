// The reader of img/dot.bin: a msgpack stream of the version (1), the table count (27) and 27 table
// arrays in a fixed shuffled order. Every count, value and sheet index is checked before it is kept, and
// a file that fails any check leaves every table empty.
#include "gameflow/dot_tables.h"

#include <msgpack.hpp>


std::array<stSpriteSheetTable, kDotTableCount> g_DotTables;

namespace {

constexpr uint64_t kDotVersion = 1;
constexpr size_t kCellSlots = 10;

// Malformed data; caught at the top and turned into false.
struct DotError {
  std::string reason;
};

uint64_t PositiveInt(const msgpack::object& o, uint64_t max, const char* what) {
  if (o.type != msgpack::type::POSITIVE_INTEGER || o.via.u64 > max) throw DotError{std::string("bad ") + what};
  return o.via.u64;
}

const msgpack::object_array& ArrayOf(const msgpack::object& o, const char* what) {
  if (o.type != msgpack::type::ARRAY) throw DotError{std::string(what) + " is not an array"};
  return o.via.array;
}

std::u16string ReadPath(const msgpack::object& o) {
  const msgpack::object_array& units = ArrayOf(o, "a path");
  std::u16string path(units.size, u'\0');
  for (uint32_t i = 0; i < units.size; ++i) path[i] = static_cast<char16_t>(PositiveInt(units.ptr[i], 0xFFFF, "path unit"));
  return path;
}

stSpriteCell ReadCell(const msgpack::object& o) {
  const msgpack::object_array& values = ArrayOf(o, "a cell");
  if (values.size > kCellSlots) throw DotError{"a cell has more than ten values"};
  uint16_t slots[kCellSlots] = {};
  for (uint32_t i = 0; i < values.size; ++i)
    slots[i] = static_cast<uint16_t>(PositiveInt(values.ptr[i], i == 8 ? 0xFF : 0xFFFF, "cell value"));
  return stSpriteCell{slots[0], slots[1], slots[2], slots[3], slots[4], slots[5], slots[6], slots[7],
                      static_cast<uint8_t>(slots[8]), slots[9]};
}

stSpriteSheetTable ReadTable(const msgpack::object& o) {
  const msgpack::object_array& fields = ArrayOf(o, "a table");
  stSpriteSheetTable table;
  if (fields.size > 0) {
    const msgpack::object& name = fields.ptr[0];
    if (name.type == msgpack::type::STR) table.Name.assign(name.via.str.ptr, name.via.str.size);
    else if (name.type == msgpack::type::BIN) table.Name.assign(name.via.bin.ptr, name.via.bin.size);
    else throw DotError{"a table name is not text"};
  }
  if (fields.size > 1) {
    const msgpack::object_array& cells = ArrayOf(fields.ptr[1], "a cell list");
    for (uint32_t i = 0; i < cells.size; ++i) table.Cells.push_back(ReadCell(cells.ptr[i]));
  }
  if (fields.size > 2) {
    const msgpack::object_array& files = ArrayOf(fields.ptr[2], "a sheet list");
    for (uint32_t i = 0; i < files.size; ++i) table.SheetFiles.push_back(ReadPath(files.ptr[i]));
  }
  if (fields.size > 3) table.WideName = ReadPath(fields.ptr[3]);
  // A cell naming a sheet the table does not list would be cut from a handle that does not exist.
  for (const stSpriteCell& cell : table.Cells)
    if (cell.Sheet >= table.SheetFiles.size()) throw DotError{"a cell names a sheet the table does not list"};
  return table;
}

void ParseInto(const uint8_t* data, size_t size, std::array<stSpriteSheetTable, kDotTableCount>& tables) {
  // No container can hold more elements than the file has bytes; this keeps a hostile count from
  // allocating before the data runs out.
  const msgpack::unpack_limit limit(size, size, size, size, size, 32);
  const char* bytes = reinterpret_cast<const char*>(data);
  size_t offset = 0;
  auto next = [&] { return msgpack::unpack(bytes, size, offset, nullptr, nullptr, limit); };
  if (PositiveInt(next().get(), UINT64_MAX, "version") != kDotVersion) throw DotError{"unknown version"};
  if (PositiveInt(next().get(), UINT64_MAX, "table count") != kDotTableCount) throw DotError{"wrong table count"};
  for (int index : kDotTableFileOrder) tables[index] = ReadTable(next().get());
}

}  // namespace

bool ParseDotTables(const uint8_t* data, size_t size, std::array<stSpriteSheetTable, kDotTableCount>& tables,
                    std::string& error) {
  std::array<stSpriteSheetTable, kDotTableCount> read;
  tables = {};
  try {
    ParseInto(data, size, read);
  } catch (const DotError& e) {
    error = e.reason;
    return false;
  } catch (const std::exception& e) {  // msgpack's own errors: short data, bad bytes, type errors
    error = e.what();
    return false;
  }
  tables = std::move(read);
  return true;
}

void ResetDotTables() { g_DotTables = {}; }
