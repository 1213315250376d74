// The talk engine's facing direction, registered for scripts as eDir (no call of the interface takes it).
#pragma once

enum class eDirection { right = 0, left = 1 };

struct LuaEnum;

// Script registration (CADVRect_binding.cpp, with the value types).
extern const LuaEnum kEDirEnum;
