// Integer values of an INI file, read as the Windows profile service reads them: the file is text a user
// may edit, so every entry that cannot be read falls back to its default on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

/// Larger files are refused unread (logged once per read), and every entry takes its default.
inline constexpr size_t kMaxIniFileBytes = 64 * 1024;
/// What a value of more digits than a 32-bit int holds comes back as (negated for a '-' sign): it is
/// outside every range a caller accepts.
inline constexpr int64_t kIniOutOfRange = int64_t(1) << 32;

/// One requested entry: its key, the default for a missing key or empty value, and the result (the
/// default until a read fills it).
struct IniInteger {
  IniInteger() = default;
  IniInteger(const char* key, int64_t defaultValue) : key(key), defaultValue(defaultValue), value(defaultValue) {}

  const char* key = "";
  int64_t defaultValue = 0;
  int64_t value = 0;
  /// The value's text as the file has it, blanks trimmed; empty when the default was taken. A caller's log
  /// names this, not value, since value may be a stand-in (kIniOutOfRange) or only the leading digits.
  std::string written;
  /// False when written is more than an optional sign and decimal digits (digits followed by anything
  /// else, or no digits at all); value then holds what its leading digits give.
  bool decimal = true;
};

/// Fills each entry's value from [section] of the file at path (a game path, '\' or '/'). Section and
/// key names compare without regard to ASCII case; the first matching section and, in it, the first
/// matching key win. A value is the text after '=' with blanks trimmed: an optional sign and decimal
/// digits, read up to the first other character (no digits: 0), with the text kept and any other
/// character noted (IniInteger::written, IniInteger::decimal). Lines end in LF or CR LF; a UTF-8
/// byte-order mark is skipped; lines starting with ';' are comments. A missing file, section or key, or an
/// empty value gives the default; a too large file gives every default, with a log line. A file that is
/// there but cannot be opened or read (no permission, a symlink loop, a folder) gives every default and
/// false, with the reason in *failure, or in a log line when failure is null.
bool ReadIniIntegers(const std::u16string& path, std::string_view section, std::span<IniInteger> entries,
                     std::string* failure = nullptr);

/// The same over the file's bytes in memory (no size limit here; the file read applies it).
void ParseIniIntegers(std::string_view text, std::string_view section, std::span<IniInteger> entries);

}  // namespace kit
