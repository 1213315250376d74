// Colour numbers from text with 32-bit strtoul rules, the same on every platform (a 64-bit strtoul would
// wrap "0x100000000" to 0 where the 32-bit reading saturates).
#include "advtalk/draw/color_number.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

uint32_t ParseColorNumber(const char* text) {
  if (!text) return 0;
  while (IsSpace(*text)) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && DigitValue(text[2]) < 16) {
    base = 16;
    text += 2;
  } else if (text[0] == '0') {
    base = 8;
  }
  uint64_t value = 0;
  for (; DigitValue(*text) < base; ++text) {
    value = value * uint64_t(base) + uint64_t(DigitValue(*text));
    if (value > 0xFFFFFFFFu) return 0xFFFFFFFFu;  // keeps reading digits no further: the result is fixed
  }
  const auto result = uint32_t(value);
  return negative ? 0u - result : result;
}
