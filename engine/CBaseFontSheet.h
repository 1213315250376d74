// Tarvo::CBaseFontSheet: one "LFW" glyph table and up to 32 sheet image sets holding the glyph images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/image_set.h"

// One glyph record of an "LFW" table (16 bytes in the file, little-endian).
struct stGlyph {
  uint32_t CodePoint = 0;
  int8_t SheetIndex = -1;  // -1: the glyph has no image and only advances
  int8_t OffsetX = 0;      // added to the pen in fixed-advance drawing
  int8_t Advance = 0;      // proportional advance minus one
  int8_t Extra = 0;        // reported by GetGlyphMetrics only
  int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // rectangle on the sheet, right and bottom exclusive
};

namespace Tarvo {

// The table's magic: "LFW" and a zero byte.
inline constexpr uint32_t kLfwMagic = 0x0057464C;
inline constexpr int kLfwHeaderSize = 14;
inline constexpr int kLfwGlyphSize = 16;
inline constexpr int kMaxFontSheets = 32;

// The first character of a zero-terminated UTF-16 text: its code point and the units it takes (0 for an
// empty or null text, 2 for a surrogate pair). A high surrogate at the end of the text stands alone.
struct FirstChar {
  uint32_t codePoint;
  int units;
};
FirstChar DecodeFirstChar(const char16_t* text);

class CBaseFontSheet {
 public:
  CBaseFontSheet();
  virtual ~CBaseFontSheet();
  CBaseFontSheet(const CBaseFontSheet&) = delete;
  CBaseFontSheet& operator=(const CBaseFontSheet&) = delete;

  // Reads the table through the kit's file-read handles, then loads its sheets, in the background into
  // `list` when one is given (the table itself is read at once either way).
  virtual bool CreateSheetTableFromFile(const char16_t* path, const char16_t* sheetExtension,
                                        Resource::AsyncLoadResourceList* list = nullptr);
  // Parses table bytes named `name`; with a sheet extension loads the sheets "<name stem>_NN<extension>",
  // in the background into `list` when one is given. A refused table leaves the font as it was.
  virtual bool CreateSheetTableFromMemory(const char16_t* name, const uint8_t* bytes, size_t size,
                                          const char16_t* sheetExtension,
                                          Resource::AsyncLoadResourceList* list = nullptr);
  // Reads and parses the table over several frames through a step loader, which joins `list` as a
  // request; the sheets join the list once the table is parsed. Always true: a file that cannot be read
  // or a refused table is logged and leaves the font as it was. The list must outlive the load; the font
  // may be destroyed before it ends.
  virtual bool AsyncCreateSheetTableFromFile(Resource::AsyncLoadResourceList& list, const char16_t* path,
                                             const char16_t* sheetExtension);
  virtual bool GetGlyphMetrics(const char16_t* text, int* offsetX, int* advance, int* extra) const;
  virtual bool GetGlyphSize(const char16_t* text, int* width, int* height) const;
  virtual int GetFontSize() const;
  virtual void Reserved1() {}
  virtual void Reserved2() {}

  // The glyph of a code point, or null.
  const stGlyph* FindGlyph(uint32_t codePoint) const;
  // The image set of a glyph's sheet, or null for -1 or an index past the 32 sets.
  stImageSet* SheetSet(int sheetIndex);
  int SheetCount() const { return sheetCount_; }
  int GlyphCount() const { return glyphCount_; }

 protected:
  std::unordered_map<uint32_t, stGlyph> glyphs_;
  stImageSet sheets_[kMaxFontSheets];
  int headerValue6_ = 0;
  int headerValue8_ = 0;
  int sheetCount_ = 0;
  int size_ = 0;
  int glyphCount_ = 0;

 private:
  // Watched by the loads still pending for this font (the table step, the sheets' release), which must
  // not touch a font that has been destroyed.
  std::shared_ptr<char> lifetime_ = std::make_shared<char>(0);
};

// Sheet image name "<name without its extension>_NN<extension>", NN the sheet number in two digits.
std::u16string SheetImageName(const std::u16string& tableName, int sheet, const char16_t* extension);

}  // namespace Tarvo
