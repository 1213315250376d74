// Fuzz target for the "LFW" glyph-table reader: any bytes, parsed without sheet loads, then every glyph
// found is queried and a short text drawn and measured through the sprite queue.
#include <cstddef>
#include <cstdint>

#include "engine/CFontSprite2D.h"
#include "engine/draw_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Tarvo::CFontSprite2D font;
  if (!font.CreateSheetTableFromMemory(u"fuzz.lfw", data, size, nullptr)) return 0;
  const char16_t text[] = {u'A', 0x3042, u'\n', 0xD83D, 0xDE00, u'\t', u' ', 0xD800, 0};
  font.DrawString(text, 0, 0, 0x8000, 0xFFFFFFFF);
  font.DrawStringProportional(text, 0, 0, 0x8000, 0xFFFFFFFF);
  int x = 0, y = 0;
  font.MeasureString(&x, &y, text, 0, 0);
  font.MeasureStringProportional(&x, &y, text, 0, 0);
  font.DrawChar(text + 3, SpriteRect{0, 0, 8, 8}, 0x8000, 0xFFFFFFFF);
  font.GetCharSize(text, &x, &y);
  ResetDrawQueueState();
  return 0;
}
