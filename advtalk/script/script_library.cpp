// The libraries talk scripts see: the base library (as _G), math and table, with every way out of the talk
// data closed and every bulk call charged to the run's work budget.
//
// What a script can reach beyond its own state: files only through loadfile (names under talk/, as source
// text) and standard output through print. dofile is gone (it read any path, or standard input, with the C
// library); load takes source text only (a doctored precompiled chunk can read and write memory at will);
// io, os, package, require, debug, string, coroutine and utf8 are never opened. A table finaliser (__gc)
// runs with the instruction hook off, so no budget could stop one: setmetatable refuses them; xpcall's
// message handler would too when the budget stops the run inside the hook, so it runs after the protected
// call instead. Collector tuning stays the game's. The table functions, load, print and a full collection
// do work in C that no instruction counts; each is charged by the size of that work before it runs.
#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "advtalk/script/lua_binder.h"
#include "advtalk/script/script_host.h"

namespace {

constexpr uint64_t kParseBytesPerUnit = 16;
constexpr uint64_t kPrintBytesPerUnit = 8;

// Calls the function this closure wraps (upvalue 1) with the same arguments; returns all its results.
int CallWrapped(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// The integer argument at index, or fallback when it is absent (nil); 0 for anything else (the wrapped
// function then raises its own argument error).
lua_Integer IntegerOr(lua_State* L, int index, lua_Integer fallback) {
  if (lua_isnoneornil(L, index)) return fallback;
  int isInteger = 0;
  const lua_Integer value = lua_tointegerx(L, index, &isInteger);
  return isInteger ? value : 0;
}

// Elements from first to last, as the table functions walk them; 0 for an empty range. Saturates rather
// than overflowing (the ranges come from the script): the whole integer range has 2^64 elements, one more
// than the type holds, and wrapped to 0 it would charge nothing for a walk that never ends.
uint64_t RangeSize(lua_Integer first, lua_Integer last) {
  if (last < first) return 0;
  const uint64_t span = static_cast<uint64_t>(last) - static_cast<uint64_t>(first);
  return span == UINT64_MAX ? span : span + 1;
}

// The length the table functions use (the __len metamethod included); 0 for a value that has none.
uint64_t LengthOf(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TTABLE && !luaL_getmetafield(L, index, "__len")) return 0;
  if (type != LUA_TTABLE) lua_pop(L, 1);
  const lua_Integer n = luaL_len(L, index);
  return n > 0 ? static_cast<uint64_t>(n) : 0;
}

// ---- Base library -------------------------------------------------------------------------------------

// load(chunk [, chunkname [, mode [, env]]]) with the mode forced to text whatever the script passes. A
// reader function's pieces are charged as they come (upvalue 1: the script's reader).
int CountingReader(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_call(L, 0, 1);
  if (lua_type(L, -1) == LUA_TSTRING) ScriptHost::ChargeWork(L, lua_rawlen(L, -1) / kParseBytesPerUnit);
  return 1;
}

int TextLoad(lua_State* L) {
  if (lua_gettop(L) < 3) lua_settop(L, 3);
  if (lua_type(L, 1) == LUA_TSTRING) {
    ScriptHost::ChargeWork(L, lua_rawlen(L, 1) / kParseBytesPerUnit);
  } else if (lua_type(L, 1) == LUA_TFUNCTION) {
    lua_pushvalue(L, 1);
    lua_pushcclosure(L, CountingReader, 1);
    lua_replace(L, 1);
  }
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  return CallWrapped(L);
}

int SetMetatableWithoutFinaliser(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    const int type = lua_rawget(L, 2);
    lua_pop(L, 1);
    if (type != LUA_TNIL) return luaL_error(L, "talk scripts cannot set finalisers (__gc)");
  }
  return CallWrapped(L);
}

// xpcall(f, msgh, ...) with f called under no message handler and msgh called on f's error once the
// protected call has returned. The runtime calls msgh where the error is raised, and the budget raises its
// error inside the count hook, where no hook is called: a handler there ran uncounted, for ever if it looped.
// Here the handler runs as ordinary code, so the budget stops it too (once spent, its first instruction
// raises again). As the runtime does, a handler that raises is given its own error, up to a depth, and
// memory errors reach no handler. f may yield, as under the runtime's own xpcall.
constexpr int kHandlerDepth = 8;

int FinishXpcall(lua_State* L, int status, lua_KContext extra) {
  if (status == LUA_OK || status == LUA_YIELD) return lua_gettop(L) - static_cast<int>(extra);
  for (int depth = 0; status == LUA_ERRRUN && depth < kHandlerDepth; ++depth) {
    lua_pushvalue(L, 2);
    lua_insert(L, -2);
    status = lua_pcall(L, 1, 1, 0);
    if (status == LUA_OK) break;
  }
  if (status == LUA_ERRRUN) {
    lua_pop(L, 1);
    lua_pushliteral(L, "error in error handling");
  }
  lua_pushboolean(L, 0);
  lua_insert(L, -2);
  return 2;
}

int XpcallAfterward(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, 1);
  lua_rotate(L, 3, 2);  // f, msgh, true, f, arguments...
  return FinishXpcall(L, lua_pcallk(L, n - 2, LUA_MULTRET, 0, 2, FinishXpcall), 2);
}

// Only the questions and a collection; stop, restart, setpause and setstepmul would tune the game's state.
int CollectGarbage(lua_State* L) {
  const char* option = luaL_optstring(L, 1, "collect");
  const std::string_view o(option);
  if (o == "collect" || o == "step") {
    ScriptHost::ChargeCollection(L);
  } else if (o != "count" && o != "isrunning") {
    return luaL_error(L, "collectgarbage(\"%s\") is not available to talk scripts", option);
  }
  return CallWrapped(L);
}

int ChargedPrint(lua_State* L) {
  uint64_t bytes = 1;
  for (int i = 1; i <= lua_gettop(L); ++i) bytes += lua_type(L, i) == LUA_TSTRING ? lua_rawlen(L, i) + 1 : 32;
  ScriptHost::ChargeWork(L, bytes / kPrintBytesPerUnit);
  return CallWrapped(L);
}

// ---- Table library: each charged one unit an element it walks -----------------------------------------

int ChargedMove(lua_State* L) {  // move(a1, f, e, t [, a2])
  ScriptHost::ChargeWork(L, RangeSize(IntegerOr(L, 2, 0), IntegerOr(L, 3, 0)));
  return CallWrapped(L);
}

int ChargedRange(lua_State* L) {  // unpack(list [, i [, j]]) and concat(list [, sep [, i [, j]]])
  const int first = lua_tointeger(L, lua_upvalueindex(2));
  const lua_Integer from = IntegerOr(L, first, 1);
  const lua_Integer to = lua_isnoneornil(L, first + 1) ? static_cast<lua_Integer>(LengthOf(L, 1))
                                                       : IntegerOr(L, first + 1, 0);
  ScriptHost::ChargeWork(L, RangeSize(from, to));
  return CallWrapped(L);
}

int ChargedShift(lua_State* L) {  // insert and remove shift up to the whole list
  ScriptHost::ChargeWork(L, LengthOf(L, 1) + 1);
  return CallWrapped(L);
}

int ChargedSort(lua_State* L) {
  const uint64_t n = LengthOf(L, 1);
  ScriptHost::ChargeWork(L, n < 2 ? 1 : n * static_cast<uint64_t>(std::log2(static_cast<double>(n)) + 1));
  return CallWrapped(L);
}

// Replaces table[name] with fn closing over the original (and `extra` more upvalues pushed before the call).
void Wrap(lua_State* L, int table, const char* name, lua_CFunction fn, int extra = 0) {
  lua_getfield(L, table, name);
  if (extra) lua_insert(L, -1 - extra);
  lua_pushcclosure(L, fn, 1 + extra);
  lua_setfield(L, table, name);
}

}  // namespace

void OpenTalkLibraries(lua_State* L) {
  luaL_requiref(L, "_G", luaopen_base, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  lua_pop(L, 3);
  lua_pushglobaltable(L);
  const int g = lua_gettop(L);
  lua_pushnil(L);
  lua_setfield(L, g, "dofile");
  lua_pushcfunction(L, LuaLoadFile);
  lua_setfield(L, g, "loadfile");
  Wrap(L, g, "load", TextLoad);
  Wrap(L, g, "setmetatable", SetMetatableWithoutFinaliser);
  lua_pushcfunction(L, XpcallAfterward);
  lua_setfield(L, g, "xpcall");
  Wrap(L, g, "collectgarbage", CollectGarbage);
  Wrap(L, g, "print", ChargedPrint);
  lua_getfield(L, g, LUA_TABLIBNAME);
  const int t = lua_gettop(L);
  Wrap(L, t, "move", ChargedMove);
  lua_pushinteger(L, 2);
  Wrap(L, t, "unpack", ChargedRange, 1);
  lua_pushinteger(L, 3);
  Wrap(L, t, "concat", ChargedRange, 1);
  Wrap(L, t, "insert", ChargedShift);
  Wrap(L, t, "remove", ChargedShift);
  Wrap(L, t, "sort", ChargedSort);
  lua_pop(L, 2);
}
