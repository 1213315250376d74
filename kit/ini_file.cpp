// Integer values of INI files: a line parser over the bytes, and a capped whole-file read in front of it.
#include "kit/ini_file.h"

#include <vector>

#include "kit/dx_file.h"
#include "kit/dx_log.h"
#include "kit/internal/paths.h"

namespace kit {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An optional sign and decimal digits up to the first other character; no digits read as 0. Values past
// the 32-bit range stop accumulating (so nothing overflows) and come back as +-kIniOutOfRange. *decimal
// is false when anything but the sign and digits is there, or no digit is.
int64_t ParseInteger(std::string_view s, bool* decimal) {
  const bool negative = !s.empty() && s[0] == '-';
  const size_t digitsStart = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  const int64_t limit = negative ? (int64_t(1) << 31) : (int64_t(1) << 31) - 1;
  int64_t value = 0;
  size_t i = digitsStart;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (value != kIniOutOfRange) value = value * 10 + (s[i] - '0');
    if (value > limit) value = kIniOutOfRange;
  }
  *decimal = i == s.size() && i > digitsStart;
  return negative ? -value : value;
}

// True for a "[name]" line, with the name between the brackets trimmed.
bool SectionName(std::string_view line, std::string_view* name) {
  if (line.empty() || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = Trim(line.substr(1, close - 1));
  return true;
}

// Every entry as a missing key leaves it.
void TakeDefaults(std::span<IniInteger> entries) {
  for (IniInteger& entry : entries) {
    entry.value = entry.defaultValue;
    entry.written.clear();
    entry.decimal = true;
  }
}

}  // namespace

void ParseIniIntegers(std::string_view text, std::string_view section, std::span<IniInteger> entries) {
  TakeDefaults(entries);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<bool> found(entries.size(), false);
  enum { kBefore, kInside, kDone } state = kBefore;
  while (!text.empty() && state != kDone) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    std::string_view name;
    if (SectionName(line, &name)) {
      // Only the first section of the name counts: a later one of the same name is not read.
      if (state == kInside) state = kDone;
      else if (EqualIgnoringCase(name, section)) state = kInside;
      continue;
    }
    const size_t equals = line.find('=');
    if (state != kInside || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    for (size_t i = 0; i < entries.size(); ++i) {
      if (found[i] || !EqualIgnoringCase(key, entries[i].key)) continue;
      found[i] = true;
      if (value.empty()) continue;
      entries[i].value = ParseInteger(value, &entries[i].decimal);
      entries[i].written = value;
    }
  }
}

bool ReadIniIntegers(const std::u16string& path, std::string_view section, std::span<IniInteger> entries,
                     std::string* failure) {
  TakeDefaults(entries);
  const auto fail = [&](const std::string& reason) {
    if (failure) *failure = reason;
    else LogAddUtf8(detail::ToNativePath(path) + ": cannot be read (" + reason + "); every entry takes its default");
    return false;
  };
  FileOpenFailure openFailure;
  RawFile* file = OpenRawFile(path, &openFailure);
  if (!file) return openFailure.missing || fail(openFailure.reason);  // a missing file is no error
  std::string bytes(kMaxIniFileBytes + 1, '\0');
  const size_t size = DxReadRawFile(bytes.data(), 1, bytes.size(), file);
  const bool readFailed = RawFileReadFailed(file);
  DxCloseRawFile(file);
  if (readFailed) return fail("the read failed");
  if (size > kMaxIniFileBytes) {
    LogAddUtf8(detail::ToNativePath(path) + ": larger than 64 KiB, not read; every entry takes its default");
    return true;
  }
  bytes.resize(size);
  ParseIniIntegers(bytes, section, entries);
  return true;
}

}  // namespace kit
