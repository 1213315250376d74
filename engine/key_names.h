// The display names of the keys, by DirectInput scan code: what the key-configuration screen shows and
// what a replay file may name a key by.
#pragma once

// The display name of a DirectInput scan code; "unknown" for any code without one.
const char16_t* GetKeyName(int scanCode);
