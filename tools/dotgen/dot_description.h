// The readable description of img/dot.bin (content/dot/dot.txt), shared by the table writer and the
// image generator that draws the sheets. One directive per line; '#' starts a comment:
//   table <index 0..26> <name>          starts a table
//   sheet <path> <width> <height>       a sheet image of the current table (its size is for drawing only)
//   cell <x> <y> <w> <h> [<offset x> <offset y> <frame w> <frame h> [<sheet> [<kept>]]]
//                                       a cell; a missing frame means the untrimmed frame is the rectangle
//   wide <text>                         the table's wide name
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dotgen {

struct Sheet {
  std::string path;
  int width = 0;
  int height = 0;
};

struct Cell {
  std::array<uint32_t, 10> values{};  // the ten values in file order
  size_t count = 0;                   // how many the description gave (written as given)
};

struct Table {
  bool described = false;
  std::string name;
  std::vector<Cell> cells;
  std::vector<Sheet> sheets;
  std::string wideName;
  bool hasWideName = false;
};

inline constexpr int kTableCount = 27;

// False with a message naming the line on any error (unknown directive, bad number, cell naming a sheet
// not yet listed, rectangle outside its sheet).
bool ReadDescription(const std::string& text, std::array<Table, kTableCount>& tables, std::string& error);
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace dotgen
