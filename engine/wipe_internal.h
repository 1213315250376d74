// What the wipe's pattern files share: source squares, priority and colour words.
#pragma once

#include <cstdint>

#include "engine/argb.h"
#include "engine/draw_queue.h"

class cWipeManager;

namespace wipe {

inline constexpr uint16_t kWipePriority = 0x7FFF;
inline constexpr uint16_t kTilePriority = 0x7FFE;
inline constexpr SpriteRect kDarkSquare{0, 0, 50, 50};
inline constexpr SpriteRect kWhiteSquare{401, 301, 19, 19};
inline constexpr SpriteRect kFullScreen{0, 0, 1920, 1080};

// White at the alpha's low eight bits.
constexpr uint32_t Untinted(int alpha) { return WithAlpha(alpha, 0xFFFFFF); }

// Pattern 12 at frame f.
void TileZoom(int f);
// Patterns 13 and 14, one step: moves the rows, raises the alpha and draws them.
void CloudRows(cWipeManager& w);

}  // namespace wipe
