// Hover texts: what a side-panel button, a piece or a board object says while the mouse rests on it, written
// in font slot 1 on a dark box that holds it, both kept on the 1920 x 1080 screen.
#pragma once

#include <cstdint>

inline constexpr uint32_t kHoverTextColor = 0xC8FFFFFFu;

// Queues `text` with its first line's top-left at (x, y), at `priority` in kHoverTextColor, on a box just
// behind it that holds every line with a margin. Where the box would leave the screen, box and text move back
// by the overflow; otherwise the text stays at (x, y). The box is cut from the puzzle stage's panel sheet
// (image set 33), which the scene that shows hover texts loads. An empty font slot 1, or a text with nothing
// to show, draws nothing.
void DrawHoverText(const char16_t* text, int x, int y, uint16_t priority);
