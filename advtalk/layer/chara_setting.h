// Character settings: the picture descriptions of a registered character, and the reader of its settings
// files (setting.xml, new format; old_setting.xml, old format). The bytes parser is apart from the file
// read and the image loads, so it can be driven on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "advtalk/layer/stCharaSlot.h"

struct stImageSet;

enum : int32_t { kCharaFormatOld = 0, kCharaFormatNew = 1 };

class ICharaGraphicData {
 public:
  virtual ~ICharaGraphicData() = default;
  // First face number of this picture.
  virtual int GetFaceStartNum() = 0;
  virtual int GetFaceNum() = 0;
};

// A body template and a sheet of faces (one-pixel border and gaps between cells). Images are the cache's.
struct stNewFormatCharaGraphicData : ICharaGraphicData {
  stImageSet* BodyImage = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t HeightSpace = 0;
  int32_t SideFaceNum = 1;
  int32_t CenterX = 0;
  int32_t FaceNum = 0;
  int32_t FaceStartNum = 0;
  stImageSet* FaceImage = nullptr;
  int32_t FaceX = 0;
  int32_t FaceY = 0;
  int32_t FaceWidth = 0;
  int32_t FaceHeight = 0;

  int GetFaceStartNum() override { return FaceStartNum; }
  int GetFaceNum() override { return FaceNum; }
};

// One sheet of whole-character cells, no border.
struct stOldFormatCharaGraphicData : ICharaGraphicData {
  stImageSet* Image = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t SideFaceNum = 1;
  int32_t CenterX = 0;
  int32_t FaceNum = 0;
  int32_t FaceStartNum = 0;

  int GetFaceStartNum() override { return FaceStartNum; }
  int GetFaceNum() override { return FaceNum; }
};

// Limits the reader holds settings to; values outside refuse the picture, like a missing element.
inline constexpr std::size_t kMaxCharaSettingBytes = 64 * 1024;
inline constexpr int kMaxCharaSettingDepth = 32;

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

// Reads a decimal number as the settings files write it: leading blanks skipped, not a number gives 0,
// values beyond 64 bits saturate.
int64_t ReadSettingNumber(std::string_view text);

// A registration under construction: the character, the picture names taken and the running face counter.
struct CharaSettingBuild {
  std::string folder;  // ends in a separator unless empty
  std::string file;    // the document being read, for log lines
  stCharaInfo info;
  std::unordered_set<std::string> taken;
  int64_t faceCounter = 0;
};
