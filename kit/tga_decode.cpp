// The TGA decoder; see tga_decode.h. The file's pixels are read in storage order into a scratch buffer,
// then placed row by row according to the origin bits of the descriptor.
#include "kit/internal/tga_decode.h"

#include <algorithm>
#include <vector>

#include "kit/internal/decode_limits.h"
#include "kit/internal/little_endian.h"

namespace kit::detail {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr int kTypeTrueColour = 2;
constexpr int kTypeTrueColourRle = 10;

// One BGR(A) pixel of the file to RGBA.
void PutPixel(const uint8_t* src, int bytesPerPixel, uint8_t* dst) {
  dst[0] = src[2];
  dst[1] = src[1];
  dst[2] = src[0];
  dst[3] = bytesPerPixel == 4 ? src[3] : 0xFF;
}

// Uncompressed pixels, storage order. False when the file is short.
bool ReadRaw(const uint8_t* p, const uint8_t* end, size_t pixels, int bpp, uint8_t* dst) {
  if (static_cast<size_t>(end - p) / bpp < pixels) return false;
  for (size_t i = 0; i < pixels; ++i, p += bpp, dst += 4) PutPixel(p, bpp, dst);
  return true;
}

// Run-length packets, storage order. A packet may run across rows; one running past the last pixel is
// a broken file.
bool ReadRle(const uint8_t* p, const uint8_t* end, size_t pixels, int bpp, uint8_t* dst) {
  size_t done = 0;
  while (done < pixels) {
    if (p >= end) return false;
    uint8_t packet = *p++;
    size_t count = (packet & 0x7Fu) + 1;
    if (count > pixels - done) return false;
    if (packet & 0x80u) {
      if (end - p < bpp) return false;
      for (size_t i = 0; i < count; ++i, dst += 4) PutPixel(p, bpp, dst);
      p += bpp;
    } else {
      if (static_cast<size_t>(end - p) / bpp < count) return false;
      for (size_t i = 0; i < count; ++i, p += bpp, dst += 4) PutPixel(p, bpp, dst);
    }
    done += count;
  }
  return true;
}

// Storage order to top-down, left-to-right rows.
void PlaceRows(const std::vector<uint8_t>& stored, bool topDown, bool rightToLeft, DecodedImage& out) {
  const size_t rowBytes = static_cast<size_t>(out.width) * 4;
  for (int row = 0; row < out.height; ++row) {
    const uint8_t* src = stored.data() + static_cast<size_t>(row) * rowBytes;
    int destRow = topDown ? row : out.height - 1 - row;
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(destRow) * rowBytes;
    if (!rightToLeft) {
      std::copy(src, src + rowBytes, dst);
      continue;
    }
    for (int x = 0; x < out.width; ++x) std::copy_n(src + 4 * x, 4, dst + 4 * (out.width - 1 - x));
  }
}

}  // namespace

bool ReadTgaSize(const uint8_t* data, size_t size, int* width, int* height) {
  if (!data || size < kHeaderSize) return false;
  const int type = data[2];
  if ((type != kTypeTrueColour && type != kTypeTrueColourRle) || (data[16] != 24 && data[16] != 32)) return false;
  *width = LoadLe16(data + 12);
  *height = LoadLe16(data + 14);
  return true;
}

bool DecodeTga(const uint8_t* data, size_t size, DecodedImage& out, bool* hasAlpha) {
  out = DecodedImage{};
  int width = 0, height = 0;
  if (!ReadTgaSize(data, size, &width, &height) || !ImageSizeAllowed(width, height)) return false;
  const int type = data[2];
  const int bpp = data[16] / 8;
  // Skip the image id and any colour map (true-colour images may still carry one).
  size_t offset = kHeaderSize + data[0];
  if (data[1] == 1) offset += static_cast<size_t>(LoadLe16(data + 5)) * ((data[7] + 7u) / 8u);
  if (offset > size) return false;

  const size_t pixels = static_cast<size_t>(width) * height;
  // A run packet of 1 + bpp bytes gives at most 128 pixels: a header claiming more than the data could
  // hold is refused before anything is allocated.
  const size_t available = size - offset;
  if (type == kTypeTrueColour ? available / bpp < pixels : available / (1 + bpp) * 128 + 128 < pixels) return false;
  std::vector<uint8_t> stored(pixels * 4);
  const uint8_t* end = data + size;
  bool ok = type == kTypeTrueColour ? ReadRaw(data + offset, end, pixels, bpp, stored.data())
                                    : ReadRle(data + offset, end, pixels, bpp, stored.data());
  if (!ok) return false;
  out.width = width;
  out.height = height;
  out.rgba.resize(pixels * 4);
  PlaceRows(stored, (data[17] & 0x20) != 0, (data[17] & 0x10) != 0, out);
  if (hasAlpha) *hasAlpha = bpp == 4;
  return true;
}

}  // namespace kit::detail
