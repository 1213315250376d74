// PNG encoding through libpng into memory, then one atomic write of the file.
#include "kit/png_write.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "kit/dx_log.h"
#include "kit/file_write.h"

namespace kit {

namespace {

// libpng's write callback: each piece it emits is appended to the vector given to
// png_set_write_fn, so the whole file builds up in memory in order.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Nothing reaches a file while encoding, so a flush has nothing to do.
void FlushNothing(png_structp) {}

// After logging, control jumps back to the setjmp in EncodePng; libpng expects an error handler
// never to return.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  kit::LogAddUtf8(std::string("PNG write failed: ") + message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Kept apart from WritePngFile so no object with a destructor lives across setjmp.
bool EncodePng(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // A missing info struct and any later libpng error both end here; out may then hold a partial
  // file, which WritePngFile drops on false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  // Rows are tightly packed and top-down: a width of 3 gives 12 bytes a row, so row 2 starts at
  // byte 24.
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) png_write_row(png, rgba + stride * static_cast<size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& utf8Path, int width, int height, const uint8_t* rgba) {
  // Checked before libpng sees the sizes, so a zero or negative size never reaches png_set_IHDR.
  if (width <= 0 || height <= 0 || !rgba || utf8Path.empty()) {
    kit::LogAddUtf8("PNG write refused: no pixels or no path for \"" + utf8Path + "\"");
    return false;
  }
  std::vector<uint8_t> encoded;
  if (!EncodePng(width, height, rgba, encoded)) {
    kit::LogAddUtf8("PNG write failed: could not encode \"" + utf8Path + "\"");
    return false;
  }
  if (!WriteFileWhole(utf8Path, encoded)) {
    kit::LogAddUtf8("PNG write failed: could not write \"" + utf8Path + "\"");
    return false;
  }
  return true;
}

}  // namespace kit
