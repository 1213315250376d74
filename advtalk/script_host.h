// The script host behind the talk layer: one Lua state with the libraries talk scripts may use and the two
// library scripts, the scenario coroutine started and resumed by the layer, the script loader and the error
// report. The talk layer registers its interface through the two set-up hooks.
#pragma once

#include <cstddef>
#include <functional>

struct lua_State;

/// Loads one chunk onto L's stack from the path (UTF-8, through the mounts and then the disk), preferring a
/// precompiled ".bin" beside it. Returns 0 with the chunk on the stack, or a Lua status (7 for file errors,
/// the parser's code otherwise) with the message; either way exactly one new value.
int LoadScriptFile(lua_State* L, const char* path);
/// The scripts' loadfile(name): the chunk, or nil and the loader's message. Raises when name is missing.
int LuaLoadFile(lua_State* L);
/// Replaces the error value on top of L with the report text (message and backtrace), writes it with a
/// line end to standard output, flushes, and adds each line to the kit's log. Returns 1.
int ReportLuaError(lua_State* L);

/// Writes text and a line end to standard output (flushed), and each non-empty line to the kit's log.
void WriteScriptMessage(const char* text, size_t size);

/// Optional limits, off (0) by default: a cap on the bytes the state holds (past it the allocator refuses,
/// and the runtime raises its memory error) and a budget of Lua instructions per resume.
struct ScriptLimits {
  size_t allocationCap = 0;
  int instructionsPerResume = 0;
};

class ScriptHost {
 public:
  using Hook = std::function<void(lua_State*)>;
  enum class ResumeResult { kYielded, kReturned, kFailed, kNoThread };

  static constexpr const char* kLibraryScript = "talk/script/lib.lua";
  static constexpr const char* kCharacterScript = "talk/script/regData.lua";

  ScriptHost() = default;
  ~ScriptHost() { Close(); }
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  /// Limits for the states made by later Init calls.
  void SetLimits(const ScriptLimits& limits) { limits_ = limits; }

  /// (Re)makes the state: base library (as _G), math and table, the binder, our loadfile; then
  /// registerInterface; then the two library scripts; then registerExtension. On any failure the error is
  /// reported, the state closed, and the result false. A hook may raise Lua errors or throw std::exception.
  bool Init(const Hook& registerInterface, const Hook& registerExtension);
  void Close();
  lua_State* State() const { return state_; }

  /// Drops the running scenario, makes a new coroutine and loads path onto it. On a load failure the loader's
  /// message goes to standard output and the log, and no coroutine is left. False then and without a state.
  bool Start(const char* path);
  /// Resumes the coroutine once: yielded (it stays), returned (dropped) or failed (reported, dropped).
  ResumeResult Resume();
  bool HasThread() const { return thread_ != nullptr; }
  /// Forgets the coroutine wherever it is suspended; the state collects it.
  void DropThread();
  /// Reports a suspended coroutine as failed with this message and the backtrace of where it waits, then
  /// drops it.
  void FailThread(const char* message);
  /// Sets a global of the state to a string; false without a state or when it fails (no memory).
  bool SetGlobalString(const char* name, const char* value);

  /// Bytes the state holds while the allocation cap is in force.
  size_t AllocatedBytes() const { return allocation_.used; }

 private:
  struct Allocation {
    size_t used = 0;
    size_t cap = 0;
  };
  static void* CappedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);
  bool NewState();
  void ArmBudget(lua_State* L);
  bool RunProtected(int (*fn)(lua_State*), void* argument);
  void ReportOnMain();
  void ReportThread();

  lua_State* state_ = nullptr;
  lua_State* thread_ = nullptr;  // reachable from the registry under this host's address
  ScriptLimits limits_;
  Allocation allocation_;
};
