// The kit decoders' one little-endian reader: values at a place the caller has already checked against the
// end of its data. Plain shifts, so the result does not depend on the host's byte order.
#pragma once

#include <cstdint>

namespace kit::detail {

inline uint16_t LoadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace kit::detail
