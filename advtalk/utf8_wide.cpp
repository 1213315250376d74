/*
 * Converts UTF-8 to UTF-16 with two kit calls: the first gets the size in bytes, the second fills
 * a buffer of that size.
 */
#include "advtalk/utf8_wide.h"

#include "kit/dx_text.h"

namespace {
constexpr int kCodePageUtf8 = 65001;
constexpr int kCodePageUtf16 = 1200;
}  // namespace

void Utf8ToWide(const std::string& text, std::u16string& out) {
  out.clear();
  const int bytes = DxConvertCodePage(kCodePageUtf8, text.c_str(), kCodePageUtf16, nullptr, 0);
  // A negative size, or one too small for the terminator, leaves out empty.
  if (bytes < 2) return;
  out.resize(static_cast<size_t>(bytes) / 2);
  if (DxConvertCodePage(kCodePageUtf8, text.c_str(), kCodePageUtf16, out.data(), out.size() * 2) < 0) {
    out.clear();
    return;
  }
  out.pop_back();  // the terminator
}
