// Code-page conversion and the bounded UTF-16 formatter.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/dx_text.h"

namespace {

// "日本語\テスト" in Shift-JIS: the backslash must stay a backslash (archive paths use it).
const char kSjis[] = "\x93\xfa\x96\x7b\x8c\xea\\\x83\x65\x83\x58\x83\x67";
const char16_t kWide[] = u"日本語\\テスト";

TEST(ConvertCodePage, ShiftJisAndUtf16RoundTrip) {
  // The converter's result is a byte count that includes the terminator, so for UTF-16 it equals
  // sizeof the array: 9 units, 18 bytes.
  const int wideBytes = static_cast<int>(sizeof kWide);  // 8 units and the terminator
  // A null destination with size 0 only asks for the size the conversion needs, in bytes.
  EXPECT_EQ(DxConvertCodePage(932, kSjis, 1200, nullptr, 0), wideBytes) << "size query";
  char16_t wide[16];
  ASSERT_EQ(DxConvertCodePage(932, kSjis, 1200, wide, sizeof wide), wideBytes);
  EXPECT_EQ(std::u16string(wide), kWide);

  // The reverse direction counts bytes the same way, the trailing zero byte included.
  EXPECT_EQ(DxConvertCodePage(1200, kWide, 932, nullptr, 0), static_cast<int>(sizeof kSjis));
  char narrow[32];
  ASSERT_EQ(DxConvertCodePage(1200, kWide, 932, narrow, sizeof narrow), static_cast<int>(sizeof kSjis));
  EXPECT_EQ(std::string(narrow), kSjis);
}

// Every undersized destination fails with -1 as a whole rather than returning a cut result, and no
// byte at or past the given size is touched.
TEST(ConvertCodePage, BufferBoundsAreKept) {
  const size_t need = sizeof kWide;
  // With need at 18 bytes: 17 leaves half of the terminator out, 16 holds the eight units but no
  // terminator, and 1 cannot hold even one unit.
  struct Case { const char* name; size_t bytes; int expected; } cases[] = {
      {"exact size", need, static_cast<int>(need)},
      {"one byte short", need - 1, -1},
      {"no room for the terminator", need - 2, -1},
      {"tiny", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight spare bytes of 0xAB lie past each tested size, so any write beyond c.bytes shows as a
    // changed byte.
    std::vector<uint8_t> buffer(need + 8, 0xAB);
    EXPECT_EQ(DxConvertCodePage(932, kSjis, 1200, buffer.data(), c.bytes), c.expected);
    // Only bytes from c.bytes on are checked; bytes inside the allowed size may be written even
    // when the call fails.
    for (size_t i = c.bytes; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xAB) << "byte " << i << " written";
  }
}

TEST(ConvertCodePage, OtherPagesAndFailures) {
  char16_t wide[8];
  // 4 bytes is one UTF-16 unit plus the 2-byte terminator.
  EXPECT_EQ(DxConvertCodePage(65001, "\xE3\x81\x82", 1200, wide, sizeof wide), 4);
  EXPECT_EQ(wide[0], u'あ');
  uint8_t be[8];
  // 1201 gives the same unit with its high byte first.
  EXPECT_EQ(DxConvertCodePage(65001, "\xE3\x81\x82", 1201, be, sizeof be), 4);
  EXPECT_EQ(be[0], 0x30);
  EXPECT_EQ(be[1], 0x42);
  EXPECT_EQ(DxConvertCodePage(932, "\xB1", 1200, wide, sizeof wide), 4) << "half-width katakana";
  EXPECT_EQ(wide[0], u'\uFF71');
  EXPECT_EQ(DxConvertCodePage(932, "", 1200, wide, sizeof wide), 2) << "empty text is its terminator";
  EXPECT_EQ(wide[0], 0);

  EXPECT_EQ(DxConvertCodePage(1234, "a", 1200, wide, sizeof wide), -1) << "unknown page";
  EXPECT_EQ(DxConvertCodePage(932, "a", 4321, wide, sizeof wide), -1) << "unknown page";
  // Input that ends after a lead byte fails even in a size query, so the query already checks the
  // text.
  EXPECT_EQ(DxConvertCodePage(932, "ab\x81", 1200, nullptr, 0), -1) << "lead byte at the end";
  EXPECT_EQ(DxConvertCodePage(65001, "\xC3\x28", 1200, nullptr, 0), -1) << "broken UTF-8";
  // A null source fails with -1 even though the destination is usable.
  EXPECT_EQ(DxConvertCodePage(932, nullptr, 1200, wide, sizeof wide), -1);
}

// One formatting call bound to its arguments: format gets the destination and its capacity in
// char16_t units and passes on what DxFormatString returns.
struct FormatCase {
  const char* name;
  std::function<int(char16_t*, size_t)> format;
  std::u16string expected;
};

const std::vector<FormatCase>& FormatCases() {
  // Built once and shared by both tests. Some rows are worked examples: %hd of 70000 keeps the low
  // 16 bits, 70000 - 65536 = 4464; %.0d of 0 prints nothing; a * width of -4 left-justifies in 4;
  // %.1s takes one unit; a null %s prints (null); %q and a lone trailing % are copied as they
  // stand.
  static const std::vector<FormatCase> cases = {
      {"title", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%s FPS[%d]", u"Quillmoor ver1.03", 60); },
       u"Quillmoor ver1.03 FPS[60]"},
      {"width", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"[%5d]", -42); }, u"[  -42]"},
      {"left", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"[%-5d]", 42); }, u"[42   ]"},
      {"zero pad", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%05d", -42); }, u"-0042"},
      {"plus and space", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%+d % d", 5, 5); }, u"+5  5"},
      {"precision", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%.3d|%.0d|", 7, 0); }, u"007||"},
      {"hex", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%x %#X %08X", 255u, 255u, 0xBEEFu); },
       u"ff 0XFF 0000BEEF"},
      {"unsigned", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%u", UINT_MAX); }, u"4294967295"},
      {"long long", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%lld", (long long)INT64_MIN); },
       u"-9223372036854775808"},
      {"size_t", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%zu", (size_t)123456789012); },
       u"123456789012"},
      {"short", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%hd", 70000); }, u"4464"},
      {"star width", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"[%*d][%*d]", 4, 7, -4, 7); },
       u"[   7][7   ]"},
      {"floats", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%.*f %e %g", 2, 3.14159, 12345.678, 0.0001); },
       u"3.14 1.234568e+04 0.0001"},
      {"float width", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%8.2f|%-8.1f|", -1.5, 2.25); },
       u"   -1.50|2.2     |"},
      {"char and strings", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%c%s%.1s", u'あ', u"日本", u"語x"); },
       u"あ日本語"},
      {"string width", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"[%4s][%-4s]", u"ab", u"cd"); },
       u"[  ab][cd  ]"},
      {"null string", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"%s", (const char16_t*)nullptr); },
       u"(null)"},
      {"percent and oddities", [](char16_t* d, size_t n) { return DxFormatString(d, n, u"100%% %q %"); },
       u"100% %q %"},
  };
  return cases;
}

TEST(FormatString, Conversions) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    char16_t buffer[128];
    // 128 units exceeds every expected string, so each case is checked unclipped, and the result
    // must be the length without the terminator.
    int n = c.format(buffer, 128);
    EXPECT_EQ(std::u16string(buffer), c.expected);
    EXPECT_EQ(n, static_cast<int>(c.expected.size()));
  }
}

// Every capacity from 0 to past the full length: a prefix is written, terminated, and nothing beyond.
TEST(FormatString, NeverWritesPastTheBuffer) {
  const char16_t kCanary = 0xCDCD;
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    // Capacities run two past the full length so both clipped and unclipped results are checked.
    for (size_t capacity = 0; capacity <= c.expected.size() + 2; ++capacity) {
      SCOPED_TRACE(testing::Message() << "capacity " << capacity);
      std::vector<char16_t> buffer(capacity + 4, kCanary);
      int n = c.format(buffer.data(), capacity);
      for (size_t i = capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kCanary) << "unit " << i;
      // Capacity 0 writes nothing, not even a terminator, and returns 0 rather than the length the
      // full text would need.
      if (capacity == 0) {
        EXPECT_EQ(n, 0);
        continue;
      }
      // At most capacity - 1 units are kept, one unit going to the terminator: for the 25-unit
      // title case at capacity 10, the call returns 9 and the buffer holds the first 9 units and a
      // terminator.
      const size_t kept = std::min(c.expected.size(), capacity - 1);
      EXPECT_EQ(n, static_cast<int>(kept));
      EXPECT_EQ(std::u16string(buffer.data()), c.expected.substr(0, kept));
    }
  }
}

TEST(CopyStringN, CutsAndTerminates) {
  char16_t buffer[6] = {1, 1, 1, 1, 1, 1};
  // Capacity 4 copies three units and puts the terminator at index 3; index 4 keeps its 1.
  EXPECT_EQ(DxCopyStringN(buffer, 4, u"abcdef"), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");
  EXPECT_EQ(buffer[4], 1);
  // Capacity 1 has room only for the terminator; capacity 0 returns 0 without writing.
  EXPECT_EQ(DxCopyStringN(buffer, 1, u"abc"), 0u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(DxCopyStringN(buffer, 0, u"abc"), 0u);
}

}  // namespace
