// libFuzzer target: the input replay parser over arbitrary bytes. Accepted files keep their frames ascending.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ReplayEvent> events;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ParseInputReplay(text, events, error)) {
    if (!events.empty() || error.empty()) __builtin_trap();
    return 0;
  }
  for (size_t i = 1; i < events.size(); ++i)
    if (events[i].frame < events[i - 1].frame || events[i].frame < 1) __builtin_trap();
  return 0;
}
