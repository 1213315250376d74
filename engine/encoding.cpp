// Text encodings; see encoding.h. The UTF-8 rules follow the well-formed byte table: lead bytes C2..F4, with
// the narrower second-byte ranges after E0, ED, F0 and F4 that exclude overlongs, surrogates and values
// above U+10FFFF.
#include "engine/encoding.h"

#include <vector>

#include "kit/dx_text.h"

// Start values live in ResetEncodingState.
int g_CharsetNarrow;
int g_CharsetWide;

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Expected length of a sequence from its lead byte (0x80 and above), 0 when it cannot lead one.
int ExpectedLength(unsigned char b) {
  if (b < 0xC2 || b >= 0xF5) return 0;
  return b <= 0xDF ? 2 : b <= 0xEF ? 3 : 4;
}

bool SecondByteAllowed(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second <= 0x9F;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second <= 0x8F;
    default: return true;
  }
}

constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageUtf16 = 1200;

int CodePageOfFixedId(int id) {
  static const int kCodePages[] = {932, 936, 949, 950, 1200, 1201, 32765, 65001, 32766, 32767};
  return id >= 2 && id <= 11 ? kCodePages[id - 2] : 0;
}

}  // namespace

int Utf8SequenceLength(const char* bytes, size_t available) {
  if (!bytes || available == 0) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (p[0] == 0) return 0;
  if (p[0] < 0xC2) return 1;
  int n = ExpectedLength(p[0]);
  if (n == 0) return 0;
  if (available >= 2 && !SecondByteAllowed(p[0], p[1])) return 0;
  int count = 1;  // a zero terminator is no continuation byte, so the count stops there
  while (count < n && static_cast<size_t>(count) < available && IsContinuation(p[count])) ++count;
  return count;
}

bool Utf8ToUtf16Unit(const char* bytes, char16_t* unit, size_t available) {
  if (!bytes || !unit || available == 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (p[0] < 0x80) {
    *unit = p[0];
    return true;
  }
  int n = ExpectedLength(p[0]);
  if (n == 0 || available < static_cast<size_t>(n)) return false;
  for (int i = 1; i < n; ++i)
    if (!IsContinuation(p[i])) return false;  // stops at a zero before reading past it
  if (!SecondByteAllowed(p[0], p[1])) return false;
  uint32_t value = p[0] & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (int i = 1; i < n; ++i) value = value << 6 | (p[i] & 0x3F);
  *unit = static_cast<char16_t>(value & 0xFFFF);  // deliberate: no surrogate pair for four-byte sequences
  return true;
}

uint32_t Utf16ToCodePoint(const char16_t* units, size_t available) {
  if (!units || available == 0) return 0;
  uint32_t unit = units[0];
  if (unit < 0xD800 || unit > 0xDBFF || available < 2) return unit;
  uint32_t next = units[1];
  // A lone high surrogate must not swallow the unit after it (or the terminator) as its partner.
  if (next < 0xDC00 || next > 0xDFFF) return unit;
  return (unit - 0xD800) * 1024 + (next - 0xDC00) + 0x10000;
}

void ResetEncodingState() {
  g_CharsetNarrow = kCharsetShiftJis;
  g_CharsetWide = kCharsetUtf16Le;
}

int CharsetToCodePage(int charset) {
  // Ids 0 and 1 are looked up once through the stored ids; a stored 0 or 1 gives 0 rather than a loop.
  if (charset == 0) return CodePageOfFixedId(g_CharsetNarrow);
  if (charset == 1) return CodePageOfFixedId(g_CharsetWide);
  return CodePageOfFixedId(charset);
}

std::u16string NarrowToWide(const char* text) {
  if (!text) return {};
  const int from = CharsetToCodePage(0), to = CharsetToCodePage(1);
  int bytes = DxConvertCodePage(from, text, to, nullptr, 0);
  if (bytes <= 0) return {};
  std::vector<char16_t> units((static_cast<size_t>(bytes) + 1) / 2 + 1, 0);
  if (DxConvertCodePage(from, text, to, units.data(), (units.size() - 1) * 2) < 0) return {};
  return std::u16string(units.data());
}

std::u16string AsciiToWide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

void Utf8ToWide(const std::string& text, std::u16string& out) {
  out.clear();
  const int bytes = DxConvertCodePage(kCodePageUtf8, text.c_str(), kCodePageUtf16, nullptr, 0);
  if (bytes < 2) return;
  out.resize(static_cast<size_t>(bytes) / 2);
  if (DxConvertCodePage(kCodePageUtf8, text.c_str(), kCodePageUtf16, out.data(), out.size() * 2) < 0) {
    out.clear();
    return;
  }
  out.pop_back();  // the terminator
}

std::string WideToUtf8(const std::u16string& text) {
  const int bytes = DxConvertCodePage(kCodePageUtf16, text.c_str(), kCodePageUtf8, nullptr, 0);
  if (bytes < 1) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  if (DxConvertCodePage(kCodePageUtf16, text.c_str(), kCodePageUtf8, out.data(), out.size()) < 0) return {};
  out.pop_back();  // the terminator
  return out;
}
