// Counts a script state's allocations by standing in front of its allocator.
#pragma once

#include "advtalk/script/lua_binder.h"

struct LuaAllocCount {
  lua_Alloc real;
  void* ud;
  long calls = 0;
};

// The allocator to install with the count as its user data; frees are not counted.
inline void* CountingAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* count = static_cast<LuaAllocCount*>(ud);
  if (newSize > 0) ++count->calls;
  return count->real(count->ud, ptr, oldSize, newSize);
}
