// Small image files made by the tests themselves: a PNG writer of our own (stored deflate blocks, so no
// compressor is needed) covering every colour type, bit depth and Adam7 interlacing, and a TGA writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBe32(out, Crc32(body.data(), body.size()));
}

// A zlib stream of stored (uncompressed) blocks.
inline std::vector<uint8_t> ZlibStored(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(~n));
    out.push_back(uint8_t(~n >> 8));
    out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(out, (b << 16) | a);
  return out;
}

struct PngLayout {
  int width = 0;
  int height = 0;
  int colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint16_t> samples;  // width * height * channels, row-major
  std::vector<uint8_t> palette;   // RGB triples (colour type 3)
  std::vector<uint8_t> trns;      // raw tRNS chunk body, when present
};

inline int PngChannels(int colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

// One scanline (filter byte 0) of the pixels at the given columns of one row.
inline void PutScanline(const PngLayout& s, int y, int x0, int dx, std::vector<uint8_t>& raw) {
  const int ch = PngChannels(s.colorType);
  raw.push_back(0);
  uint32_t bits = 0;
  int used = 0;
  for (int x = x0; x < s.width; x += dx) {
    for (int c = 0; c < ch; ++c) {
      uint16_t v = s.samples[(static_cast<size_t>(y) * s.width + x) * ch + c];
      if (s.bitDepth == 16) {
        raw.push_back(uint8_t(v >> 8));
        raw.push_back(uint8_t(v));
      } else if (s.bitDepth == 8) {
        raw.push_back(uint8_t(v));
      } else {
        bits = (bits << s.bitDepth) | v;
        used += s.bitDepth;
        if (used == 8) {
          raw.push_back(uint8_t(bits));
          bits = 0;
          used = 0;
        }
      }
    }
  }
  if (used) raw.push_back(uint8_t(bits << (8 - used)));
}

inline std::vector<uint8_t> EncodePng(const PngLayout& s) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, s.width);
  PutBe32(ihdr, s.height);
  ihdr.insert(ihdr.end(), {uint8_t(s.bitDepth), uint8_t(s.colorType), 0, 0, uint8_t(s.interlaced ? 1 : 0)});
  PutChunk(out, "IHDR", ihdr);
  if (!s.palette.empty()) PutChunk(out, "PLTE", s.palette);
  if (!s.trns.empty()) PutChunk(out, "tRNS", s.trns);
  std::vector<uint8_t> raw;
  if (!s.interlaced) {
    for (int y = 0; y < s.height; ++y) PutScanline(s, y, 0, 1, raw);
  } else {
    static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : kPass) {
      if (p[0] >= s.width || p[1] >= s.height) continue;  // an empty pass has no scanlines at all
      for (int y = p[1]; y < s.height; y += p[3]) PutScanline(s, y, p[0], p[2], raw);
    }
  }
  PutChunk(out, "IDAT", ZlibStored(raw));
  PutChunk(out, "IEND", {});
  return out;
}

// An 8-bit RGBA PNG of one flat colour: every channel of every pixel holds `value`.
inline std::vector<uint8_t> FlatRgbaPng(int width, int height, uint8_t value) {
  PngLayout s;
  s.width = width;
  s.height = height;
  s.colorType = 6;
  s.samples.assign(static_cast<size_t>(width) * height * 4, value);
  return EncodePng(s);
}

// A 24- or 32-bit TGA of RGBA pixels (top-down rows), uncompressed or run-length encoded, stored
// bottom-up or top-down.
inline std::vector<uint8_t> EncodeTga(int width, int height, const std::vector<uint8_t>& rgba, int bits, bool rle,
                                      bool topDown) {
  const int bpp = bits / 8;
  std::vector<uint8_t> out = {0, 0, uint8_t(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
                              uint8_t(bits), uint8_t((topDown ? 0x20 : 0) | (bits == 32 ? 8 : 0))};
  // Made whole at once: growing a three-byte vector by a push_back misleads GCC 12's bounds warning.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    const uint8_t stored[4] = {p[2], p[1], p[0], p[3]};
    return std::vector<uint8_t>(stored, stored + bpp);
  };
  for (int row = 0; row < height; ++row) {
    int y = topDown ? row : height - 1 - row;
    for (int x = 0; x < width;) {
      std::vector<uint8_t> v = pixel(x, y);
      if (!rle) {
        out.insert(out.end(), v.begin(), v.end());
        ++x;
        continue;
      }
      int run = 1;
      while (x + run < width && run < 128 && pixel(x + run, y) == v) ++run;
      if (run > 1) {
        out.push_back(uint8_t(0x80 | (run - 1)));
        out.insert(out.end(), v.begin(), v.end());
      } else {
        out.push_back(0);
        out.insert(out.end(), v.begin(), v.end());
      }
      x += run;
    }
  }
  return out;
}

}  // namespace fixtures
