// Reading "LFW" glyph tables and loading their sheets. Every count in the header is checked against the
// bytes that hold it before a record is read.
#include "engine/CBaseFontSheet.h"

#include <vector>

#include "engine/CReadFile.h"
#include "engine/async_loader.h"
#include "engine/byte_cursor.h"
#include "kit/dx_file.h"
#include "kit/dx_graphics.h"
#include "kit/dx_log.h"

namespace Tarvo {
namespace {

// Far above any table a font needs (a glyph for every code point would take 17 MiB).
constexpr int64_t kMaxTableBytes = int64_t(64) << 20;

void LogTableError(const char16_t* name, const char16_t* reason) {
  std::u16string line = u"font table ";
  line += name ? name : u"";
  line += u": ";
  line += reason;
  kit::LogAdd(line.c_str());
}

stGlyph ReadGlyph(loader::ByteCursor& in) {
  stGlyph g;
  g.CodePoint = in.U32();
  g.SheetIndex = int8_t(in.U8());
  g.OffsetX = int8_t(in.U8());
  g.Advance = int8_t(in.U8());
  g.Extra = int8_t(in.U8());
  g.X1 = int16_t(in.U16());
  g.Y1 = int16_t(in.U16());
  g.X2 = int16_t(in.U16());
  g.Y2 = int16_t(in.U16());
  return g;
}

// What the table-reading steps share: the table's name for the log, and whether the file proved unusable
// (the parse step then only closes the handle).
struct TableRead {
  std::u16string name;
  bool unreadable = false;
};

int SeekTableEnd(int handle) {
  DxSeekFileHandle(handle, 0, 2);
  return Resource::kStepStartedRead;
}

int SizeTableBuffer(TableRead& read, int handle, stLoadData& data) {
  const int64_t size = DxTellFileHandle(handle);
  if (size < 0 || size > kMaxTableBytes) {
    LogTableError(read.name.c_str(), u"size out of range");
    read.unreadable = true;
  } else {
    data.Bytes.resize(size_t(size));
  }
  DxSeekFileHandle(handle, 0, 0);
  return Resource::kStepStartedRead;
}

int ReadTable(TableRead& read, int handle, stLoadData& data) {
  const int64_t size = int64_t(data.Bytes.size());
  if (!read.unreadable && DxReadFileHandle(data.Bytes.data(), size, handle) != size) {
    LogTableError(read.name.c_str(), u"shorter than its size");
    read.unreadable = true;
  }
  return Resource::kStepStartedRead;
}

}  // namespace

FirstChar DecodeFirstChar(const char16_t* text) {
  if (!text || text[0] == 0) return {0, 0};
  const uint32_t unit = text[0];
  // A high surrogate is paired with whatever follows, unless that is the terminator: pairing with it would
  // step the walk past the end of the text.
  if (unit >= 0xD800 && unit <= 0xDBFF && text[1] != 0) {
    return {(unit - 0xD800) * 1024 + (uint32_t(text[1]) - 0xDC00) + 0x10000, 2};
  }
  return {unit, 1};
}

std::u16string SheetImageName(const std::u16string& tableName, int sheet, const char16_t* extension) {
  const size_t dot = tableName.rfind(u'.');
  std::u16string name = dot == std::u16string::npos ? tableName : tableName.substr(0, dot);
  name += u'_';
  name += char16_t(u'0' + sheet / 10 % 10);
  name += char16_t(u'0' + sheet % 10);
  if (extension) name += extension;
  return name;
}

CBaseFontSheet::CBaseFontSheet() {
  for (stImageSet& set : sheets_) InitImageSet(set);
}

CBaseFontSheet::~CBaseFontSheet() {
  for (stImageSet& set : sheets_) ReleaseImageSet(set);
}

bool CBaseFontSheet::CreateSheetTableFromMemory(const char16_t* name, const uint8_t* bytes, size_t size,
                                                const char16_t* sheetExtension,
                                                Resource::AsyncLoadResourceList* list) {
  loader::ByteCursor in(bytes, size);
  if (in.Remaining() < size_t(kLfwHeaderSize)) {
    LogTableError(name, u"shorter than its header");
    return false;
  }
  if (in.U32() != kLfwMagic) {
    LogTableError(name, u"not an LFW table");
    return false;
  }
  const int fontSize = in.U8();
  const int sheetCount = in.U8();
  if (sheetCount > kMaxFontSheets) {
    LogTableError(name, u"more than 32 sheets");
    return false;
  }
  const uint16_t headerValue6 = in.U16();
  const uint16_t headerValue8 = in.U16();
  // A glyph count larger than the records present would read past the data.
  const uint32_t glyphCount = in.U32();
  if (!in.Holds(glyphCount, kLfwGlyphSize)) {
    LogTableError(name, u"glyph count larger than the file");
    return false;
  }
  size_ = fontSize;
  sheetCount_ = sheetCount;
  headerValue6_ = headerValue6;
  headerValue8_ = headerValue8;
  glyphCount_ = int(glyphCount);
  if (sheetExtension) {
    const std::u16string tableName = name ? name : u"";
    for (int i = 0; i < sheetCount; ++i) {
      // Filter 1 (bilinear), blend kind 1 (alpha); the loaders report success even for a missing sheet,
      // whose glyphs then draw nothing.
      const std::u16string sheetName = SheetImageName(tableName, i, sheetExtension);
      if (list)
        LoadImageSetAsync(*list, sheetName, sheets_[i], 1, 1, g_TransparentColor, lifetime_);
      else
        LoadImageSet(sheetName, sheets_[i], 1, 1, g_TransparentColor);
    }
  }
  glyphs_.reserve(glyphs_.size() + glyphCount);
  for (uint32_t i = 0; i < glyphCount; ++i) {
    const stGlyph glyph = ReadGlyph(in);
    glyphs_.emplace(glyph.CodePoint, glyph);
  }
  return true;
}

bool CBaseFontSheet::CreateSheetTableFromFile(const char16_t* path, const char16_t* sheetExtension,
                                              Resource::AsyncLoadResourceList* list) {
  CReadFile file(path ? path : u"");
  // With asynchronous loading on, a file that will not open still gets a handle, but no size.
  if (!file.IsValid() || file.GetSize() < 0) {
    LogTableError(path, u"cannot be opened");
    return false;
  }
  // The buffer is sized from the file, so never past the cap.
  const int64_t size = file.GetSize();
  if (size > kMaxTableBytes) {
    LogTableError(path, u"larger than the 64 MiB a table may take");
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (file.Read(bytes.data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) {
    LogTableError(path, u"shorter than its size");
    return false;
  }
  return CreateSheetTableFromMemory(path, bytes.data(), bytes.size(), sheetExtension, list);
}

bool CBaseFontSheet::AsyncCreateSheetTableFromFile(Resource::AsyncLoadResourceList& list, const char16_t* path,
                                                   const char16_t* sheetExtension) {
  using Loader = Resource::AsyncLoader<stLoadData>;
  auto read = std::make_shared<TableRead>();
  read->name = path ? path : u"";
  const int handle = DxOpenFileHandle(read->name.c_str(), 0);
  // The kit answers a failed open with 0; the loader's "no handle" is -1, which makes it fail at once.
  std::shared_ptr<Loader> loader = Loader::CreateAsyncLoader(handle == 0 ? -1 : handle);
  loader->AddStep([](int h, stLoadData&) { return SeekTableEnd(h); });
  loader->AddStep([read](int h, stLoadData& data) { return SizeTableBuffer(*read, h, data); });
  loader->AddStep([read](int h, stLoadData& data) { return ReadTable(*read, h, data); });
  const bool hasExtension = sheetExtension != nullptr;
  const std::u16string extension = hasExtension ? sheetExtension : u"";
  std::weak_ptr<char> alive = lifetime_;
  loader->AddStep([this, alive, read, hasExtension, extension, &list](int h, stLoadData& data) {
    DxCloseFileHandle(h);
    if (!read->unreadable && !alive.expired()) {
      CreateSheetTableFromMemory(read->name.c_str(), data.Bytes.data(), data.Bytes.size(),
                                 hasExtension ? extension.c_str() : nullptr, &list);
    }
    data.Bytes = {};
    return int(Resource::kStepDone);
  });
  // The steps never run when the open fails, so that failure is reported as the request finishes.
  auto logFailedOpen = [read](bool success) {
    if (!success) LogTableError(read->name.c_str(), u"cannot be opened");
  };
  list.Add(InitLoaderRequest(loader, logFailedOpen, nullptr));
  return true;
}

const stGlyph* CBaseFontSheet::FindGlyph(uint32_t codePoint) const {
  const auto it = glyphs_.find(codePoint);
  return it == glyphs_.end() ? nullptr : &it->second;
}

stImageSet* CBaseFontSheet::SheetSet(int sheetIndex) {
  return sheetIndex >= 0 && sheetIndex < kMaxFontSheets ? &sheets_[sheetIndex] : nullptr;
}

bool CBaseFontSheet::GetGlyphMetrics(const char16_t* text, int* offsetX, int* advance, int* extra) const {
  const stGlyph* glyph = FindGlyph(DecodeFirstChar(text).codePoint);
  if (!glyph) return false;
  if (offsetX) *offsetX = glyph->OffsetX;
  if (advance) *advance = glyph->Advance;
  if (extra) *extra = glyph->Extra;
  return true;
}

bool CBaseFontSheet::GetGlyphSize(const char16_t* text, int* width, int* height) const {
  const stGlyph* glyph = FindGlyph(DecodeFirstChar(text).codePoint);
  if (!glyph) return false;
  if (width) *width = glyph->X2 - glyph->X1;
  if (height) *height = glyph->Y2 - glyph->Y1;
  return true;
}

int CBaseFontSheet::GetFontSize() const { return size_; }

}  // namespace Tarvo
