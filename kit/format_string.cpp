// DxFormatString: printf over UTF-16 text with a hard bound on the output. Integers and strings are
// formatted here; floating-point numbers go through snprintf into a narrow buffer and are widened.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/dx_text.h"

namespace {

// Writes into dst[capacity] and drops whatever does not fit, keeping room for the terminator.
class BoundedOut {
 public:
  BoundedOut(char16_t* dst, size_t capacity) : dst_(dst), capacity_(capacity) {}
  void Put(char16_t c) {
    // One slot is always held back for the terminator: with capacity 4 at most three characters
    // land, at indices 0 to 2, and the rest are dropped; written_ counts only what was stored.
    if (written_ + 1 < capacity_) dst_[written_++] = c;
  }
  void Repeat(char16_t c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Terminate() {
    // Put keeps written_ at most capacity_ - 1, so this store stays in bounds; with capacity 0, as
    // for a null dst, nothing at all is written.
    if (capacity_ > 0) dst_[written_] = 0;
  }
  size_t Written() const { return written_; }

 private:
  char16_t* dst_;
  size_t capacity_;
  size_t written_ = 0;
};

enum class Length { None, Char, Short, Long, LongLong, Size, Max, Diff, LongDouble };

struct Conversion {
  bool left = false, plus = false, space = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;  // -1: none given
  Length length = Length::None;
  char16_t conversion = 0;
};

// Every digit is consumed, but once n reaches 100000000 further digits are ignored, so
// "1234567890" yields 123456789 and the result always fits in int.
int ParseNumber(const char16_t*& p) {
  long long n = 0;
  while (*p >= u'0' && *p <= u'9') {
    if (n < 100000000) n = n * 10 + (*p - u'0');  // absurd widths are capped, never overflow
    ++p;
  }
  return static_cast<int>(n);
}

// Parses flags, width, precision and length after '%'; '*' arguments are taken from args.
void ParseConversion(const char16_t*& p, va_list& args, Conversion& conv) {
  // Flags may repeat and come in any order; the loop stops at the first character that is not a
  // flag.
  for (;; ++p) {
    if (*p == u'-') conv.left = true;
    else if (*p == u'+') conv.plus = true;
    else if (*p == u' ') conv.space = true;
    else if (*p == u'0') conv.zero = true;
    else if (*p == u'#') conv.alt = true;
    else break;
  }
  if (*p == u'*') {
    ++p;
    conv.width = va_arg(args, int);
    // A negative '*' width means left-justify with its magnitude; INT32_MIN cannot be negated, so
    // it becomes width 0.
    if (conv.width < 0) {
      conv.left = true;
      conv.width = conv.width == INT32_MIN ? 0 : -conv.width;
    }
  } else {
    conv.width = ParseNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*') {
      ++p;
      int precision = va_arg(args, int);
      // A negative '*' precision counts as no precision, not as zero.
      conv.precision = precision < 0 ? -1 : precision;
    } else {
      // A '.' with no digits gives precision 0, because ParseNumber returns 0 when it reads
      // nothing.
      conv.precision = ParseNumber(p);
    }
  }
  if (*p == u'h') {
    ++p;
    conv.length = Length::Short;
    if (*p == u'h') ++p, conv.length = Length::Char;
  } else if (*p == u'l') {
    ++p;
    conv.length = Length::Long;
    if (*p == u'l') ++p, conv.length = Length::LongLong;
  } else if (*p == u'z') {
    ++p, conv.length = Length::Size;
  } else if (*p == u'j') {
    ++p, conv.length = Length::Max;
  } else if (*p == u't') {
    ++p, conv.length = Length::Diff;
  } else if (*p == u'L') {
    ++p, conv.length = Length::LongDouble;
  }
  // p is left on the conversion character, so the caller's loop increment steps past it; at the
  // end of the format this is the terminating 0.
  conv.conversion = *p;
}

unsigned long long TakeUnsigned(va_list& args, Length length) {
  switch (length) {
    // Narrow types arrive promoted and are truncated here: %hhu of 300 gives 44.
    case Length::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::Long: return va_arg(args, unsigned long);
    case Length::LongLong: return va_arg(args, unsigned long long);
    case Length::Size: return va_arg(args, size_t);
    case Length::Max: return va_arg(args, uintmax_t);
    // ptrdiff_t and size_t are read at their own width and then reinterpreted in the other
    // signedness.
    case Length::Diff: return static_cast<unsigned long long>(va_arg(args, ptrdiff_t));
    default: return va_arg(args, unsigned);
  }
}

long long TakeSigned(va_list& args, Length length) {
  switch (length) {
    // %hhd of 200 gives -56.
    case Length::Char: return static_cast<signed char>(va_arg(args, int));
    case Length::Short: return static_cast<short>(va_arg(args, int));
    case Length::Long: return va_arg(args, long);
    case Length::LongLong: return va_arg(args, long long);
    case Length::Size: return static_cast<long long>(va_arg(args, size_t));
    case Length::Max: return va_arg(args, intmax_t);
    case Length::Diff: return va_arg(args, ptrdiff_t);
    default: return va_arg(args, int);
  }
}

// Lays out sign/prefix, zero padding and digits in the field width.
void PutField(BoundedOut& out, const Conversion& conv, const char* prefix, const char* digits, int digitCount,
              int zeroPad) {
  int prefixLen = static_cast<int>(std::strlen(prefix));
  int body = prefixLen + zeroPad + digitCount;
  int pad = conv.width > body ? conv.width - body : 0;
  // Space padding goes before the sign and zero padding after it: "%05d" of -42 has prefix "-",
  // digits "42" and pad 2, so it gives "-0042".
  if (!conv.left && !conv.zero) out.Repeat(u' ', pad);
  for (int i = 0; i < prefixLen; ++i) out.Put(static_cast<char16_t>(prefix[i]));
  if (!conv.left && conv.zero) out.Repeat(u'0', pad);
  out.Repeat(u'0', zeroPad);
  for (int i = 0; i < digitCount; ++i) out.Put(static_cast<char16_t>(digits[i]));
  if (conv.left) out.Repeat(u' ', pad);
}

void PutInteger(BoundedOut& out, Conversion conv, va_list& args) {
  const char16_t c = conv.conversion;
  const bool isSigned = c == u'd' || c == u'i';
  unsigned long long magnitude;
  const char* sign = "";
  if (isSigned) {
    long long v = TakeSigned(args, conv.length);
    // Negating in unsigned arithmetic keeps LLONG_MIN from overflowing.
    magnitude = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    sign = v < 0 ? "-" : conv.plus ? "+" : conv.space ? " " : "";
  } else {
    magnitude = TakeUnsigned(args, conv.length);
  }
  const unsigned base = (c == u'x' || c == u'X') ? 16 : c == u'o' ? 8 : 10;
  const char* symbols = c == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  // A 64-bit magnitude needs at most 22 octal digits, so 32 is enough for every base used here.
  char digits[32];
  int n = 0;
  // Digits come out least significant first and are reversed just below.
  for (unsigned long long v = magnitude; v != 0; v /= base) digits[n++] = symbols[v % base];
  // With precision 0, a zero value prints no digits at all.
  if (magnitude == 0 && conv.precision != 0) digits[n++] = '0';
  for (int i = 0; i < n / 2; ++i) std::swap(digits[i], digits[n - 1 - i]);
  const char* prefix = sign;
  // '#' adds a prefix only for a nonzero hex value; octal and zero values get none.
  if (conv.alt && magnitude != 0 && base == 16) prefix = c == u'X' ? "0X" : "0x";
  // "%.5x" of 0x1f gives 3 leading zeros, making "0001f"; once a precision is given, the '0' flag
  // no longer pads.
  int zeroPad = conv.precision > n ? conv.precision - n : 0;
  if (conv.precision >= 0) conv.zero = false;
  PutField(out, conv, prefix, digits, n, zeroPad);
}

void PutFloat(BoundedOut& out, const Conversion& conv, va_list& args) {
  // A long double is narrowed to double before it is formatted.
  double value = conv.length == Length::LongDouble ? static_cast<double>(va_arg(args, long double))
                                                   : va_arg(args, double);
  // The longest format built is '%', five flags, "*.*", the conversion and the terminator, 11
  // chars in all.
  char format[16];
  int f = 0;
  format[f++] = '%';
  if (conv.left) format[f++] = '-';
  if (conv.plus) format[f++] = '+';
  if (conv.space) format[f++] = ' ';
  if (conv.zero) format[f++] = '0';
  if (conv.alt) format[f++] = '#';
  format[f++] = '*';
  format[f++] = '.';
  format[f++] = '*';
  format[f++] = static_cast<char>(conv.conversion);
  format[f] = 0;
  const int precision = conv.precision < 0 ? 6 : conv.precision;
  char small[128];
  // Width and precision go to snprintf as '*' arguments, with precision defaulting to 6.
  int n = std::snprintf(small, sizeof small, format, conv.width, precision, value);
  if (n < 0) return;
  // snprintf returns the full length even when it truncates, so a longer result is formatted again
  // into a string of exactly that size.
  if (static_cast<size_t>(n) < sizeof small) {
    for (int i = 0; i < n; ++i) out.Put(static_cast<char16_t>(small[i]));
    return;
  }
  std::string large(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(large.data(), large.size(), format, conv.width, precision, value);
  for (int i = 0; i < n; ++i) out.Put(static_cast<char16_t>(large[i]));
}

void PutString(BoundedOut& out, const Conversion& conv, const char16_t* text) {
  if (!text) text = u"(null)";
  int n = 0;
  while (text[n] && (conv.precision < 0 || n < conv.precision)) ++n;
  int pad = conv.width > n ? conv.width - n : 0;
  if (!conv.left) out.Repeat(u' ', pad);
  for (int i = 0; i < n; ++i) out.Put(text[i]);
  if (conv.left) out.Repeat(u' ', pad);
}

}  // namespace

int DxFormatString(char16_t* dst, size_t capacity, const char16_t* format, ...) {
  // With no buffer the format is still walked and arguments are consumed, but nothing is stored.
  if (!dst) capacity = 0;
  BoundedOut out(dst, capacity);
  if (!format) {
    out.Terminate();
    return 0;
  }
  va_list args;
  va_start(args, format);
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    // start keeps the '%' position so that a conversion left uninterpreted can be copied out
    // verbatim.
    const char16_t* start = p++;
    Conversion conv;
    ParseConversion(p, args, conv);
    switch (conv.conversion) {
      case u'%': out.Put(u'%'); break;
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': PutInteger(out, conv, args); break;
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': PutFloat(out, conv, args); break;
      case u'c': {
        char16_t one[2] = {static_cast<char16_t>(va_arg(args, int)), 0};
        Conversion single = conv;
        // The precision is cleared so that "%.0c" still prints its character; the width still
        // applies.
        single.precision = -1;
        PutString(out, single, one);
        break;
      }
      case u's': PutString(out, conv, va_arg(args, const char16_t*)); break;
      case 0:  // a '%' ending the format is written as it stands
        for (const char16_t* q = start; q < p; ++q) out.Put(*q);
        // Stepping back lets the loop's ++p land on the terminator and end the walk.
        --p;
        break;
      default:  // an unknown conversion is copied, not interpreted, so no argument is consumed
        for (const char16_t* q = start; q <= p; ++q) out.Put(*q);
        break;
    }
  }
  va_end(args);
  out.Terminate();
  // The count excludes the terminator and anything dropped, so it never exceeds capacity - 1.
  return static_cast<int>(out.Written());
}
