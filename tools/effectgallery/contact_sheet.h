// A contact-sheet page: tiles of 400 x 300 pixels cut from the 1,920 x 1,080 back buffer (a window 1:1, or
// the whole screen scaled down), each with a caption strip under it, written out as one PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gallery {

inline constexpr int kTileWidth = 400;
inline constexpr int kTileHeight = 300;
inline constexpr int kCaptionHeight = 26;
inline constexpr int kTilesPerRow = 8;

// Pixels of the back buffer as the kit reads them: 0xAARRGGBB, rows top-down.
struct Screen {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

class ContactSheet {
 public:
  explicit ContactSheet(int rows);
  // Copies the 400 x 300 window whose top-left corner is (left, top) into tile (row, column).
  void PutWindow(int row, int column, const Screen& screen, int left, int top);
  // Scales the whole screen down into the tile (area average), keeping its aspect.
  void PutScaledScreen(int row, int column, const Screen& screen);
  // Copies the caption strip (the screen's 400 x 26 pixels at the left edge from `top` down) under tile
  // (row, column).
  void PutCaption(int row, int column, const Screen& screen, int top);
  bool Save(const std::string& path) const;

 private:
  void Put(int x, int y, uint32_t argb);
  int width_, height_;
  std::vector<uint8_t> rgba_;
};

}  // namespace gallery
