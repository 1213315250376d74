// Float-to-integer conversion of values that come from data (stage files, scripts, object fields): a plain
// cast is undefined for NaN and for values outside the target range, so these define every input.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero; saturates at the int range; NaN gives 0.
inline int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// The same into 16 bits.
inline int16_t TruncateToInt16(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 32767.0) return std::numeric_limits<int16_t>::max();
  if (value <= -32768.0) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(value);
}

// The integer part into unsigned; saturates at the unsigned range; NaN and negatives give 0.
inline unsigned TruncateToUnsigned(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 4294967295.0) return std::numeric_limits<unsigned>::max();
  return static_cast<unsigned>(value);
}
