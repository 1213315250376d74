// The character settings reader: a character's settings files (setting.xml, new format; old_setting.xml, old
// format) read whole and parsed into picture descriptions. It loads no image and registers nothing; the talk
// layer turns the descriptions into its pictures. The bytes parser is apart from the file read, so it can be
// driven on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum : int32_t { kCharaFormatOld = 0, kCharaFormatNew = 1 };

// Limits the reader holds settings to; values outside refuse the picture, like a missing element.
inline constexpr std::size_t kMaxCharaSettingBytes = 64 * 1024;
inline constexpr int kMaxCharaSettingDepth = 32;
// A first face number, written or counted on from the pictures before, stays within +-this.
inline constexpr int64_t kMaxCharaFaceStart = 1000000;

// One picture element as read. When `problem` is set the reading of the document stops at this picture
// (unless its name is already taken, which skips it first).
struct CharaPicture {
  std::optional<std::string> name;
  std::string ext;
  std::string problem;  // empty: every value present and in range
  std::optional<int32_t> faceStart;
  int32_t width = 0, height = 0, centerX = 0, sideFaceNum = 1, faceNum = 0;
  int32_t faceX = 0, faceY = 0, faceWidth = 0, faceHeight = 0, heightSpace = 0;
};

// A parsed settings document. When `refused` is set (malformed, too large, nested too deep) the whole
// registration ends with nothing registered; `error` says why.
struct CharaSettingDocument {
  bool refused = false;
  std::string error;
  std::vector<CharaPicture> pictures;
};

// Reads a settings document of one format from its bytes (no terminator needed).
CharaSettingDocument ParseCharaSetting(std::string_view bytes, int32_t format);

// The settings file at path (UTF-8) read whole and parsed. Nothing when it cannot be opened (either file of a
// character may be absent); a refused document when it is too large or cannot be read in full. The bytes
// read from the file go to *bytesRead when given.
std::optional<CharaSettingDocument> ReadCharaSettingFile(const std::string& path, int32_t format,
                                                         size_t* bytesRead = nullptr);

// Reads a decimal number as the settings files write it: leading blanks skipped, not a number gives 0,
// values beyond 64 bits saturate.
int64_t ReadSettingNumber(std::string_view text);

// "<what> is <value>, outside <low>..<high>": how a value out of its range is reported.
std::string SettingOutOfRange(const char* what, int64_t value, int64_t low, int64_t high);
