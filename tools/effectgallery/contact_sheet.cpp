// A contact-sheet page of the effect gallery; see contact_sheet.h.
#include "tools/effectgallery/contact_sheet.h"

#include <algorithm>

#include "kit/png_write.h"

namespace gallery {

namespace {

// Each cell is a tile with its caption strip beneath it, so row r starts at y = r * 326.
constexpr int kCellHeight = kTileHeight + kCaptionHeight;

uint32_t At(const Screen& screen, int x, int y) {
  // Pixels outside the screen read as opaque black, so a window or scaled block running past the
  // screen's edge is padded with black.
  if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFF000000u;
  return screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)];
}

}  // namespace

// A row count under 1 still gives a one-row sheet; the width is always 8 * 400 = 3,200 pixels.
ContactSheet::ContactSheet(int rows)
    : width_(kTilesPerRow * kTileWidth), height_(std::max(rows, 1) * kCellHeight),
      rgba_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {
  // Only the alpha bytes are set, so any pixel no tile covers saves as opaque black.
  for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

void ContactSheet::Put(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // rgba_ is in RGBA byte order: the word's red goes to byte 0, and its alpha is replaced by 255.
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = uint8_t(argb >> 16);
  p[1] = uint8_t(argb >> 8);
  p[2] = uint8_t(argb);
  p[3] = 255;
}

void ContactSheet::PutWindow(int row, int column, const Screen& screen, int left, int top) {
  const int x0 = column * kTileWidth, y0 = row * kCellHeight;
  for (int y = 0; y < kTileHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x) Put(x0 + x, y0 + y, At(screen, left + x, top + y));
  // A thin frame between tiles.
  for (int x = 0; x < kTileWidth; ++x) Put(x0 + x, y0, 0xFF303030u);
  // The frame covers only the tile's top row and left column; the tile to the right and the row
  // below supply the other edges.
  for (int y = 0; y < kTileHeight; ++y) Put(x0, y0 + y, 0xFF303030u);
}

void ContactSheet::PutScaledScreen(int row, int column, const Screen& screen) {
  if (screen.width <= 0 || screen.height <= 0) return;
  const int x0 = column * kTileWidth, y0 = row * kCellHeight;
  // The height that keeps the screen's aspect at 400 wide, by integer division; if it exceeds 300,
  // only the top 300 rows are drawn.
  const int h = kTileWidth * screen.height / screen.width;  // 225 for 1920 x 1080
  for (int y = 0; y < std::min(h, kTileHeight); ++y) {
    for (int x = 0; x < kTileWidth; ++x) {
      // Each tile pixel averages the source block it covers, at least one pixel wide; for 1,920
      // wide, x = 0 takes columns 0 to 3 and x = 1 takes columns 4 to 8.
      const int sx0 = x * screen.width / kTileWidth, sx1 = std::max(sx0 + 1, (x + 1) * screen.width / kTileWidth);
      // Rows work the same way: with h = 225 and 1,080 rows, y = 0 averages rows 0 to 3.
      const int sy0 = y * screen.height / h, sy1 = std::max(sy0 + 1, (y + 1) * screen.height / h);
      uint32_t sum[3] = {0, 0, 0}, n = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++n) {
          const uint32_t c = At(screen, sx, sy);
          sum[0] += (c >> 16) & 0xFF;
          sum[1] += (c >> 8) & 0xFF;
          sum[2] += c & 0xFF;
        }
      // n is at least 1, because sx1 > sx0 and sy1 > sy0.
      Put(x0 + x, y0 + y, 0xFF000000u | (sum[0] / n) << 16 | (sum[1] / n) << 8 | (sum[2] / n));
    }
  }
  // Drawn one row below the scaled image, marking where the screen ends inside the tile.
  for (int x = 0; x < kTileWidth; ++x) Put(x0 + x, y0 + h, 0xFF606060u);  // the screen's bottom edge
}

void ContactSheet::PutCaption(int row, int column, const Screen& screen, int top) {
  const int x0 = column * kTileWidth, y0 = row * kCellHeight + kTileHeight;
  for (int y = 0; y < kCaptionHeight; ++y)
    for (int x = 0; x < kTileWidth; ++x) Put(x0 + x, y0 + y, At(screen, x, top + y));
}

bool ContactSheet::Save(const std::string& path) const { return kit::WritePngFile(path, width_, height_, rgba_.data()); }

}  // namespace gallery
