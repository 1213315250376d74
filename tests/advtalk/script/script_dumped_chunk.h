// The bytes of a precompiled chunk, as string.dump makes them, for the tests of what runs precompiled code.
#pragma once

#include <lua.hpp>

#include <string>

inline std::string DumpedChunk(const char* source) {
  lua_State* L = luaL_newstate();
  std::string bytes;
  if (luaL_loadstring(L, source) == LUA_OK) {
    lua_dump(
        L,
        [](lua_State*, const void* p, size_t n, void* out) {
          static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
          return 0;
        },
        &bytes, 0);
  }
  lua_close(L);
  return bytes;
}
