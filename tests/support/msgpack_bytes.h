// A few msgpack encodings written by hand, so tests can build data files (well-formed or not) byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

struct MsgpackBytes {
  std::vector<uint8_t> bytes;

  MsgpackBytes& UInt(uint64_t v) {
    if (v < 128) {
      bytes.push_back(uint8_t(v));
    } else if (v < 0x10000) {
      bytes.insert(bytes.end(), {0xCD, uint8_t(v >> 8), uint8_t(v)});
    } else {
      bytes.insert(bytes.end(), {0xCE, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    }
    return *this;
  }
  MsgpackBytes& Int(int v) {  // negative fixint only
    bytes.push_back(uint8_t(0xE0 | (v & 0x1F)));
    return *this;
  }
  MsgpackBytes& Array(uint32_t n) {
    if (n < 16) bytes.push_back(uint8_t(0x90 | n));
    else bytes.insert(bytes.end(), {0xDD, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
    return *this;
  }
  MsgpackBytes& Str(const std::string& s) {
    bytes.insert(bytes.end(), {0xD9, uint8_t(s.size())});
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  MsgpackBytes& Path(const std::u16string& s) {
    Array(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) UInt(c);
    return *this;
  }
};

}  // namespace fixtures
