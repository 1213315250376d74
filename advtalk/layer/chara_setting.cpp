// The character settings reader: settings files read whole (bounded), checked for nesting, parsed with
// rapidxml and turned into picture descriptions.
#include "advtalk/layer/chara_setting.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <string_view>

#include "engine/encoding.h"
#include "engine/whole_file.h"

namespace {

using XmlNode = rapidxml::xml_node<char>;

// Index just past the first `end` at or after i; the size when there is none.
size_t SkipPast(std::string_view s, size_t i, std::string_view end) {
  // Returning the size when `end` is absent lets the caller's scan stop at the end rather than
  // loop. For example, s = "a-->b", i = 0 and end = "-->" give at = 1, so the result is 4.
  const size_t at = s.find(end, i);
  return at == std::string_view::npos ? s.size() : at + end.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A doctype: to its '>' outside brackets.
size_t SkipDoctype(std::string_view s, size_t i) {
  // The bracket count follows the internal subset, so a '>' inside it does not end the doctype. In
  // "<!DOCTYPE x [<!ENTITY a 'b'>]>" the first '>' comes at count 1 and is passed over; the last
  // one comes at count 0 and ends it.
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
    // A quoted value is jumped to its matching quote, so a '<' or '>' inside it neither ends the
    // tag nor starts a new one. A quote with no close ends the scan at the size.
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
  // `depth` is the current open-element count and `deepest` its peak. For "<a><b/></a>", <a>
  // raises depth to 1, <b/> is self-closing and not counted, and </a> drops it to 0, so the result
  // is 1.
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
      // A stray end tag is clamped at 0, so surplus end tags cannot cancel later start tags in the
      // count.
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

// The pointer to member lets the one loop in ReadPicture store each checked number into its own
// CharaPicture field.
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

std::string_view Text(const XmlNode* node) { return {node->value(), node->value_size()}; }

// An optional number: absent leaves `out` alone; out of range sets the problem.
void ReadOptional(const XmlNode& picture, const char* element, int64_t limit, CharaPicture& p,
                  std::optional<int32_t>& out) {
  const XmlNode* node = picture.first_node(element);
  // Once a problem is set, later optional reads are skipped, so the first problem found is the one
  // reported.
  if (!node || !p.problem.empty()) return;
  const int64_t value = ReadSettingNumber(Text(node));
  if (value < -limit || value > limit) {
    p.problem = SettingOutOfRange(element, value, -limit, limit);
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
  // Fields are read in table order, and the first missing or out-of-range one stops the picture,
  // leaving every later field unset. Fields marked for the new format are skipped for any other
  // format.
  for (const NumberField& field : kFields) {
    if (field.newFormatOnly && format != kCharaFormatNew) continue;
    const XmlNode* node = picture.first_node(field.element);
    if (!node) {
      p.problem = std::string("no element ") + field.element;
      return p;
    }
    const int64_t value = ReadSettingNumber(Text(node));
    if (value < field.low || value > field.high) {
      p.problem = SettingOutOfRange(field.element, value, field.low, field.high);
      return p;
    }
    p.*field.member = static_cast<int32_t>(value);
  }
  ReadOptional(picture, "face_start_num", kMaxCharaFaceStart, p, p.faceStart);
  if (format == kCharaFormatNew) {
    std::optional<int32_t> space;
    ReadOptional(picture, "height_space", 16384, p, space);
    // When height_space is absent, the height space is 0.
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

// For example, ("width", 20000, 0, 16384) gives "width is 20000, outside 0..16384".
std::string SettingOutOfRange(const char* what, int64_t value, int64_t low, int64_t high) {
  return std::string(what) + " is " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
         std::to_string(high);
}

// The reader skips leading white space, takes one optional sign, then reads digits up to the first
// non-digit and ignores what follows. No digits gives 0, so " -12ab" is -12 and "x" is 0. The
// value saturates at INT64_MAX instead of overflowing, so twenty 9s give INT64_MAX, or its
// negation with a '-'.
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
  // The size check comes first, so the nesting scan below only ever walks a bounded buffer.
  if (bytes.size() > kMaxCharaSettingBytes) {
    return Refused("it has " + std::to_string(bytes.size()) + " bytes, more than " +
                   std::to_string(kMaxCharaSettingBytes));
  }
  // A document nesting too deep is refused here and never reaches the parser.
  if (NestingDepth(bytes) > kMaxCharaSettingDepth) {
    return Refused("its elements nest deeper than " + std::to_string(kMaxCharaSettingDepth));
  }
  // rapidxml parses in place and needs a writable, zero-terminated buffer. Node names and values
  // point into `text`, so it must live while the pictures are read below.
  std::vector<char> text(bytes.begin(), bytes.end());
  text.push_back('\0');
  rapidxml::xml_document<char> xml;
  try {
    xml.parse<0>(text.data());
  } catch (const rapidxml::parse_error& e) {
    // where() points into `text`, so the difference is the byte offset in the file.
    const auto offset = e.where<char>() - text.data();
    return Refused("parse error at byte " + std::to_string(offset) + ": " + e.what());
  }
  CharaSettingDocument document;
  // Without a <talk> root or an <image> in it, the document has no pictures but is not refused.
  const XmlNode* talk = xml.first_node("talk");
  const XmlNode* first = talk ? talk->first_node("image") : nullptr;
  // From the first <image> on, every element sibling is read as a picture, whatever its name. A
  // picture that has a problem is still kept and carries its problem.
  for (const XmlNode* node = first; node; node = node->next_sibling()) {
    if (node->type() == rapidxml::node_element) document.pictures.push_back(ReadPicture(*node, format));
  }
  return document;
}

std::optional<CharaSettingDocument> ReadCharaSettingFile(const std::string& path, int32_t format,
                                                         size_t* bytesRead) {
  // The count is zeroed first, so an early return reports 0 bytes.
  if (bytesRead) *bytesRead = 0;
  std::u16string wide;
  Utf8ToWide(path, wide);
  if (wide.empty()) return std::nullopt;
  const loader::WholeFile file = loader::ReadWholeFile(wide.c_str(), kMaxCharaSettingBytes);
  // The bytes read are reported even when the file is then refused.
  if (bytesRead) *bytesRead = file.bytes.size();
  if (file.Read()) {
    return ParseCharaSetting(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
                             format);
  }
  // A file that cannot be opened yields no document at all. Any other read failure yields a
  // refused document that states the reason.
  if (file.failure == std::string_view(loader::kCannotBeOpened)) return std::nullopt;
  return Refused(file.failure == std::string_view(loader::kAboveTheCap)
                     ? "it is larger than " + std::to_string(kMaxCharaSettingBytes) + " bytes"
                     : std::string("it is ") + file.failure);
}
