// Scenario numbers, by which scenes start talks, and the script each one plays.
#pragma once

// The script path of a scenario number as the script loader takes it, or null for a number no talk uses.
// The path is stored as written, so 23..25 name a script with no scenario name.
const char* ScenarioScriptPath(int id);

// Scenario numbers run from 0 to one below this; everything at or above it is unused.
inline constexpr int kScenarioIdLimit = 33;
