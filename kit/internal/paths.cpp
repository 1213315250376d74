// UTF-16 <-> UTF-8 for paths, written out so it works the same on every thread without iconv state.
#include "kit/internal/paths.h"

namespace kit::detail {

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // A high surrogate followed by a low one joins into one code point, e.g. D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = 0x1F600; either surrogate alone becomes U+FFFD.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // Each code point is written as 1 to 4 UTF-8 bytes, chosen by the range it falls in.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned char b = p[i];
    // The lead byte gives the sequence length. Continuation bytes, C0, C1 and F5..FF give 0 and
    // are read as one U+FFFD byte.
    int len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    char32_t c = 0xFFFD;
    if (len == 1) {
      c = b;
    } else if (len > 1 && i + len <= n) {
      // 0x7F >> len keeps only the lead byte's payload bits, e.g. 0x1F for a two-byte sequence.
      c = b & (0x7F >> len);
      bool ok = true;
      for (int k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) { ok = false; break; }
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
      // Overlong forms, values past U+10FFFF and encoded surrogates are refused. With len reset to
      // 1, the bytes after the lead are decoded again on their own.
      if (!ok || c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
        len = 1;
      }
    } else {
      len = 1;
    }
    i += len;
    // Code points above 0xFFFF are written as a surrogate pair.
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string ToNativePath(const std::u16string& path) {
  std::string out = Utf16ToUtf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::optional<std::u16string> GamePathOf(const std::string& native) {
  std::u16string wide = Utf8ToUtf16(native);
  // Malformed UTF-8 or a '\' fails the round trip, since U+FFFD encodes to other bytes and '\'
  // comes back as '/'.
  if (ToNativePath(wide) != native) return std::nullopt;
  return wide;
}

}  // namespace kit::detail
