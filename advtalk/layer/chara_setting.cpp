// The character settings reader: settings files read whole (bounded), checked for nesting, parsed with
// rapidxml and turned into picture descriptions, whose images are then loaded through the image cache.
#include "advtalk/layer/chara_setting.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "advtalk/draw/ADV_allocator.h"
#include "advtalk/layer/BasicADVLayer.h"
#include "engine/encoding.h"
#include "engine/whole_file.h"
#include "kit/dx_log.h"

namespace {

using XmlNode = rapidxml::xml_node<char>;

// Index just past the first `end` at or after i; the size when there is none.
size_t SkipPast(std::string_view s, size_t i, std::string_view end) {
  const size_t at = s.find(end, i);
  return at == std::string_view::npos ? s.size() : at + end.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A doctype: to its '>' outside brackets.
size_t SkipDoctype(std::string_view s, size_t i) {
  int brackets = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == '[') ++brackets;
    if (s[i] == ']') --brackets;
    if (s[i] == '>' && brackets <= 0) return i + 1;
  }
  return s.size();
}

// A start tag from just after its '<': to its '>', quoted values skipped. selfClosing: it ended in "/>".
size_t SkipStartTag(std::string_view s, size_t i, bool& selfClosing) {
  selfClosing = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const size_t close = s.find(c, i + 1);
      if (close == std::string_view::npos) return s.size();
      i = close;
    } else if (c == '>') {
      selfClosing = s[i - 1] == '/';
      return i + 1;
    }
  }
  return s.size();
}

// The deepest element nesting the parser would descend into. Comments, CDATA, processing instructions,
// doctypes and quoted values are skipped the way the parser skips them, so none can hide a start tag; any
// end tag closes one level (the parser does not match end-tag names).
int NestingDepth(std::string_view s) {
  int depth = 0;
  int deepest = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '<') {
      ++i;
    } else if (s.substr(i, 4) == "<!--") {
      i = SkipPast(s, i + 4, "-->");
    } else if (s.substr(i, 9) == "<![CDATA[") {
      i = SkipPast(s, i + 9, "]]>");
    } else if (s.substr(i, 2) == "<?") {
      i = SkipPast(s, i + 2, "?>");
    } else if (s.substr(i, 9) == "<!DOCTYPE" && i + 9 < s.size() && IsBlank(s[i + 9])) {
      i = SkipDoctype(s, i + 9);
    } else if (s.substr(i, 2) == "<!") {
      i = SkipPast(s, i + 2, ">");
    } else if (s.substr(i, 2) == "</") {
      depth = std::max(depth - 1, 0);
      i = SkipPast(s, i + 2, ">");
    } else {
      bool selfClosing = false;
      i = SkipStartTag(s, i + 1, selfClosing);
      if (!selfClosing) deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

struct NumberField {
  const char* element;
  int32_t CharaPicture::*member;
  int64_t low;
  int64_t high;
  bool newFormatOnly;
};

// The numbers in the order they are read, with the ranges that keep face ranges, cell positions and source
// rectangles inside 32 bits and non-negative.
constexpr NumberField kFields[] = {
    {"width", &CharaPicture::width, 0, 16384, false},
    {"height", &CharaPicture::height, 0, 16384, false},
    {"center_x", &CharaPicture::centerX, -16384, 16384, false},
    {"side_face_num", &CharaPicture::sideFaceNum, 1, 1024, false},
    {"face_num", &CharaPicture::faceNum, 0, 65536, false},
    {"face_x", &CharaPicture::faceX, -16384, 16384, true},
    {"face_y", &CharaPicture::faceY, -16384, 16384, true},
    {"face_width", &CharaPicture::faceWidth, 0, 16384, true},
    {"face_height", &CharaPicture::faceHeight, 0, 16384, true},
};
constexpr int64_t kFaceStartLimit = 1000000;

std::string_view Text(const XmlNode* node) { return {node->value(), node->value_size()}; }

std::string OutOfRange(const char* element, int64_t value, int64_t low, int64_t high) {
  return std::string(element) + " is " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
         std::to_string(high);
}

// An optional number: absent leaves `out` alone; out of range sets the problem.
void ReadOptional(const XmlNode& picture, const char* element, int64_t limit, CharaPicture& p,
                  std::optional<int32_t>& out) {
  const XmlNode* node = picture.first_node(element);
  if (!node || !p.problem.empty()) return;
  const int64_t value = ReadSettingNumber(Text(node));
  if (value < -limit || value > limit) {
    p.problem = OutOfRange(element, value, -limit, limit);
    return;
  }
  out = static_cast<int32_t>(value);
}

CharaPicture ReadPicture(const XmlNode& picture, int32_t format) {
  CharaPicture p;
  const XmlNode* name = picture.first_node("name");
  if (!name) {
    p.problem = "no element name";
    return p;
  }
  p.name = std::string(Text(name));
  const XmlNode* ext = picture.first_node("ext");
  if (!ext) {
    p.problem = "no element ext";
    return p;
  }
  p.ext = std::string(Text(ext));
  for (const NumberField& field : kFields) {
    if (field.newFormatOnly && format != kCharaFormatNew) continue;
    const XmlNode* node = picture.first_node(field.element);
    if (!node) {
      p.problem = std::string("no element ") + field.element;
      return p;
    }
    const int64_t value = ReadSettingNumber(Text(node));
    if (value < field.low || value > field.high) {
      p.problem = OutOfRange(field.element, value, field.low, field.high);
      return p;
    }
    p.*field.member = static_cast<int32_t>(value);
  }
  ReadOptional(picture, "face_start_num", kFaceStartLimit, p, p.faceStart);
  if (format == kCharaFormatNew) {
    std::optional<int32_t> space;
    ReadOptional(picture, "height_space", 16384, p, space);
    p.heightSpace = space.value_or(0);
  }
  return p;
}

CharaSettingDocument Refused(std::string why) {
  CharaSettingDocument document;
  document.refused = true;
  document.error = std::move(why);
  return document;
}

}  // namespace

int64_t ReadSettingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (IsBlank(text[i]) || text[i] == '\v' || text[i] == '\f')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr int64_t kMax = INT64_MAX;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

CharaSettingDocument ParseCharaSetting(std::string_view bytes, int32_t format) {
  if (bytes.size() > kMaxCharaSettingBytes) {
    return Refused("it has " + std::to_string(bytes.size()) + " bytes, more than " +
                   std::to_string(kMaxCharaSettingBytes));
  }
  if (NestingDepth(bytes) > kMaxCharaSettingDepth) {
    return Refused("its elements nest deeper than " + std::to_string(kMaxCharaSettingDepth));
  }
  std::vector<char> text(bytes.begin(), bytes.end());
  text.push_back('\0');
  rapidxml::xml_document<char> xml;
  try {
    xml.parse<0>(text.data());
  } catch (const rapidxml::parse_error& e) {
    const auto offset = e.where<char>() - text.data();
    return Refused("parse error at byte " + std::to_string(offset) + ": " + e.what());
  }
  CharaSettingDocument document;
  const XmlNode* talk = xml.first_node("talk");
  const XmlNode* first = talk ? talk->first_node("image") : nullptr;
  for (const XmlNode* node = first; node; node = node->next_sibling()) {
    if (node->type() == rapidxml::node_element) document.pictures.push_back(ReadPicture(*node, format));
  }
  return document;
}

namespace {

enum class SettingRead { kMissing, kRead, kRefused };

// The whole file at path; refused (with the reason) when it is too large or cannot be read in full.
SettingRead ReadSettingFile(const std::string& path, std::string& bytes, std::string& why) {
  std::u16string wide;
  Utf8ToWide(path, wide);
  if (wide.empty()) return SettingRead::kMissing;
  const loader::WholeFile file = loader::ReadWholeFile(wide.c_str(), kMaxCharaSettingBytes);
  if (!file.Read()) {
    if (file.failure == std::string_view(loader::kCannotBeOpened)) return SettingRead::kMissing;
    why = file.failure == std::string_view(loader::kAboveTheCap)
              ? "it is larger than " + std::to_string(kMaxCharaSettingBytes) + " bytes"
              : std::string("it is ") + file.failure;
    return SettingRead::kRefused;
  }
  bytes.assign(file.bytes.begin(), file.bytes.end());
  return SettingRead::kRead;
}

std::shared_ptr<ICharaGraphicData> NewFormatRecord(BasicADVLayer& layer, const CharaPicture& p, int32_t start,
                                                   const std::string& base) {
  auto record = MakePooled<stNewFormatCharaGraphicData>();
  record->BodyImage = static_cast<stImageSet*>(layer.CreateImage(base + "_template." + p.ext));
  record->Width = p.width;
  record->Height = p.height;
  record->SideFaceNum = p.sideFaceNum;
  record->CenterX = p.centerX;
  record->FaceNum = p.faceNum;
  record->FaceStartNum = start;
  record->FaceImage = static_cast<stImageSet*>(layer.CreateImage(base + "_face." + p.ext));
  record->FaceX = p.faceX;
  record->FaceY = p.faceY;
  record->FaceWidth = p.faceWidth;
  record->FaceHeight = p.faceHeight;
  record->HeightSpace = p.heightSpace;
  return record;
}

std::shared_ptr<ICharaGraphicData> OldFormatRecord(BasicADVLayer& layer, const CharaPicture& p, int32_t start,
                                                   const std::string& base) {
  auto record = MakePooled<stOldFormatCharaGraphicData>();
  record->Image = static_cast<stImageSet*>(layer.CreateImage(base + "." + p.ext));
  record->Width = p.width;
  record->Height = p.height;
  record->SideFaceNum = p.sideFaceNum;
  record->CenterX = p.centerX;
  record->FaceNum = p.faceNum;
  record->FaceStartNum = start;
  return record;
}

}  // namespace

void BasicADVLayer::ParseTalkNode(const CharaSettingDocument& document, int32_t format, CharaSettingBuild& build) {
  for (const CharaPicture& p : document.pictures) {
    if (p.name && build.taken.count(*p.name)) continue;
    const std::string picture = p.name ? *p.name : "(no name)";
    const int64_t start = p.faceStart ? *p.faceStart : build.faceCounter;
    std::string problem = p.problem;
    if (problem.empty() && (start < -kFaceStartLimit || start > kFaceStartLimit)) {
      problem = OutOfRange("the running face number", start, -kFaceStartLimit, kFaceStartLimit);
    }
    if (!problem.empty()) {
      kit::LogAddUtf8(build.file + ", picture " + picture + ": " + problem + "; the rest of the file is ignored.");
      return;
    }
    const std::string base = build.folder + *p.name;
    const auto start32 = static_cast<int32_t>(start);
    build.info.images.push_back(format == kCharaFormatNew ? NewFormatRecord(*this, p, start32, base)
                                                          : OldFormatRecord(*this, p, start32, base));
    build.info.formats.push_back(format);
    build.taken.insert(*p.name);
    build.faceCounter = start + p.faceNum;
  }
}

void BasicADVLayer::LoadCharaSetting(std::string_view name, std::string_view folder, std::string_view displayName) {
  CharaSettingBuild build;
  build.folder = folder;
  if (!build.folder.empty() && build.folder.back() != '/' && build.folder.back() != '\\') build.folder += '/';
  build.info.name = name;
  build.info.displayName = "<tume>" + std::string(displayName) + "</tume>";
  const std::string who = "The character " + build.info.name;
  try {
    bool opened = false;
    for (const auto& [file, format] : {std::pair{"setting.xml", kCharaFormatNew}, {"old_setting.xml", kCharaFormatOld}}) {
      build.file = build.folder + file;
      std::string bytes;
      std::string why;
      const SettingRead read = ReadSettingFile(build.file, bytes, why);
      if (read == SettingRead::kMissing) continue;
      opened = true;
      CharaSettingDocument document =
          read == SettingRead::kRead ? ParseCharaSetting(bytes, format) : Refused(std::move(why));
      if (document.refused) {
        kit::LogAddUtf8(who + " is not registered: " + build.file + " is refused, " + document.error + ".");
        return;
      }
      ParseTalkNode(document, format, build);
    }
    if (!opened) throw std::runtime_error("Failed to open input file.");
    StoreCharaInfo(build.info);
  } catch (const std::exception& e) {
    kit::LogAddUtf8(who + " is not registered (" + build.folder + "setting.xml, old_setting.xml): " + e.what());
  }
}
