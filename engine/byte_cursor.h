// ByteCursor: the bounded little-endian reader every binary loader of the game library reads through. Each
// read checks the bytes left first; a read past the end reads nothing, answers 0 and leaves the cursor
// failed for good, so a loader may read a whole record and test Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace loader {

class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

  bool Ok() const { return ok_; }
  size_t Position() const { return position_; }
  size_t Remaining() const { return size_ - position_; }
  // Whether count records of recordSize bytes fit in what is left: a count read from the data is checked
  // here before anything is sized by it.
  bool Holds(uint64_t count, size_t recordSize) const {
    return recordSize == 0 || count <= Remaining() / recordSize;
  }

  uint8_t U8() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
  }
  uint16_t U16() {
    const uint8_t* p = Take(2);
    return p ? uint16_t(p[0] | p[1] << 8) : 0;
  }
  uint32_t U32() {
    const uint8_t* p = Take(4);
    return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24 : 0;
  }
  // The next n bytes, or null (and failed) when fewer are left.
  const uint8_t* Take(size_t n) {
    if (!ok_ || n > Remaining()) {
      ok_ = false;
      position_ = size_;
      return nullptr;
    }
    const uint8_t* p = data_ + position_;
    position_ += n;
    return p;
  }
  bool Skip(size_t n) {
    Take(n);
    return ok_;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace loader
