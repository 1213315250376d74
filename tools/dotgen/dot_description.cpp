// Parser of the dot.bin description; see dot_description.h.
#include "tools/dotgen/dot_description.h"

#include <sstream>

namespace dotgen {
namespace {

// Reads words to the end of the line, or up to a word starting with '#', which begins a comment.
// std::stoul must use the whole word, so "12px" fails, and values above 65535 fail. Exceptions
// from stoul on words such as "x" are turned into false.
bool ReadNumbers(std::istringstream& in, std::vector<uint32_t>& out) {
  std::string word;
  while (in >> word) {
    if (word[0] == '#') break;
    size_t used = 0;
    unsigned long v = 0;
    try {
      v = std::stoul(word, &used);
    } catch (...) {
      return false;
    }
    if (used != word.size() || v > 0xFFFF) return false;
    out.push_back(static_cast<uint32_t>(v));
  }
  return true;
}

// Four numbers describe an untrimmed cell: count becomes 8, the offsets stay 0 and the frame size
// copies the rectangle's. With fewer than nine numbers the sheet index is 0. The rectangle must
// fit its sheet: on a 256-wide sheet, x 250 with w 8 ends at 258 and fails. Values are at most
// 65535, so the sums cannot overflow.
bool AddCell(std::istringstream& in, Table& table, std::string& error) {
  std::vector<uint32_t> v;
  if (!ReadNumbers(in, v) || (v.size() != 4 && v.size() < 8) || v.size() > 10) {
    error = "a cell needs 4, 8, 9 or 10 numbers of at most 65535";
    return false;
  }
  Cell cell;
  cell.count = v.size() == 4 ? 8 : v.size();
  for (size_t i = 0; i < v.size(); ++i) cell.values[i] = v[i];
  if (v.size() == 4) {  // untrimmed: the frame is the rectangle itself
    cell.values[6] = v[2];
    cell.values[7] = v[3];
  }
  const uint32_t sheet = cell.values[8];
  if (sheet >= table.sheets.size()) {
    error = "a cell names a sheet not listed before it";
    return false;
  }
  const Sheet& s = table.sheets[sheet];
  if (cell.values[0] + cell.values[2] > uint32_t(s.width) || cell.values[1] + cell.values[3] > uint32_t(s.height)) {
    error = "a cell lies outside its sheet";
    return false;
  }
  table.cells.push_back(cell);
  return true;
}

}  // namespace

// The lead byte gives the number of continuation bytes, and the mask keeps its payload bits. Code
// points at or above 0x10000 become surrogate pairs: U+1F600 minus 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00. A sequence cut off by the end of the text uses the bytes that remain.
std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    i += 1 + extra;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

// Lines are counted from 1 for messages, and AddCell's message gets the same line prefix. Blank
// lines and '#' lines are skipped. "table" selects where later lines go; an index outside 0..26,
// or one already used, fails, so a table cannot be reopened. "wide" keeps the rest of the line
// after leading spaces, including any spaces or '#'. Tables never named keep described false.
bool ReadDescription(const std::string& text, std::array<Table, kTableCount>& tables, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  Table* current = nullptr;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::string directive;
    if (!(in >> directive) || directive[0] == '#') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (directive == "table") {
      int index = -1;
      std::string name;
      if (!(in >> index >> name) || index < 0 || index >= kTableCount || tables[index].described) {
        error = where + "table needs a new index 0..26 and a name";
        return false;
      }
      current = &tables[index];
      current->described = true;
      current->name = name;
    } else if (!current) {
      error = where + "'" + directive + "' before any table";
      return false;
    } else if (directive == "sheet") {
      Sheet s;
      if (!(in >> s.path >> s.width >> s.height) || s.width <= 0 || s.height <= 0) {
        error = where + "sheet needs a path, a width and a height";
        return false;
      }
      current->sheets.push_back(s);
    } else if (directive == "cell") {
      if (!AddCell(in, *current, error)) {
        error = where + error;
        return false;
      }
    } else if (directive == "wide") {
      std::getline(in >> std::ws, current->wideName);
      current->hasWideName = true;
    } else {
      error = where + "unknown directive '" + directive + "'";
      return false;
    }
  }
  return true;
}

}  // namespace dotgen
