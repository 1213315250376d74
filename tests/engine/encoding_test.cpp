// UTF-8 sequence lengths and units, UTF-16 code points, character-set ids and narrow-to-wide conversion.
#include "engine/encoding.h"

#include <gtest/gtest.h>

namespace {

// One row per byte sequence: the length Utf8SequenceLength returns, whether Utf8ToUtf16Unit
// succeeds, and the unit it must produce when it does.
struct Utf8Case {
  const char* name;
  const char* bytes;
  int length;
  bool decodes;
  char16_t unit;
};

// The overlong, surrogate and above-U+10FFFF forms report length 0, and so does F5. A stray
// continuation byte, a C1 lead or a lead followed by ASCII reports 1. Cut-short sequences report
// the bytes present before the break. Code points above U+FFFF yield only their low 16 bits, so
// U+10FFFF gives 0xFFFF.
const Utf8Case kUtf8Cases[] = {
    {"terminator", "", 0, true, 0},
    {"ascii", "A", 1, true, u'A'},
    {"hiragana a", "\xE3\x81\x82", 3, true, 0x3042},
    {"overlong E0 80 80", "\xE0\x80\x80", 0, false, 0},
    {"surrogate ED A0 80", "\xED\xA0\x80", 0, false, 0},
    {"C3 then ascii", "\xC3\x41", 1, false, 0},
    {"emoji keeps its low 16 bits", "\xF0\x9F\x98\x80", 4, true, 0xF600},
    {"lone continuation 80", "\x80", 1, false, 0},
    {"C1 is no lead byte", "\xC1\x81", 1, false, 0},
    {"smallest two-byte C2 80", "\xC2\x80", 2, true, 0x80},
    {"largest BMP EF BF BF", "\xEF\xBF\xBF", 3, true, 0xFFFF},
    {"largest code point F4 8F BF BF", "\xF4\x8F\xBF\xBF", 4, true, 0xFFFF},
    {"above U+10FFFF F4 90", "\xF4\x90\x80\x80", 0, false, 0},
    {"F5 never leads", "\xF5\x80\x80\x80", 0, false, 0},
    {"cut short before the terminator", "\xE3\x81", 2, false, 0},
    {"cut short by ascii", "\xF0\x9F\x41", 2, false, 0},
};

TEST(Utf8, LengthsAndUnits) {
  for (const Utf8Case& c : kUtf8Cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8SequenceLength(c.bytes), c.length);
    // No successful case decodes to this value, so a passing case must have written the unit.
    char16_t unit = 0x1234;
    EXPECT_EQ(Utf8ToUtf16Unit(c.bytes, &unit), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(unit, c.unit);
    }
  }
}

TEST(Utf8, BoundedBufferIsNeverReadPastItsEnd) {
  const char bytes[] = {'\xE3', '\x81', '\x82'};
  char16_t unit = 0;
  // With a bound of 2 the third byte is never looked at, so the sequence counts as cut short, just
  // as it does before a terminator.
  EXPECT_EQ(Utf8SequenceLength(bytes, 2), 2);
  EXPECT_FALSE(Utf8ToUtf16Unit(bytes, &unit, 2));
  EXPECT_EQ(Utf8SequenceLength(bytes, 0), 0);
  EXPECT_TRUE(Utf8ToUtf16Unit(bytes, &unit, 3));
  EXPECT_EQ(unit, 0x3042);
}

TEST(Utf16, CodePoints) {
  struct Case {
    const char* name;
    std::u16string units;
    uint32_t codePoint;
  };
  // A lone surrogate, high or low, is returned as its own value rather than combined with its
  // neighbour.
  const Case cases[] = {
      {"plain unit", u"\u3042", 0x3042},
      {"surrogate pair", std::u16string{0xD83D, 0xDE00}, 0x1F600},
      {"highest pair", std::u16string{0xDBFF, 0xDFFF}, 0x10FFFF},
      {"lone high before ascii", std::u16string{0xD83D, u'A'}, 0xD83D},
      {"lone high at the end", std::u16string{0xD83D}, 0xD83D},
      {"lone low", std::u16string{0xDE00, 0xDE00}, 0xDE00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToCodePoint(c.units.c_str()), c.codePoint);
  }
  const char16_t pair[] = {0xD83D, 0xDE00};
  EXPECT_EQ(Utf16ToCodePoint(pair, 1), 0xD83Du);  // the low half lies past the end it was given
}

TEST(Charset, CodePages) {
  ResetEncodingState();
  const int expected[] = {932, 1200, 932, 936, 949, 950, 1200, 1201, 32765, 65001, 32766, 32767, 0};
  // Ids 0 to 12 are checked against the table, and 12 and -1 both give 0.
  for (int id = 0; id <= 12; ++id) EXPECT_EQ(CharsetToCodePage(id), expected[id]) << "id " << id;
  EXPECT_EQ(CharsetToCodePage(-1), 0);
  // Id 0 follows the stored narrow id: with 9 stored, it resolves as id 9 does.
  g_CharsetNarrow = 9;
  EXPECT_EQ(CharsetToCodePage(0), 65001);
  g_CharsetNarrow = 0;  // a stored id that names itself resolves to nothing instead of recursing
  EXPECT_EQ(CharsetToCodePage(0), 0);
  ResetEncodingState();
}

TEST(NarrowToWide, ShiftJisAndUtf8) {
  ResetEncodingState();
  // With the default narrow charset these two bytes become U+3042. An empty string and a null
  // pointer both give an empty result.
  EXPECT_EQ(NarrowToWide("\x82\xA0"), u"\u3042");
  EXPECT_EQ(NarrowToWide("abc"), u"abc");
  EXPECT_EQ(NarrowToWide(""), u"");
  EXPECT_EQ(NarrowToWide(nullptr), u"");
  g_CharsetNarrow = 9;
  // Once 9 is stored, the same call decodes UTF-8 bytes.
  EXPECT_EQ(NarrowToWide("\xE3\x81\x82z"), u"\u3042z");
  ResetEncodingState();
}

TEST(Utf8ToWide, ConvertsOrLeavesNothing) {
  struct Case { const char* name; std::string utf8; std::u16string wide; };
  const Case kCases[] = {
      {"ascii", "talk/bg", u"talk/bg"},
      {"kana and a pair", "\xE3\x81\x82\xF0\x9F\x98\x80", u"\u3042\U0001F600"},
      {"empty", "", u""},
      {"not UTF-8", "a\xFFz", u""},
      {"cut-short sequence", "a\xE3\x81", u""},
  };
  // The string starts non-empty and is reused across cases. Each case checks that Utf8ToWide
  // replaces the old contents, and that a failure leaves nothing, not even a converted prefix such
  // as the leading 'a'.
  std::u16string out = u"left from the last call";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Utf8ToWide(c.utf8, out);
    EXPECT_EQ(out, c.wide);
  }
}

}  // namespace
