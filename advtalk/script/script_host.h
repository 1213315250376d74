// The script host behind the talk layer: one Lua state with the libraries talk scripts may use and the two
// library scripts, the scenario coroutine started and resumed by the layer, the script loader and the error
// report. The talk layer registers its interface through the two set-up hooks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/dx_log.h"

struct lua_State;

/// Who names a file to load. The game's own loads (library scripts, scenarios) take a precompiled ".bin"
/// chunk when it comes from the mounted data under talk/: the runtime runs such chunks unchecked, so only the
/// game's shipped data may hold one. A name a script passes loads as source text only.
enum class ScriptSource { kGame, kScript };

/// Loads one chunk onto L's stack from the path (UTF-8, through the mounts and then the disk), preferring a
/// ".bin" beside it. Returns 0 with the chunk on the stack, or a Lua status (7 for file errors, the parser's
/// code otherwise) with the message; either way exactly one new value.
int LoadScriptFile(lua_State* L, const char* path, ScriptSource source = ScriptSource::kGame);
/// The scripts' loadfile(name): the chunk (source text only), or nil and the loader's message. Raises, the
/// reason before the name, for a missing name and for a name outside the talk data (empty, one
/// ResolveScriptPath refuses, with a ".." part, or not under talk/).
int LuaLoadFile(lua_State* L);
/// Why a script may not load the name ("it is absolute"), or null when it may.
const char* RefusedScriptName(const char* name, size_t size);

/// The longest part of a path between separators ('/' or '\\') a file system holds, in bytes.
inline constexpr size_t kMaxScriptPathPartBytes = 255;
/// Refuses a path from a script that the file layer could not open whole, before anything looks it up:
/// longer than kMaxFilePathUnits UTF-16 units, or with a part past kMaxScriptPathPartBytes. Throws
/// LuaMessageError: `what` (such as "the image path"), why with the sizes, then the path's start. A bound
/// call raising it ends the script with that one line, as the binder's other refusals do.
void CheckScriptPath(const char* what, std::string_view path);
/// A path a script names in the game's data, resolved as the file layer is asked for it: '\\' as '/', "."
/// parts and repeated separators dropped, each ".." taking away the part before it ("img/./a//b/../c.png" is
/// "img/a/c.png"), so each file has one spelling. Throws LuaMessageError, the reason before the path's start,
/// for a path CheckScriptPath refuses, one holding a NUL byte, an absolute one (a leading separator, or a
/// colon anywhere, as the file layer takes it) and one whose ".." parts climb above the data's root.
std::string ResolveScriptPath(const char* what, std::string_view path);
/// Replaces the error value on top of L with the report text (message and backtrace), writes it with a
/// line end to standard output, flushes, and adds each line to the kit's log. Returns 1.
int ReportLuaError(lua_State* L);
/// The report text of the message and of L's stack, built without Lua memory
/// (a state out of memory can still be reported). At most the first 10 and last 11 levels are listed.
std::string BuildScriptReport(lua_State* L, const std::string& message);
/// An error value as the report shows it: a string or number as text, anything else as
/// "(error object is a <type> value)". Needs no memory of the state.
std::string ScriptErrorText(lua_State* L, int index);

/// Writes text and a line end to standard output (flushed), and each non-empty line to the kit's log.
void WriteScriptMessage(const char* text, size_t size);
/// Opens the libraries talk scripts see into L (script_library.cpp): the base library, math and table, with
/// every way out of the talk data closed and every bulk call charged to the run's work budget.
void OpenTalkLibraries(lua_State* L);

/// Optional limits, off (0) by default: a cap on the bytes the state holds (past it the allocator refuses,
/// and the runtime raises its memory error) and a work budget per resume, counted in Lua instructions plus
/// the bulk work of library calls (bytes allocated or parsed, table elements moved).
struct ScriptLimits {
  size_t allocationCap = 0;
  int64_t instructionsPerResume = 0;
};

/// The limits the game runs talk scripts with: over eight times the work of the busiest run of the demo talks
/// (a resume of about 350 units, 339 of them for the bytes it reads: a 200 KiB sheet and a voice), and a
/// state cap far over the demo's peak of 0.12 MiB.
inline constexpr ScriptLimits kTalkScriptLimits{16u << 20, 3000};

/// How the last failed run ended: kLongString when the memory error came from the string cap.
enum class ScriptFailure { kNone, kError, kBudget, kMemory, kLongString };
/// What a run spent the last of its budget on: instructions (and the bulk work of library calls), the bytes
/// of the strings given to bound calls, or the bytes its calls read from files.
enum class BudgetCharge { kWork, kStrings, kReads };

/// The log each scenario's script may fill with the lines it causes (its error reports, what the calls it
/// makes log), from its start on.
inline constexpr int64_t kScenarioLogShareBytes = 256 << 10;
/// The part of the run's log, in percent of its cap, that every scenario's share takes together. Half: the
/// game's own lines (and the layer's about each talk) keep the other half however many talks flood, while
/// at the kit's 16 MiB the talks' half still holds 32 whole shares, ten times the demo's talks.
inline constexpr int kTalksLogPercent = 50;

class ScriptHost {
 public:
  using Hook = std::function<void(lua_State*)>;
  enum class ResumeResult { kYielded, kReturned, kFailed, kNoThread };

  static constexpr const char* kLibraryScript = "talk/script/lib.lua";
  static constexpr const char* kCharacterScript = "talk/script/regData.lua";
  /// The error text of a run past its budget (the place it stopped is put before it), by what spent it.
  static constexpr const char* kBudgetMessage = "the script ran too long without waiting";
  static constexpr const char* kStringBudgetMessage = "the script gave its calls too many string bytes without waiting";
  static constexpr const char* kReadBudgetMessage = "the script's calls read too many bytes from files without waiting";
  /// Under a budget no string (with the runtime's few bytes of header) is longer.
  static constexpr size_t kMaxStringBytes = 64u << 10;

  ScriptHost() = default;
  ~ScriptHost() { Close(); }
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  /// Limits for the states made by later Init calls.
  void SetLimits(const ScriptLimits& limits) { limits_ = limits; }
  const ScriptLimits& Limits() const { return limits_; }

  /// (Re)makes the state: the talk libraries (script_library.cpp), the binder; then registerInterface; then
  /// the two library scripts; then registerExtension. On any failure the error is reported, the state
  /// closed, and the result false. A hook may raise Lua errors or throw std::exception.
  bool Init(const Hook& registerInterface, const Hook& registerExtension);
  void Close();
  lua_State* State() const { return state_; }

  /// Drops the running scenario, makes a new coroutine and loads path onto it. On a load failure the loader's
  /// message goes to standard output and the log, and no coroutine is left. False then and without a state.
  /// The lines the scenario causes in its load and its resumes, reports included, are charged to a share of
  /// the log of its own (kScenarioLogShareBytes), opened here within every talk's part (kTalksLogPercent);
  /// the layer's lines about the talk are not.
  bool Start(const char* path);
  /// Resumes the coroutine once: yielded (it stays), returned (dropped) or failed (reported, dropped, and
  /// the memory it held collected).
  ResumeResult Resume();
  bool HasThread() const { return thread_ != nullptr; }
  /// Forgets the coroutine wherever it is suspended; the state collects it.
  void DropThread();
  /// Reports a suspended coroutine as failed with this message and the backtrace of where it waits, then
  /// drops it.
  void FailThread(const char* message);
  /// Sets a global of the state to a string; false without a state or when it fails (no memory).
  bool SetGlobalString(const char* name, const char* value);

  /// How the last failed Init, Start or Resume ended, and where ("path:line", empty when not known).
  ScriptFailure LastFailure() const { return failure_; }
  /// What the last run that failed past its budget spent the most of it on (a charge crossing its end counted
  /// whole): a run that read nearly all of it and then stopped on an instruction ran out on its reads.
  BudgetCharge LastBudgetCharge() const { return budgetCharge_; }
  const std::string& FailurePlace() const { return failurePlace_; }

  /// Bytes the state holds.
  size_t AllocatedBytes() const { return meter_.used; }
  /// Bytes the states of every host hold together.
  static size_t AllHostsBytes();
  /// Work units the last resume (or library script) used.
  int64_t WorkSpent() const { return meter_.spent; }

  /// Charges units of bulk work (or of what `charge` names) to the run in progress on L; past the budget it
  /// raises the budget error. Does nothing outside a run or without a budget.
  static void ChargeWork(lua_State* L, uint64_t units, BudgetCharge charge = BudgetCharge::kWork);
  /// Charges bytes read from files for the run in progress (a call of the script's reading pictures, settings
  /// or a voice), a unit every kReadBytesPerUnit bytes counted over the run, so small reads add up; past the
  /// budget it raises the budget error on the running script, which unwinds the caller's C++ frames (call it
  /// where what it read is settled). Does nothing outside a run or without a budget.
  void ChargeRead(uint64_t bytes);
  /// Charges a full collection of the heap of the run in progress on L, as ChargeWork does.
  static void ChargeCollection(lua_State* L);

 private:
  // The allocator's and the budget's shared count. While armed, work is counted; once exhausted, every
  // instruction, charge and growing allocation fails until the next run is armed, so a pcall in the script
  // cannot swallow the budget error and go on.
  struct Meter {
    size_t used = 0;
    size_t cap = 0;
    int64_t budget = 0;
    int64_t spent = 0;
    int hookStep = 0;
    bool armed = false;
    bool exhausted = false;
    bool stringRefused = false;  // the last refused allocation was a string past kMaxStringBytes
    BudgetCharge charge = BudgetCharge::kWork;  // what took the run past its budget
    std::array<int64_t, 3> spentOn{};           // units spent by each BudgetCharge in the run
    uint64_t readBytes = 0;                     // read from files for the run so far
    lua_State* running = nullptr;               // the state the armed run executes on
    std::string place;  // where the run stopped for its budget
  };
  static void* MeteredAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);
  static void WorkHook(lua_State* L, struct lua_Debug* ar);
  static Meter* MeterOf(lua_State* L);
  static void Spend(Meter& m, int64_t units, BudgetCharge charge);
  static BudgetCharge MostSpentOn(const Meter& m);
  static uint64_t CollectionUnits(const Meter& m);
  [[noreturn]] static void Stop(lua_State* L, Meter* m);
  bool NewState();
  void Arm(lua_State* L);
  void Disarm();
  void NoteFailure(lua_State* L, int status);
  int RunProtected(int (*fn)(lua_State*), void* argument);
  void Collect();
  void Report(lua_State* L, int message);

  lua_State* state_ = nullptr;
  lua_State* thread_ = nullptr;  // reachable from the registry under this host's address
  kit::LogShare logShare_;       // the running scenario's, entered around its load and each resume
  ScriptLimits limits_;
  Meter meter_;
  ScriptFailure failure_ = ScriptFailure::kNone;
  BudgetCharge budgetCharge_ = BudgetCharge::kWork;
  std::string failurePlace_;
};
