// dotgen: writes img/dot.bin from its readable description. The file is a msgpack stream of the version,
// the table count and the 27 tables in the order the game reads them; tables the description leaves out
// are written empty.
#include <msgpack.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/dot_tables.h"
#include "tools/dotgen/dot_description.h"

namespace {

void PackPath(msgpack::packer<msgpack::sbuffer>& pk, const std::string& utf8) {
  std::u16string units = dotgen::Utf8ToUtf16(utf8);
  pk.pack_array(static_cast<uint32_t>(units.size()));
  for (char16_t u : units) pk.pack(static_cast<uint16_t>(u));
}

void PackTable(msgpack::packer<msgpack::sbuffer>& pk, const dotgen::Table& t) {
  pk.pack_array(t.hasWideName ? 4 : 3);
  pk.pack(t.name);
  pk.pack_array(static_cast<uint32_t>(t.cells.size()));
  for (const dotgen::Cell& cell : t.cells) {
    pk.pack_array(static_cast<uint32_t>(cell.count));
    for (size_t i = 0; i < cell.count; ++i) pk.pack(cell.values[i]);
  }
  pk.pack_array(static_cast<uint32_t>(t.sheets.size()));
  for (const dotgen::Sheet& s : t.sheets) PackPath(pk, s.path);
  if (t.hasWideName) PackPath(pk, t.wideName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: dotgen <description> <dot.bin>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  std::array<dotgen::Table, dotgen::kTableCount> tables;
  std::string error;
  if (!in || !dotgen::ReadDescription(text.str(), tables, error)) {
    std::cerr << argv[1] << ": " << (error.empty() ? "cannot be read" : error) << "\n";
    return 1;
  }
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(buffer);
  pk.pack(1);
  pk.pack(dotgen::kTableCount);
  for (int index : kDotTableFileOrder) PackTable(pk, tables[index]);

  // The game's own reader must accept what we write.
  std::array<stSpriteSheetTable, kDotTableCount> check;
  if (!ParseDotTables(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(), check, error)) {
    std::cerr << "written tables do not read back: " << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  return out ? 0 : 1;
}
