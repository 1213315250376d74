// Every character the key-configuration screen and the shop draw is rasterised into the demo fonts, so no
// text of theirs shows a gap.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gameflow/cShopManager.h"
#include "gameflow/key_config_screen.h"

namespace {

std::set<char32_t> CodePointsOfUtf8(const std::string& bytes) {
  std::set<char32_t> points;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char lead = bytes[i];
    // The sequence length comes from the lead byte alone, and the mask keeps only its payload
    // bits: for é (C3 A9) the lead gives 0xC3 & 0x1F = 3, and the trailing byte makes 3 << 6 |
    // 0x29 = 0xE9.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // A sequence cut short by the end of the file keeps only the bits that were read, and the
    // outer loop then stops.
    for (int k = 1; k < length && i + k < bytes.size(); ++k) point = point << 6 | (bytes[i + k] & 0x3F);
    points.insert(point);
    i += size_t(length);
  }
  return points;
}

// UTF-16 to code points (the texts hold no surrogate pairs).
std::vector<char32_t> CodePoints(const char16_t* text) { return {text, text + std::char_traits<char16_t>::length(text)}; }

}  // namespace

TEST(MenuCharset, EveryDrawnCharacterIsInTheFonts) {
  std::ifstream file(QUILLMOOR_GOLDEN_DATA "/../../content/fonts/charset.txt", std::ios::binary);
  ASSERT_TRUE(file) << "content/fonts/charset.txt";
  const std::set<char32_t> charset = CodePointsOfUtf8({std::istreambuf_iterator<char>(file), {}});
  std::vector<const char16_t*> texts = {u"ゲームパッド", u"キーボード", u"PAD %d", u"うりきれ", u"お店を出る"};
  // Null prompts, names and lines are skipped, so only the steps and the shop ids 41..82 that have
  // text are checked.
  for (int step = 0; step < kKeyConfigSteps; ++step)
    if (KeyConfigPrompt(step)) texts.push_back(KeyConfigPrompt(step));
  for (int id = 41; id <= 82; ++id) {
    if (ShopItemName(id)) texts.push_back(ShopItemName(id));
    if (ShopLine(id)) texts.push_back(ShopLine(id));
  }
  for (const char16_t* text : texts)
    for (char32_t point : CodePoints(text)) {
      // Printable ASCII and the newline are not checked; every other code point must appear in
      // charset.txt.
      const bool printableAscii = point >= 0x20 && point < 0x7F;
      if (point == u'\n' || printableAscii) continue;
      EXPECT_TRUE(charset.count(point)) << "U+" << std::hex << uint32_t(point) << " in text drawn by the menus";
    }
}
