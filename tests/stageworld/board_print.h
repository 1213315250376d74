// The occupancy grid as text, one row a line ('.' free, '#' taken, '2'..'9' those values, '?' any other),
// so a failing comparison of boards draws both grids.
#pragma once

#include <ostream>
#include <string>

#include "stageworld/stage_play_state.h"

struct Board {
  std::string rows;
  bool operator==(const Board&) const = default;
};

inline void PrintTo(const Board& b, std::ostream* os) { *os << "\n" << b.rows; }

inline char BoardMark(int cell) {
  if (cell == 0) return '.';
  if (cell == 1) return '#';
  return cell >= 2 && cell <= 9 ? static_cast<char>('0' + cell) : '?';
}

// The top-left columns x rows of the grid: by default the 12 x 9 board the player sees.
inline Board CurrentBoard(int columns = 12, int rows = 9) {
  Board b;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) b.rows += BoardMark(g_OccupancyGrid[c][r]);
    b.rows += '\n';
  }
  return b;
}

// The whole grid, beyond the board as far as the grid reaches.
inline Board WholeGrid() { return CurrentBoard(kGridSize, kGridSize); }

// A grid of one mark, the whole grid's size unless told.
inline Board FilledBoard(char mark, int columns = kGridSize, int rows = kGridSize) {
  Board b;
  for (int r = 0; r < rows; ++r) b.rows += std::string(columns, mark) + '\n';
  return b;
}

// The board with the cell (column, row) marked.
inline Board WithCell(Board b, int column, int row, char mark) {
  const size_t width = b.rows.find('\n') + 1;
  b.rows.at(row * width + column) = mark;
  return b;
}
