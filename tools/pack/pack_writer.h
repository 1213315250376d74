// Writing "PACK" archives: the 8-byte header ("PACK", entry count), the table of 80-byte entries (72-byte
// name, offset, size; little-endian) and the entry data in table order. Shared by the packer and by the
// tests, benchmarks and fuzz seeds that need archives.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/dx_text.h"

namespace pack {

struct PackItem {
  std::string name;  // the stored bytes; at most 72, zero-padded (a 72-byte name has no terminator)
  std::vector<uint8_t> data;
};

inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// The archive bytes. The caller keeps the total under 4 GiB (offsets are 32-bit).
inline std::vector<uint8_t> WritePackArchive(const std::vector<PackItem>& items) {
  const size_t tableEnd = 8 + 80 * items.size();
  size_t total = tableEnd;
  for (const PackItem& item : items) total += item.data.size();
  std::vector<uint8_t> out(total, 0);
  std::memcpy(out.data(), "PACK", 4);
  PutU32(&out[4], static_cast<uint32_t>(items.size()));
  size_t offset = tableEnd;
  for (size_t i = 0; i < items.size(); ++i) {
    uint8_t* entry = &out[8 + 80 * i];
    std::memcpy(entry, items[i].name.data(), std::min<size_t>(items[i].name.size(), 72));
    PutU32(entry + 72, static_cast<uint32_t>(offset));
    PutU32(entry + 76, static_cast<uint32_t>(items[i].data.size()));
    if (!items[i].data.empty()) std::memcpy(&out[offset], items[i].data.data(), items[i].data.size());
    offset += items[i].data.size();
  }
  return out;
}

// The stored name of a file at a UTF-8 path relative to the packed folder ('/' separators): 'a'-'z' upper
// case, '\' separators, Shift-JIS. Empty when it does not convert or takes more than 71 bytes (the name
// and its terminator must fit the 72-byte field).
inline std::string PackEntryName(const std::string& utf8Relative) {
  std::string name = utf8Relative;
  bool ascii = true;
  for (char& c : name) {
    // Bytes below 0x80 are always whole characters in UTF-8, so this never touches a multi-byte one.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  if (!ascii) {
    char buffer[72] = {};
    if (DxConvertCodePage(65001, name.c_str(), 932, buffer, sizeof buffer) < 0) return {};
    name = buffer;
  }
  return name.empty() || name.size() > 71 ? std::string() : name;
}

}  // namespace pack
