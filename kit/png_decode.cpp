// The PNG decoder; see png_decode.h. libpng reports errors by longjmp, so every call into it happens in
// the two small functions that set the jump point, and those own no C++ object with a destructor: the
// pixel buffer is sized by the caller between them.
#include "kit/internal/png_decode.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "kit/internal/decode_limits.h"

namespace kit::detail {
namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep dst, png_size_t bytes) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (bytes > reader->size - reader->pos) png_error(png, "file is shorter than its chunks say");
  std::memcpy(dst, reader->data + reader->pos, bytes);
  reader->pos += bytes;
}

void IgnoreWarning(png_structp, png_const_charp) {}
void RaiseError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool hasAlpha = false;
};

// Reads the header and sets the transforms that turn every kind of PNG into 8-bit RGBA.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  png_read_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  header->hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return png_get_rowbytes(png, info) == static_cast<size_t>(header->width) * 4;
}

bool ReadPixels(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// libpng reserves a chunk's buffer from the length its header claims, before reading the chunk, and not every
// kind of chunk is held to png_set_chunk_malloc_max (an sPLT chunk is not), so a file of a hundred bytes could
// make it reserve 2 GiB. A chunk claiming more bytes than the file still holds cannot be read anyway: such a
// file is refused before libpng sees it, so no chunk can ask for more than the file's size. The walk stops at
// IEND or where the bytes left cannot hold a chunk's length and type; libpng reports what is wrong there.
bool ChunksFitTheFile(const uint8_t* data, size_t size) {
  size_t pos = 8;  // past the signature
  while (size - pos >= 8) {
    const uint32_t length = uint32_t{data[pos]} << 24 | uint32_t{data[pos + 1]} << 16 |
                            uint32_t{data[pos + 2]} << 8 | uint32_t{data[pos + 3]};
    if (length > size - pos - 8) return false;
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
    // The chunk's CRC may be cut off at the very end; libpng finds that.
    if (size - pos - 8 - length < 4) return true;
    pos += 8 + size_t{length} + 4;
  }
  return true;
}

struct PngReadGuard {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReadGuard() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

bool IsPngData(const uint8_t* data, size_t size) {
  return data && size >= 8 && png_sig_cmp(const_cast<png_bytep>(data), 0, 8) == 0;
}

bool ReadPngSize(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height) {
  // The signature, then IHDR's length and type, then its width and height, big-endian.
  if (!IsPngData(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const auto be32 = [](const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
  };
  *width = be32(data + 16);
  *height = be32(data + 20);
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, bool* hasAlpha) {
  out = DecodedImage{};
  // The standard puts IHDR first, and a load is weighed by the size there (ReadPngSize) before it is made:
  // libpng would skip an unknown chunk before it, decoding to a size no header read had seen.
  uint32_t width = 0, height = 0;
  if (!ReadPngSize(data, size, &width, &height) || !ChunksFitTheFile(data, size)) return false;
  PngReadGuard guard;
  guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, RaiseError, IgnoreWarning);
  if (!guard.png) return false;
  guard.info = png_create_info_struct(guard.png);
  if (!guard.info) return false;
  MemoryReader reader{data, size, 0};
  png_set_read_fn(guard.png, &reader, ReadFromMemory);

  Header header;
  if (!ReadHeader(guard.png, guard.info, &header) || !ImageSizeAllowed(header.width, header.height)) return false;
  // Deflate packs at most about 1032 bytes into one and a 1-bit pixel takes an eighth of a byte, so a
  // header claiming more pixels than the file could hold is refused before the buffer is allocated.
  if (static_cast<uint64_t>(header.width) * header.height > static_cast<uint64_t>(size) * 8 * 1056) return false;
  std::vector<uint8_t> rgba(static_cast<size_t>(header.width) * header.height * 4);
  std::vector<png_bytep> rows(header.height);
  for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * header.width * 4;
  if (!ReadPixels(guard.png, rows.data())) return false;

  out.width = static_cast<int>(header.width);
  out.height = static_cast<int>(header.height);
  out.rgba = std::move(rgba);
  if (hasAlpha) *hasAlpha = header.hasAlpha;
  return true;
}

}  // namespace kit::detail
