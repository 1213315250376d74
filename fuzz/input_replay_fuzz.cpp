// libFuzzer target: the input replay parser over arbitrary bytes. Accepted files keep their frames ascending
// and every `player` position within its bound.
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
  for (size_t i = 0; i < events.size(); ++i) {
    const ReplayEvent& e = events[i];
    if (e.frame < 1 || (i > 0 && e.frame < events[i - 1].frame)) __builtin_trap();
    if (e.kind == ReplayEventKind::Player && (e.a < -1000000 || e.a > 1000000 || e.b < -1000000 || e.b > 1000000))
      __builtin_trap();
  }
  return 0;
}
