// libFuzzer target: the img/dot.bin reader over arbitrary bytes. Every cell it accepts names a listed sheet.
#include <cstddef>
#include <cstdint>

#include "engine/dot_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::array<stSpriteSheetTable, kDotTableCount> tables;
  std::string error;
  if (!ParseDotTables(data, size, tables, error)) return 0;
  for (const stSpriteSheetTable& t : tables)
    for (const stSpriteCell& c : t.Cells)
      if (c.Sheet >= t.SheetFiles.size()) __builtin_trap();
  return 0;
}
