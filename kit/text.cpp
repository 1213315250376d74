// Code-page conversion over glibc iconv, and bounded copies of UTF-16 text.
#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kit/dx_log.h"
#include "kit/dx_text.h"

namespace {

struct CodePage {
  int number;
  const char* iconvName;
  size_t unitBytes;  // size of one code unit, and so of the terminator
};

const CodePage kCodePages[] = {
    {932, "CP932", 1},      {936, "CP936", 1},      {949, "CP949", 1},    {950, "CP950", 1},
    {1200, "UTF-16LE", 2},  {1201, "UTF-16BE", 2},  {65001, "UTF-8", 1},
};

const CodePage* FindCodePage(int number) {
  for (const CodePage& page : kCodePages)
    if (page.number == number) return &page;
  return nullptr;
}

// Length in bytes of zero-terminated text made of units of the given size, terminator excluded.
size_t TerminatedLength(const void* text, size_t unitBytes) {
  const auto* bytes = static_cast<const unsigned char*>(text);
  if (unitBytes == 1) return std::strlen(static_cast<const char*>(text));
  size_t n = 0;
  while (bytes[n] != 0 || bytes[n + 1] != 0) n += 2;
  return n;
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct ConverterCache {
  std::map<std::pair<int, int>, iconv_t> converters;
  ~ConverterCache() {
    for (auto& entry : converters)
      if (entry.second != kNoConverter) iconv_close(entry.second);
  }
};

// One converter per thread and pair of code pages: iconv descriptors must not be shared between threads.
iconv_t Converter(const CodePage& from, const CodePage& to) {
  thread_local ConverterCache cache;
  auto key = std::make_pair(from.number, to.number);
  auto it = cache.converters.find(key);
  if (it == cache.converters.end())
    it = cache.converters.emplace(key, iconv_open(to.iconvName, from.iconvName)).first;
  if (it->second != kNoConverter) iconv(it->second, nullptr, nullptr, nullptr, nullptr);
  return it->second;
}

// Converts the whole input; false when it holds a sequence the source code page does not define or the
// target cannot express.
bool ConvertAll(iconv_t cd, const char* in, size_t inBytes, std::vector<char>& out) {
  out.resize(inBytes * 4 + 16);
  char* inPtr = const_cast<char*>(in);
  size_t inLeft = inBytes;
  size_t used = 0;
  while (true) {
    char* outPtr = out.data() + used;
    size_t outLeft = out.size() - used;
    size_t r = iconv(cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (r != static_cast<size_t>(-1) && inLeft == 0) break;
    if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    out.resize(out.size() * 2);
  }
  out.resize(used);
  return true;
}

}  // namespace

int DxConvertCodePage(int srcCodePage, const void* src, int dstCodePage, void* dst, size_t dstBytes) {
  const CodePage* from = FindCodePage(srcCodePage);
  const CodePage* to = FindCodePage(dstCodePage);
  if (!from || !to || !src) return -1;
  iconv_t cd = Converter(*from, *to);
  if (cd == kNoConverter) {
    kit::LogAddUtf8("Code-page conversion " + std::to_string(srcCodePage) + " to " + std::to_string(dstCodePage) +
                 " is not available");
    return -1;
  }
  std::vector<char> converted;
  if (!ConvertAll(cd, static_cast<const char*>(src), TerminatedLength(src, from->unitBytes), converted)) return -1;
  size_t total = converted.size() + to->unitBytes;
  if (total > static_cast<size_t>(INT32_MAX)) return -1;
  if (dst) {
    if (total > dstBytes) {
      // Too small: leave an empty string where one fits, so a caller ignoring -1 reads no garbage.
      if (dstBytes >= to->unitBytes) std::memset(dst, 0, to->unitBytes);
      return -1;
    }
    std::memcpy(dst, converted.data(), converted.size());
    std::memset(static_cast<char*>(dst) + converted.size(), 0, to->unitBytes);
  }
  return static_cast<int>(total);
}

size_t DxCopyStringN(char16_t* dst, size_t capacity, const char16_t* src) {
  if (!dst || capacity == 0) return 0;
  size_t i = 0;
  for (; src && src[i] && i + 1 < capacity; ++i) dst[i] = src[i];
  dst[i] = 0;
  return i;
}
