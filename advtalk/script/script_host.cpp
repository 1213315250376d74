// ScriptHost: the state's set-up, the scenario coroutine and the limits. Every Lua call that can raise
// (memory errors included) runs inside a protected call: an unprotected error would end the process. A
// failure is reported from C++ memory, then the memory the script held is collected.
#include "advtalk/script/script_host.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "advtalk/script/lua_binder.h"
#include "kit/dx_log.h"

namespace {

// Registry keys: the host's meter (a light userdata) and the budget message, made with the state so that
// raising it needs no memory.
const char kMeterKey = 0;
const char kBudgetMessageKey = 0;

// Instructions between two looks at the budget; a run stops at most this many past it.
constexpr int kHookStep = 1000;
// Bulk work per allocated byte: copying, filling and the collector's later look at the block.
constexpr size_t kAllocBytesPerUnit = 64;
// Bytes a script's calls may read from files (pictures, character settings, voices) per unit of the budget:
// kTalkScriptLimits lets a resume read about 3 MiB, so a resume spent on reading new files ends within tens
// of milliseconds (bench/script_host_bench.cpp), while the demo's busiest resume spends 339 of its about 350
// units on the 200 KiB sheet and the 140 KiB voice it reads.
constexpr uint64_t kReadBytesPerUnit = 1024;
// Bytes held by every host's state together (hosts live on the main thread only).
size_t allHostsBytes = 0;

struct SetupCall {
  const ScriptHost::Hook* hook;
  bool openLibraries;
  const void* meter;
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

// Runs a set-up hook; a std::exception it throws becomes a Lua error raised after the handler has ended.
int SetupProtected(lua_State* L) {
  const auto* call = static_cast<const SetupCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  if (call->openLibraries) {
    lua_pushlightuserdata(L, const_cast<void*>(call->meter));
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kMeterKey);
    lua_pushstring(L, ScriptHost::kBudgetMessage);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kBudgetMessageKey);
    OpenTalkLibraries(L);
    OpenLuaBinder(L);
  }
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

int CollectProtected(lua_State* L) {
  lua_gc(L, LUA_GCCOLLECT, 0);
  return 0;
}

[[noreturn]] void RaiseBudget(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kBudgetMessageKey);
  lua_error(L);
  std::abort();  // lua_error does not return
}

// "source:line" of the innermost Lua function on L's stack; empty when none runs Lua code.
std::string InnermostPlace(lua_State* L) {
  lua_Debug ar;
  for (int level = 0; level < 64 && lua_getstack(L, level, &ar); ++level) {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0) return std::string(ar.short_src) + ":" + std::to_string(ar.currentline);
  }
  return {};
}

// The pool every scenario's share is opened in, for the whole run.
kit::LogSharePool& TalksLogPool() {
  static kit::LogSharePool pool("the talks", kTalksLogPercent);
  return pool;
}

}  // namespace

ScriptHost::Meter* ScriptHost::MeterOf(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kMeterKey);
  auto* meter = static_cast<Meter*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return meter;
}

size_t ScriptHost::AllHostsBytes() { return allHostsBytes; }

// A full collection walks the whole heap in C, where no instruction is counted. Collecting the largest heap
// the cap allows costs half a resume's budget, so a talk may collect in any resume whatever its heap, and a
// loop of collections still stops. Without a cap the heap is charged as freshly allocated bytes.
uint64_t ScriptHost::CollectionUnits(const Meter& m) {
  if (!m.cap) return m.used / kAllocBytesPerUnit;
  return static_cast<uint64_t>(static_cast<double>(m.used) / static_cast<double>(m.cap) *
                               static_cast<double>(m.budget) / 2);
}

// What is spent once the run is stopped (the refused allocations of its unwinding) spent none of its budget.
void ScriptHost::Spend(Meter& m, int64_t units, BudgetCharge charge) {
  m.spent += units;
  if (!m.exhausted) m.spentOn[static_cast<size_t>(charge)] += units;
}

// The charge that spent the most of the run's budget; the one that crossed its end when two spent alike.
BudgetCharge ScriptHost::MostSpentOn(const Meter& m) {
  BudgetCharge most = m.charge;
  for (BudgetCharge charge : {BudgetCharge::kWork, BudgetCharge::kStrings, BudgetCharge::kReads}) {
    if (m.spentOn[static_cast<size_t>(charge)] > m.spentOn[static_cast<size_t>(most)]) most = charge;
  }
  return most;
}

void ScriptHost::ChargeCollection(lua_State* L) {
  if (const Meter* m = MeterOf(L)) ChargeWork(L, CollectionUnits(*m));
}

void* ScriptHost::MeteredAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* m = static_cast<Meter*>(ud);
  const size_t held = ptr ? oldSize : 0;  // without a block, oldSize tells the kind of object
  if (newSize == 0) {
    std::free(ptr);
    m->used -= held;
    allHostsBytes -= held;
    return nullptr;
  }
  if (newSize > held) {
    // A refused allocation makes the runtime collect everything before it fails; that sweep is charged.
    const bool counting = m->armed && m->budget > 0;
    const bool overCap = m->cap && m->used - held + newSize > m->cap;
    const bool longString = m->budget > 0 && !ptr && oldSize == LUA_TSTRING && newSize > kMaxStringBytes;
    if (overCap || longString) {
      if (counting) Spend(*m, static_cast<int64_t>(CollectionUnits(*m)), BudgetCharge::kWork);
      m->stringRefused = !overCap;
      return nullptr;
    }
    if (counting) {
      Spend(*m, static_cast<int64_t>(newSize / kAllocBytesPerUnit), BudgetCharge::kWork);
      if (m->exhausted || m->spent > m->budget) {
        if (!m->exhausted) m->charge = BudgetCharge::kWork;
        m->exhausted = true;
        return nullptr;
      }
    }
  }
  void* block = std::realloc(ptr, newSize);
  if (!block) return nullptr;
  m->used = m->used - held + newSize;
  allHostsBytes = allHostsBytes - held + newSize;
  return block;
}

void ScriptHost::WorkHook(lua_State* L, lua_Debug*) {
  Meter* m = MeterOf(L);
  if (!m || !m->armed || m->budget <= 0) return;
  if (!m->exhausted) {
    Spend(*m, m->hookStep, BudgetCharge::kWork);
    m->exhausted = m->spent >= m->budget;
    m->charge = BudgetCharge::kWork;
  }
  if (!m->exhausted) return;
  Stop(L, m);
}

// Ends the run on L: from now on every instruction raises again. The place is kept for the report (the main
// state's stack is gone by the time its protected call returns).
void ScriptHost::Stop(lua_State* L, Meter* m) {
  if (m->place.empty()) {
    try {
      m->place = InnermostPlace(L);
    } catch (const std::exception&) {
    }
  }
  lua_sethook(L, WorkHook, LUA_MASKCOUNT, 1);
  RaiseBudget(L);
}

void ScriptHost::ChargeWork(lua_State* L, uint64_t units, BudgetCharge charge) {
  Meter* m = MeterOf(L);
  if (!m || !m->armed || m->budget <= 0) return;
  if (!m->exhausted) {
    const uint64_t left = static_cast<uint64_t>(std::max<int64_t>(m->budget - m->spent, 0));
    m->spent += static_cast<int64_t>(std::min(units, left + 1));
    // The whole charge is what the call asked of the budget, even past its end.
    m->spentOn[static_cast<size_t>(charge)] += static_cast<int64_t>(std::min<uint64_t>(units, INT64_MAX / 2));
    m->exhausted = units > left;
    m->charge = charge;
  }
  if (!m->exhausted) return;
  Stop(L, m);
}

void ScriptHost::ChargeRead(uint64_t bytes) {
  if (!meter_.armed || !meter_.running || meter_.budget <= 0) return;
  const uint64_t before = meter_.readBytes / kReadBytesPerUnit;
  meter_.readBytes += bytes;
  ChargeWork(meter_.running, meter_.readBytes / kReadBytesPerUnit - before, BudgetCharge::kReads);
}

bool ScriptHost::NewState() {
  meter_ = Meter{};
  meter_.cap = limits_.allocationCap;
  meter_.budget = limits_.instructionsPerResume;
  state_ = lua_newstate(MeteredAlloc, &meter_);
  if (!state_) {
    kit::LogAddUtf8("The script state could not be made.");
    return false;
  }
  lua_atpanic(state_, Panic);
  return true;
}

// Starts counting a run on L (a library script on the main state, or a resume of the coroutine).
void ScriptHost::Arm(lua_State* L) {
  meter_.spent = 0;
  meter_.exhausted = false;
  meter_.stringRefused = false;
  meter_.charge = BudgetCharge::kWork;
  meter_.spentOn = {};
  meter_.readBytes = 0;
  meter_.running = L;
  meter_.place.clear();
  meter_.armed = true;
  if (meter_.budget > 0) {
    meter_.hookStep = static_cast<int>(std::min<int64_t>(meter_.budget, kHookStep));
    lua_sethook(L, WorkHook, LUA_MASKCOUNT, meter_.hookStep);
  }
}

void ScriptHost::Disarm() {
  meter_.armed = false;
  meter_.running = nullptr;
}

void ScriptHost::NoteFailure(lua_State* L, int status) {
  failure_ = meter_.exhausted                                ? ScriptFailure::kBudget
             : status == LUA_ERRMEM && meter_.stringRefused ? ScriptFailure::kLongString
             : status == LUA_ERRMEM                         ? ScriptFailure::kMemory
                                                            : ScriptFailure::kError;
  budgetCharge_ = MostSpentOn(meter_);
  try {
    failurePlace_ = InnermostPlace(L);
    if (failure_ == ScriptFailure::kBudget && !meter_.place.empty()) failurePlace_ = meter_.place;
  } catch (const std::exception&) {
    failurePlace_.clear();
  }
}

int ScriptHost::RunProtected(int (*fn)(lua_State*), void* argument) {
  lua_pushcfunction(state_, fn);
  lua_pushlightuserdata(state_, argument);
  return lua_pcall(state_, 1, 0, 0);
}

// Frees what a failed run left (its coroutine's stack, its garbage) before anything else needs memory.
void ScriptHost::Collect() {
  if (state_ && RunProtected(CollectProtected, nullptr) != LUA_OK) lua_pop(state_, 1);
}

// Reports the error value at index `message` of L (on L's stack), then pops it; the text of a budget or
// memory failure names where the script stopped. Everything is built in C++ memory: the state may be full.
void ScriptHost::Report(lua_State* L, int message) {
  std::string report;
  try {
    std::string text = ScriptErrorText(L, message);
    if (failure_ == ScriptFailure::kBudget) {
      text = budgetCharge_ == BudgetCharge::kStrings ? kStringBudgetMessage
             : budgetCharge_ == BudgetCharge::kReads ? kReadBudgetMessage
                                                     : kBudgetMessage;
    }
    if (failure_ == ScriptFailure::kLongString) {
      text = "a string past the cap of " + std::to_string(kMaxStringBytes) + " bytes was refused";
    }
    if (failure_ != ScriptFailure::kError && !failurePlace_.empty()) text = failurePlace_ + ": " + text;
    report = BuildScriptReport(L, text);
  } catch (const std::exception&) {
    report = "ERROR: a script failed and its report could not be built (no memory)";
  }
  lua_settop(L, message - 1);
  if (L == thread_) DropThread();
  Collect();
  WriteScriptMessage(report.data(), report.size());
}

bool ScriptHost::Init(const Hook& registerInterface, const Hook& registerExtension) {
  Close();
  failure_ = ScriptFailure::kNone;
  if (!NewState()) return false;
  SetupCall interface{&registerInterface, true, &meter_};
  SetupCall extension{&registerExtension, false, &meter_};
  int status = RunProtected(SetupProtected, &interface);
  for (const char* library : {kLibraryScript, kCharacterScript}) {
    if (status != LUA_OK) break;
    Arm(state_);
    status = RunProtected(LibraryProtected, const_cast<char*>(library));
    Disarm();
  }
  if (status == LUA_OK) status = RunProtected(SetupProtected, &extension);
  if (status == LUA_OK) return true;
  NoteFailure(state_, status);
  Report(state_, lua_gettop(state_));
  Close();
  return false;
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
  failure_ = ScriptFailure::kError;
  std::string report;
  try {
    report = BuildScriptReport(thread_, message);
  } catch (const std::exception&) {
    report = std::string("ERROR: ") + message;
  }
  DropThread();
  Collect();
  WriteScriptMessage(report.data(), report.size());
}

bool ScriptHost::SetGlobalString(const char* name, const char* value) {
  if (!state_) return false;
  GlobalCall call{name, value};
  if (RunProtected(SetGlobalProtected, &call) == LUA_OK) return true;
  lua_pop(state_, 1);
  return false;
}

bool ScriptHost::Start(const char* path) {
  if (!state_) return false;
  DropThread();
  failure_ = ScriptFailure::kNone;
  logShare_.Open(std::string("the talk ") + path, kScenarioLogShareBytes, &TalksLogPool());
  const kit::LogShareScope logScope(logShare_);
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
  failure_ = loaded == LUA_ERRMEM ? ScriptFailure::kMemory : ScriptFailure::kError;
  size_t size = 0;
  const char* message = lua_type(holder, -1) == LUA_TSTRING ? lua_tolstring(holder, -1, &size) : "";
  WriteScriptMessage(message, size);
  lua_pop(state_, 1);
  DropThread();
  return false;
}

ScriptHost::ResumeResult ScriptHost::Resume() {
  if (!thread_) return ResumeResult::kNoThread;
  const kit::LogShareScope logScope(logShare_);
  Arm(thread_);
  const int status = lua_resume(thread_, state_, 0);
  Disarm();
  if (status == LUA_YIELD) {
    lua_pop(thread_, lua_gettop(thread_));
    return ResumeResult::kYielded;
  }
  if (status == LUA_OK) {
    DropThread();
    return ResumeResult::kReturned;
  }
  NoteFailure(thread_, status);
  Report(thread_, lua_gettop(thread_));
  return ResumeResult::kFailed;
}
