// libFuzzer target: the INI integer reader over arbitrary text, with the entries KeyMap.ini asks for. Every
// value is its default or a parsed integer inside the reader's stated range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kit::kMaxIniFileBytes) return 0;
  kit::IniInteger entries[] = {{"PADNO", 0},   {"KEYBOARD", 0},   {"DECIDE", 0},
                               {"KEY_UP", 200}, {"KEY_LEFT", 203}, {"KEY_MENU", 1}};
  kit::ParseIniIntegers(std::string_view(reinterpret_cast<const char*>(data), size), "PLAYER1", entries);
  for (const kit::IniInteger& entry : entries)
    if (entry.value != entry.defaultValue &&
        (entry.value < -kit::kIniOutOfRange || entry.value > kit::kIniOutOfRange))
      __builtin_trap();
  return 0;
}
