// msgpack written and read by hand, so tests can build data files byte by byte (well-formed or not) and
// check what the game writes without the library the game itself uses.
#pragma once

#include <cstdint>
#include <stdexcept>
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

  // The shortest forms, as the save files use them.
  // A signed 32-bit value: fixint, then cc/cd/ce above 127 and d0/d1/d2 below -32, big-endian.
  MsgpackBytes& Int32(int64_t v) {
    if (v >= 0 && v <= 127) return Raw({uint8_t(v)});
    if (v >= -32 && v < 0) return Raw({uint8_t(v & 0xFF)});
    if (v > 0) {
      if (v <= 0xFF) return Raw({0xCC, uint8_t(v)});
      if (v <= 0xFFFF) return Raw({0xCD, uint8_t(v >> 8), uint8_t(v)});
      return BigEndian(0xCE, uint64_t(v), 4);
    }
    if (v >= -128) return Raw({0xD0, uint8_t(v & 0xFF)});
    if (v >= -32768) return BigEndian(0xD1, uint64_t(v), 2);
    return BigEndian(0xD2, uint64_t(v), 4);
  }
  // An array header: 90|n up to 15, dc with a 16-bit count up to 65,535, dd above.
  MsgpackBytes& ArrayHeader(uint32_t n) {
    if (n <= 15) return Raw({uint8_t(0x90 | n)});
    if (n <= 0xFFFF) return BigEndian(0xDC, n, 2);
    return BigEndian(0xDD, n, 4);
  }
  // A string: a0|length below 32 bytes, then d9/da/db with a big-endian length.
  MsgpackBytes& String(const std::string& s) {
    if (s.size() < 32) Raw({uint8_t(0xA0 | s.size())});
    else if (s.size() <= 0xFF) BigEndian(0xD9, s.size(), 1);
    else if (s.size() <= 0xFFFF) BigEndian(0xDA, s.size(), 2);
    else BigEndian(0xDB, s.size(), 4);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  MsgpackBytes& Raw(std::initializer_list<uint8_t> raw) {
    bytes.insert(bytes.end(), raw);
    return *this;
  }
  MsgpackBytes& BigEndian(uint8_t lead, uint64_t v, int width) {
    bytes.push_back(lead);
    for (int i = width - 1; i >= 0; --i) bytes.push_back(uint8_t(v >> (8 * i)));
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

// One msgpack object as read by MsgpackReader: an integer, a string or an array of objects.
struct MsgpackValue {
  enum Kind { Integer, String, Array } kind = Integer;
  int64_t integer = 0;
  std::string text;
  std::vector<MsgpackValue> items;

  const MsgpackValue& operator[](size_t i) const { return items.at(i); }
};

// Reads the integers, strings and arrays the save files hold (anything else throws), and notes whether
// every integer, array header and string header took its shortest form.
class MsgpackReader {
 public:
  explicit MsgpackReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  // Every object of the data, back to back.
  std::vector<MsgpackValue> ReadAll() {
    std::vector<MsgpackValue> objects;
    while (pos_ < bytes_.size()) objects.push_back(Read(0));
    return objects;
  }
  bool AllShortest() const { return allShortest_; }

 private:
  MsgpackValue Read(int depth) {
    if (depth > 16) throw std::runtime_error("nested too deep");
    const uint8_t lead = Byte();
    if (lead <= 0x7F) return Int(lead, true);
    if (lead >= 0xE0) return Int(int8_t(lead), true);
    if ((lead & 0xF0) == 0x90) return ArrayOf(lead & 0x0F, 0, depth);
    if ((lead & 0xE0) == 0xA0) return StringOf(lead & 0x1F, 0);
    switch (lead) {
      case 0xCC: { const uint64_t v = Be(1); return Int(int64_t(v), v > 127); }
      case 0xCD: { const uint64_t v = Be(2); return Int(int64_t(v), v > 0xFF); }
      case 0xCE: { const uint64_t v = Be(4); return Int(int64_t(v), v > 0xFFFF); }
      case 0xCF: { const uint64_t v = Be(8); return Int(int64_t(v), false); }
      case 0xD0: { const int64_t v = int8_t(Be(1)); return Int(v, v < -32); }
      case 0xD1: { const int64_t v = int16_t(Be(2)); return Int(v, v < -128); }
      case 0xD2: { const int64_t v = int32_t(Be(4)); return Int(v, v < -32768); }
      case 0xD3: return Int(int64_t(Be(8)), false);
      case 0xDC: return ArrayOf(uint32_t(Be(2)), 16, depth);
      case 0xDD: return ArrayOf(uint32_t(Be(4)), 0x10000, depth);
      case 0xD9: return StringOf(uint32_t(Be(1)), 32);
      case 0xDA: return StringOf(uint32_t(Be(2)), 0x100);
      case 0xDB: return StringOf(uint32_t(Be(4)), 0x10000);
      default: throw std::runtime_error("unexpected byte " + std::to_string(lead) + " at " + std::to_string(pos_ - 1));
    }
  }
  MsgpackValue Int(int64_t v, bool shortest) {
    allShortest_ = allShortest_ && shortest;
    MsgpackValue value;
    value.integer = v;
    return value;
  }
  MsgpackValue ArrayOf(uint32_t n, uint32_t shortestFrom, int depth) {
    allShortest_ = allShortest_ && n >= shortestFrom;
    if (n > bytes_.size() - pos_) throw std::runtime_error("array longer than the data");
    MsgpackValue value;
    value.kind = MsgpackValue::Array;
    for (uint32_t i = 0; i < n; ++i) value.items.push_back(Read(depth + 1));
    return value;
  }
  MsgpackValue StringOf(uint32_t n, uint32_t shortestFrom) {
    allShortest_ = allShortest_ && n >= shortestFrom;
    if (n > bytes_.size() - pos_) throw std::runtime_error("string longer than the data");
    MsgpackValue value;
    value.kind = MsgpackValue::String;
    value.text.assign(bytes_.begin() + long(pos_), bytes_.begin() + long(pos_ + n));
    pos_ += n;
    return value;
  }
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) throw std::runtime_error("data ends early");
    return bytes_[pos_++];
  }
  uint64_t Be(int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = v << 8 | Byte();
    return v;
  }

  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
  bool allShortest_ = true;
};

}  // namespace fixtures
