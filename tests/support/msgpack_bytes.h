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
    } else if (v <= 0xFFFFFFFFu) {
      bytes.insert(bytes.end(), {0xCE, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    } else {
      bytes.push_back(0xCF);
      for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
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
  MsgpackBytes& Str(const std::string& s) { return Sized(0xD9, 0xDA, s); }
  MsgpackBytes& Bin(const std::string& s) { return Sized(0xC4, 0xC5, s); }
  MsgpackBytes& Path(const std::u16string& s) {
    Array(static_cast<uint32_t>(s.size()));
    for (char16_t c : s) UInt(c);
    return *this;
  }

 private:
  // A str or bin of up to 65535 bytes: the 8-bit length form, else the 16-bit one.
  MsgpackBytes& Sized(uint8_t tag8, uint8_t tag16, const std::string& s) {
    if (s.size() < 256) bytes.insert(bytes.end(), {tag8, uint8_t(s.size())});
    else bytes.insert(bytes.end(), {tag16, uint8_t(s.size() >> 8), uint8_t(s.size())});
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

}  // namespace fixtures
