// The scenario table: numbers that share a script list it once each.
#include "advtalk/script/scenario_table.h"

#include <array>
#include <cstddef>

namespace {
// Indexed by scenario number and sized by kScenarioIdLimit, so more than 33 entries would not
// compile and any entry left out would be null. Slots 26 to 29 stay null, so those numbers play
// nothing.
constexpr std::array<const char*, kScenarioIdLimit> kScenarioPaths = {
    "talk/script/scenario/talk_00_opening.lua",     // 0
    "talk/script/scenario/talk_01.lua",             // 1
    "talk/script/scenario/talk_01_stage.lua",       // 2
    "talk/script/scenario/talk_01_clear.lua",       // 3
    "talk/script/scenario/talk_02.lua",             // 4
    "talk/script/scenario/talk_02_stage.lua",       // 5
    "talk/script/scenario/talk_02_clear.lua",       // 6
    "talk/script/scenario/talk_03.lua",             // 7
    "talk/script/scenario/talk_03_clear.lua",       // 8
    "talk/script/scenario/talk_04_start.lua",       // 9
    "talk/script/scenario/talk_04_start02.lua",     // 10
    "talk/script/scenario/talk_04_clear.lua",       // 11
    "talk/script/scenario/talk_04_clear02.lua",     // 12
    "talk/script/scenario/talk_05.lua",             // 13
    "talk/script/scenario/talk_05_clear.lua",       // 14
    "talk/script/scenario/talk_06_start.lua",       // 15
    "talk/script/scenario/talk_06_event.lua",       // 16
    "talk/script/scenario/talk_06_event02.lua",     // 17
    "talk/script/scenario/talk_06_event03.lua",     // 18
    "talk/script/scenario/talk_06.lua",             // 19
    "talk/script/scenario/talk_06_clear.lua",       // 20
    "talk/script/scenario/talk_exflag01.lua",       // 21
    "talk/script/scenario/talk_exflag02.lua",       // 22
    "talk/script/scenario/.lua",                    // 23
    "talk/script/scenario/.lua",                    // 24
    "talk/script/scenario/.lua",                    // 25
    nullptr, nullptr, nullptr, nullptr,             // 26..29
    "talk/script/scenario/talk_01_02_event.lua",    // 30
    "talk/script/scenario/talk_06_event02.lua",     // 31
    "talk/script/scenario/talk_06_event03.lua",     // 32
};
}  // namespace

// Gives the table's entry for id: a path, or null when id is outside the table or its slot is
// empty.
const char* ScenarioScriptPath(int id) {
  // Checks the range before the cast, since a negative int cast to size_t would wrap to a huge
  // index; for example, -1 and 33 both give null here.
  if (id < 0 || id >= kScenarioIdLimit) return nullptr;
  // Here id lies in 0..32 and keeps its value through the cast; 27 yields the slot's null.
  return kScenarioPaths[static_cast<std::size_t>(id)];
}
