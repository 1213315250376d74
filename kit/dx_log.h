// The kit's log file ("Log.txt" in the log folder, UTF-8; the current directory until a folder is set).
// The previous run's file is kept as "Log.prev.txt"; when it cannot be, standard error says why, its name is
// removed and the run starts Log.txt afresh all the same. The log writes only into the file its run created
// (exclusively, so never into a hard link's target that stood at Log.txt): a file put in its place later in
// the run is refused, and a symbolic link at Log.txt is never removed nor written through, at a run's first
// open or any later one. Refused, or when the file cannot be written for any other reason (its name cannot
// be removed, say), standard error says why once and takes the lines. Writes are ignored while the log is
// switched off. Headless runs with no folder set write to stderr, so tests leave no files behind. Safe from
// any thread.
#pragma once

#include <cstdint>
#include <string>

/// Switches the log on (1) or off (0); on by default.
int DxSetLogEnabled(int on);
/// Folder of the log file; the file is opened on the next write after a change.
int DxSetLogFolder(const char16_t* folder);
/// Appends one line (a time stamp in ms, then the text). Control characters in the text (CR, LF, NUL, ...)
/// and bytes that are not well-formed UTF-8 are written as \xNN, so one call is always one whole line and
/// the file is always valid UTF-8; the string forms keep text past a NUL. A line's text as written (escapes
/// included) is cut past 2,048 bytes, before an escape or a UTF-8 sequence, and ends with "... (cut, N
/// bytes in all)" (N of the text given). A run writes at most 16 MiB of log: the line that would pass that
/// is replaced by one saying so, and every later line is left out.
namespace kit {
void LogAdd(const char16_t* text);
void LogAdd(const std::u16string& text);
void LogAddUtf8(const std::string& text);
/// As LogAdd (the string form: UTF-8), and the text alone on standard error too (once, when the log itself
/// goes there): for the lines that end the program, which whoever started it reads there first. Standard
/// error gets the line even with the log switched off or full.
void LogAddAndTellUser(const std::u16string& text);
void LogAddAndTellUser(const std::string& text);

namespace detail {
struct LogShareAccounting;
}

class LogSharePool;

/// A share of the run's log for the lines one source causes (a script, say), so that a source which floods
/// the log cannot use up the run's cap. The lines a thread writes while a LogShareScope of the share is open
/// on it are charged to it, their time stamps and line ends included; lines of other threads, and lines
/// written outside every scope, never are. The first line past the budget is replaced by one saying that
/// the source's further lines are left out, and those are dropped. A share not yet opened charges nothing.
/// Used from one thread at a time.
class LogShare {
 public:
  /// Starts the share afresh with budgetBytes for the source that `source` names in that line ("the talk
  /// x.lua"). With a pool, its lines are charged to the pool as well, and are left out once either is used.
  void Open(std::string source, int64_t budgetBytes, LogSharePool* pool = nullptr);

 private:
  friend struct detail::LogShareAccounting;
  std::string source_;
  int64_t budget_ = 0;
  int64_t used_ = 0;
  bool full_ = false;
  LogSharePool* pool_ = nullptr;
};

/// A part of the run's log that the shares opened in it take together (every talk's, say), so that many
/// sources, each within its own share, cannot together use up the run's cap: the lines outside every
/// share always have the rest. It counts from the run's start, and its size is percentOfRun (clamped to
/// 1..100) of the run's cap, its closing line included. The first line past it is replaced by one saying
/// that the further lines of `sources` ("the talks") are left out; every later line charged to it is
/// dropped, the notes of its shares included. Counted under the log's lock, so shares on any thread may
/// draw from it; it must outlive them.
class LogSharePool {
 public:
  LogSharePool(std::string sources, int percentOfRun);

 private:
  friend struct detail::LogShareAccounting;
  std::string sources_;
  int percentOfRun_;
  int64_t used_ = 0;
  bool full_ = false;
  uint64_t run_ = 0;  // the run used_ counts in: the log's count of runs started, which tests move on
};

/// Charges the lines the calling thread writes to a share while the scope lives. Scopes nest: the innermost
/// share is charged.
class LogShareScope {
 public:
  explicit LogShareScope(LogShare& share);
  ~LogShareScope();
  LogShareScope(const LogShareScope&) = delete;
  LogShareScope& operator=(const LogShareScope&) = delete;

 private:
  LogShare* previous_;
};
}  // namespace kit
