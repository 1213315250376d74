// ScriptHost: the state's set-up, the scenario coroutine and the optional limits. Every Lua call that can
// raise (memory errors included) runs inside a protected call: an unprotected error would end the process.
#include "advtalk/script_host.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

#include "advtalk/lua_binder.h"
#include "kit/dx_log.h"

namespace {

struct SetupCall {
  const ScriptHost::Hook* hook;
  bool openLibraries;
};

struct StartCall {
  const char* path;
  const void* key;
  lua_State** thread;
};

int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  kit::LogAddUtf8(std::string("Unprotected Lua error: ") + (message ? message : "(not a string)"));
  return 0;
}

void OpenLibraries(lua_State* L) {
  luaL_requiref(L, "_G", luaopen_base, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  lua_pop(L, 3);
  OpenLuaBinder(L);
  lua_register(L, "loadfile", LuaLoadFile);  // dofile stays the base library's
}

// Runs a set-up hook; a std::exception it throws becomes a Lua error raised after the handler has ended.
int SetupProtected(lua_State* L) {
  const auto* call = static_cast<const SetupCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  if (call->openLibraries) OpenLibraries(L);
  if (!call->hook || !*call->hook) return 0;
  LuaCallOut out;
  bool failed = false;
  try {
    (*call->hook)(L);
  } catch (const std::exception& e) {
    lua_bind::SetFailure(out, e);
    failed = true;
  }
  if (failed) {
    lua_pushstring(L, out.error);
    return lua_error(L);
  }
  return 0;
}

// Loads and calls one library script: no arguments, results discarded, no message handler.
int LibraryProtected(lua_State* L) {
  const char* path = static_cast<const char*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  if (LoadScriptFile(L, path) != LUA_OK) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

// Makes the coroutine, keeps it in the registry under the host's key, and loads the scenario onto it.
int StartProtected(lua_State* L) {
  const auto* call = static_cast<const StartCall*>(lua_touserdata(L, 1));
  lua_State* thread = lua_newthread(L);
  lua_rawsetp(L, LUA_REGISTRYINDEX, call->key);
  *call->thread = thread;
  lua_pushinteger(L, LoadScriptFile(thread, call->path));
  return 1;
}

int ReportProtected(lua_State* L) {
  auto* target = static_cast<lua_State*>(lua_touserdata(L, 1));
  if (target == L) {
    lua_settop(L, 2);  // the message, passed second
    lua_remove(L, 1);
  }
  ReportLuaError(target);
  return 0;
}

struct FailCall {
  lua_State* thread;
  const char* message;
};

// Puts the message on the suspended coroutine's stack and reports it there, so the backtrace is its own.
int FailProtected(lua_State* L) {
  const auto* call = static_cast<const FailCall*>(lua_touserdata(L, 1));
  lua_pushstring(call->thread, call->message);
  ReportLuaError(call->thread);
  return 0;
}

struct GlobalCall {
  const char* name;
  const char* value;
};

int SetGlobalProtected(lua_State* L) {
  const auto* call = static_cast<const GlobalCall*>(lua_touserdata(L, 1));
  lua_pushstring(L, call->value);
  lua_setglobal(L, call->name);
  return 0;
}

int BudgetExceeded(lua_State* L) {
  lua_pushstring(L, "the script ran too long without waiting");
  return lua_error(L);
}

void BudgetHook(lua_State* L, lua_Debug*) { BudgetExceeded(L); }

}  // namespace

void* ScriptHost::CappedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* allocation = static_cast<Allocation*>(ud);
  const size_t held = ptr ? oldSize : 0;  // without a block, oldSize tells the kind of object
  if (newSize == 0) {
    std::free(ptr);
    allocation->used -= held;
    return nullptr;
  }
  if (newSize > held && allocation->used - held + newSize > allocation->cap) return nullptr;
  void* block = std::realloc(ptr, newSize);
  if (!block) return nullptr;
  allocation->used = allocation->used - held + newSize;
  return block;
}

bool ScriptHost::NewState() {
  allocation_ = Allocation{0, limits_.allocationCap};
  state_ = limits_.allocationCap ? lua_newstate(CappedAlloc, &allocation_) : luaL_newstate();
  if (!state_) {
    kit::LogAddUtf8("The script state could not be made.");
    return false;
  }
  lua_atpanic(state_, Panic);
  ArmBudget(state_);  // before any thread exists: threads inherit the hook
  return true;
}

// Sets (and restarts) the instruction budget of L, when there is one.
void ScriptHost::ArmBudget(lua_State* L) {
  if (limits_.instructionsPerResume > 0) lua_sethook(L, BudgetHook, LUA_MASKCOUNT, limits_.instructionsPerResume);
}

bool ScriptHost::RunProtected(int (*fn)(lua_State*), void* argument) {
  lua_pushcfunction(state_, fn);
  lua_pushlightuserdata(state_, argument);
  return lua_pcall(state_, 1, 0, 0) == LUA_OK;
}

// Reports the error on top of the main state and pops it. A report that cannot be built (no memory) leaves a
// line in the log.
void ScriptHost::ReportOnMain() {
  lua_pushcfunction(state_, ReportProtected);
  lua_insert(state_, -2);
  lua_pushlightuserdata(state_, state_);
  lua_insert(state_, -2);
  if (lua_pcall(state_, 2, 0, 0) != LUA_OK) {
    kit::LogAddUtf8("A script error could not be reported.");
    lua_pop(state_, 1);
  }
}

void ScriptHost::ReportThread() {
  if (!RunProtected(ReportProtected, thread_)) {
    kit::LogAddUtf8("A script error could not be reported.");
    lua_pop(state_, 1);
  }
}

bool ScriptHost::Init(const Hook& registerInterface, const Hook& registerExtension) {
  Close();
  if (!NewState()) return false;
  SetupCall interface{&registerInterface, true};
  SetupCall extension{&registerExtension, false};
  bool ok = RunProtected(SetupProtected, &interface);
  for (const char* library : {kLibraryScript, kCharacterScript}) {
    ArmBudget(state_);
    ok = ok && RunProtected(LibraryProtected, const_cast<char*>(library));
  }
  ok = ok && RunProtected(SetupProtected, &extension);
  if (!ok) {
    ReportOnMain();
    Close();
  }
  return ok;
}

void ScriptHost::Close() {
  if (!state_) return;
  lua_close(state_);
  state_ = nullptr;
  thread_ = nullptr;
}

void ScriptHost::DropThread() {
  if (!state_ || !thread_) return;
  // The key exists while a thread is kept, so clearing it allocates nothing and cannot raise.
  lua_pushnil(state_);
  lua_rawsetp(state_, LUA_REGISTRYINDEX, this);
  thread_ = nullptr;
}

void ScriptHost::FailThread(const char* message) {
  if (!thread_) return;
  FailCall call{thread_, message};
  if (!RunProtected(FailProtected, &call)) {
    kit::LogAddUtf8(std::string("A script error could not be reported: ") + message);
    lua_pop(state_, 1);
  }
  DropThread();
}

bool ScriptHost::SetGlobalString(const char* name, const char* value) {
  if (!state_) return false;
  GlobalCall call{name, value};
  if (RunProtected(SetGlobalProtected, &call)) return true;
  lua_pop(state_, 1);
  return false;
}

bool ScriptHost::Start(const char* path) {
  if (!state_) return false;
  DropThread();
  lua_State* thread = nullptr;
  StartCall call{path, this, &thread};
  lua_pushcfunction(state_, StartProtected);
  lua_pushlightuserdata(state_, &call);
  const int status = lua_pcall(state_, 1, 1, 0);
  thread_ = thread;
  const lua_Integer loaded = status == LUA_OK ? lua_tointeger(state_, -1) : status;
  lua_State* holder = status == LUA_OK ? thread_ : state_;
  if (loaded == LUA_OK) {
    lua_pop(state_, 1);
    return true;
  }
  size_t size = 0;
  const char* message = lua_type(holder, -1) == LUA_TSTRING ? lua_tolstring(holder, -1, &size) : "";
  WriteScriptMessage(message, size);
  lua_pop(state_, 1);
  DropThread();
  return false;
}

ScriptHost::ResumeResult ScriptHost::Resume() {
  if (!thread_) return ResumeResult::kNoThread;
  ArmBudget(thread_);
  const int status = lua_resume(thread_, state_, 0);
  if (status == LUA_YIELD) {
    lua_pop(thread_, lua_gettop(thread_));
    return ResumeResult::kYielded;
  }
  if (status == LUA_OK) {
    DropThread();
    return ResumeResult::kReturned;
  }
  ReportThread();
  DropThread();
  return ResumeResult::kFailed;
}
