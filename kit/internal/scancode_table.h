// The one table from SDL scancodes (key positions) to DirectInput scan codes, by which the kit's keyboard
// array is indexed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit::detail {

struct ScancodeMapping {
  int sdlScancode;
  uint8_t directInputCode;
};

// Every mapped key; several SDL scancodes may share one DirectInput code, never the other way round.
extern const ScancodeMapping kScancodeTable[];
extern const size_t kScancodeTableSize;

// The DirectInput code of an SDL scancode, or 0 when the key has none.
uint8_t DirectInputCodeOf(int sdlScancode);

}  // namespace kit::detail
