// The sprite-sheet tables of img/dot.bin: 27 sheets, each a list of cells cut from its sheet images.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One cell: a rectangle on a sheet image and its place inside the untrimmed frame.
struct stSpriteCell {
  uint16_t X = 0;
  uint16_t Y = 0;
  uint16_t Width = 0;
  uint16_t Height = 0;
  uint16_t OffsetX = 0;  // of the rectangle inside the frame
  uint16_t OffsetY = 0;
  uint16_t FrameWidth = 0;
  uint16_t FrameHeight = 0;
  uint8_t Sheet = 0;  // index into SheetFiles
  uint16_t Reserved = 0;  // kept from the file, not used by drawing
};

struct stSpriteSheetTable {
  std::string Name;
  std::vector<stSpriteCell> Cells;
  std::vector<std::u16string> SheetFiles;
  std::u16string WideName;
};

inline constexpr int kDotTableCount = 27;
// The file stores its tables in this order of table index.
inline constexpr std::array<int, kDotTableCount> kDotTableFileOrder = {
    3, 15, 4, 10, 1, 13, 18, 5, 19, 25, 17, 11, 9, 20, 26, 23, 12, 7, 21, 22, 6, 14, 2, 24, 16, 0, 8};

extern std::array<stSpriteSheetTable, kDotTableCount> g_DotTables;

// Reads img/dot.bin into g_DotTables. False, with every table empty, for a missing, short or malformed
// file; the reason goes to the log.
bool LoadDotTables();
// The reader itself, over bytes in memory. On false, tables are all empty and error says why.
bool ParseDotTables(const uint8_t* data, size_t size, std::array<stSpriteSheetTable, kDotTableCount>& tables,
                    std::string& error);
void ResetDotTables();
