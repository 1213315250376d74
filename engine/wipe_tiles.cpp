// The wipe patterns drawn by formula: the tile zoom (12) and the cloud rows (13, 14).
#include <algorithm>

#include "engine/image_set.h"
#include "engine/image_slots.h"
#include "engine/wipe.h"
#include "engine/wipe_internal.h"

namespace wipe {
namespace {

constexpr int kTileColumns = 30;  // from each side edge: 60 columns of 32 px cover 1,920
constexpr int kTileRows = 34;     // 1,088 px, past the 1,080 of the screen
constexpr int kTileGrowFrames = 10;
constexpr int kTileTurnPerFrame = 1638;  // about a tenth of a turn
constexpr float kCloudWrap = -1280.0f;
constexpr float kCloudStop = -680.0f;  // pattern 13 holds its rows here
constexpr float kRowTop = -160.0f;

stImageSet* WipeImageSet() {
  return static_cast<size_t>(kWipeSet) < g_ImageSets.size() ? &g_ImageSets[kWipeSet] : nullptr;
}

void DrawTile(stImageSet* set, const SpriteRect& destination, int angle, float center) {
  DrawImageOfSetEx(set, kWhiteSquare, destination, kTilePriority, angle, center, center, 0xFFFFFFFF, 0);
}

void DrawCloudRow(float x, float y, int cell, float scaleX, float scaleY, uint32_t color) {
  DrawCell(kWipeSheetSet, cell, x, y, kWipePriority, 0, scaleX, scaleY, color, 0, false, 0.0f, 0.0f, 1.0f, 1.0f);
}

}  // namespace

// Column k (from each side) starts at frame k + 1 and grows and turns for nine frames; from d = 10 on its
// tiles are whole and still.
void TileZoom(int f) {
  stImageSet* set = WipeImageSet();
  for (int k = 0; k < kTileColumns; ++k) {
    const int d = f - k;
    if (d <= 0) break;  // later columns start later still
    for (int l = 0; l < kTileRows; ++l) {
      const float left = static_cast<float>(32 * k);
      const float top = static_cast<float>(32 * l);
      if (d >= kTileGrowFrames) {
        DrawTile(set, {left, top, 32, 32}, 0, 0.5f);
        DrawTile(set, {1888.0f - left, top, 32, 32}, 0, 0.5f);
        continue;
      }
      const float s = 0.1f * static_cast<float>(d);
      const float size = 32.0f * s;
      const float y = top + 16.0f - 16.0f * s;
      DrawTile(set, {left + 16.0f - 16.0f * s, y, size, size}, d * kTileTurnPerFrame, 0.0f);
      DrawTile(set, {1920.0f - (left + 16.0f) - 16.0f * s, y, size, size}, d * kTileTurnPerFrame, 0.0f);
    }
  }
}

void CloudRows(cWipeManager& w) {
  if (w.Frame == 0) {
    w.OffsetY = 720.0f;
    w.Alpha = 50;
    w.OffsetX = 0.0f;
  }
  w.OffsetX -= 14.0f;
  if (w.OffsetX <= kCloudWrap) w.OffsetX = 0.0f;
  w.OffsetY -= 17.0f;
  const bool holds = w.Pattern == 13;
  if (holds) w.OffsetY = std::max(w.OffsetY, kCloudStop);
  AddWipeAlpha(holds ? 5 : 4);
  const float rowOffsets[4] = {0.0f, 300.0f, 160.0f, 460.0f};
  for (int row = 0; row < 4; ++row) w.RowY[row] = std::max(w.OffsetY + rowOffsets[row], kRowTop);
  const uint32_t color = WithAlpha(w.Alpha, holds ? 0x000000 : 0x404040);
  for (int row = 0; row < 4; ++row) {
    // The first two rows are cloud strips, the other two dark bands.
    const int cell = row < 2 ? 1 : 0;
    const float scaleX = row < 2 ? 4.0f : 1280.0f;
    const float scaleY = row < 2 ? 4.0f : 950.0f;
    DrawCloudRow(w.OffsetX, w.RowY[row], cell, scaleX, scaleY, color);
    DrawCloudRow(w.OffsetX + 1280.0f, w.RowY[row], cell, scaleX, scaleY, color);
  }
}

}  // namespace wipe
