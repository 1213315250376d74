// The kit's log: "Log.txt" in the log folder, one line per entry with a millisecond stamp. Safe to call
// from any thread (the loaders log from their workers). The first write of a run moves the previous run's
// file aside to "Log.prev.txt", so the lines of a run that crashed survive one restart. Headless runs with
// no folder set write to stderr only, so tests leave no files behind. The log writes only into a file the
// run created itself: a symbolic or hard link planted at Log.txt would have a run truncate and fill
// whatever it points to.
//
// What is logged comes from outside too (script names, paths, replies), so a line is cut at kMaxLineBytes
// and a run writes at most its cap: a script failing every frame cannot fill the disk. A source that could
// flood the log (a talk's script) is given a share of it, so that it cannot use up the run's cap either; a
// pool bounds many such shares together, so that many sources, each in its share, cannot use it up either.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "kit/dx_log.h"
#include "kit/dx_time.h"
#include "kit/internal/memory_counters.h"
#include "kit/internal/paths.h"
#include "kit/internal/raw_file.h"
#include "kit/internal/subsystems.h"
#include "kit/testing/log.h"

namespace {

// Bytes of a line's text kept before the cut; the cut line says how long it was.
constexpr size_t kMaxLineBytes = 2048;
// Bytes a run writes to its log at most, the closing line included.
constexpr int64_t kRunLogCap = int64_t(16) << 20;
// Room kept under the cap for the line that says the cap was reached.
constexpr int64_t kCapLineRoom = 160;

struct LogState {
  std::mutex mutex;
  bool enabled = true;
  bool folderSet = false;
  std::string folder;       // UTF-8, no trailing separator
  std::FILE* file = nullptr;
  // Files already started in this run, and which file each path named then: reopening one appends, and a
  // later open must find the same file there.
  std::map<std::string, kit::RawFileId> startedFiles;
  std::set<std::string> failedPaths;  // files that could not be written: said once, then stderr
  int64_t cap = kRunLogCap;
  uint64_t run = 1;     // moves on when a test starts a run's count afresh, so pools start afresh too
  int64_t written = 0;  // bytes of lines this run, on whichever stream they went to
  bool full = false;    // the cap was reached: every later line is left out
};

LogState& TheLog() {
  static LogState log;
  return log;
}

std::string InLogFolder(const LogState& log, const char* name) {
  if (!log.folderSet || log.folder.empty()) return name;
  return log.folder + "/" + name;
}

// The length of the well-formed UTF-8 sequence at text[at] (2..4), or 0 when there is none: overlong
// forms, UTF-16 surrogates, code points past U+10FFFF and cut sequences are not UTF-8.
size_t Utf8SequenceAt(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  const unsigned lead = byte(0);
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte; later bytes are 80..BF
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// Text as one log line of valid UTF-8: control bytes (a CR or NUL from a file or a reply) and bytes that
// are not part of a well-formed UTF-8 sequence (from a replay, a script or a path) become \xNN, so a line
// can neither be split, rewritten on a terminal, cut short, nor make the whole file unreadable as text.
// At most maxBytes of the escaped text are kept, cut before an escape or a UTF-8 sequence rather than
// through one; a cut line ends saying how long the text was.
std::string EscapeControls(const std::string& text, size_t maxBytes = SIZE_MAX) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t sequence = c >= 0x80 ? Utf8SequenceAt(text, i) : 0;
    char escaped[5] = {static_cast<char>(c), 0};
    size_t length = 1, consumed = 1;
    const char* piece = escaped;
    if (sequence) {
      piece = text.data() + i;
      length = consumed = sequence;
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      length = 4;
    }
    // The cut counts the line as written: a line of control bytes is four times its text.
    if (out.size() + length > maxBytes) {
      out += "... (cut, " + std::to_string(text.size()) + " bytes in all)";
      break;
    }
    out.append(piece, length);
    i += consumed;
  }
  return out;
}

void SayLogFailsLocked(LogState& log, const std::string& path, const char* reason) {
  log.failedPaths.insert(path);
  std::fprintf(stderr, "The log file %s cannot be written (%s); the log goes to standard error.\n",
               EscapeControls(path).c_str(), reason);
}

// Flags of every open of the log file. O_NOFOLLOW refuses a symbolic link at the path, as the save files'
// writer does; O_NONBLOCK never waits on a FIFO.
constexpr int kLogOpenFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC;

// Why an open of the log file failed with error. ELOOP alone would read "too many levels of symbolic
// links" for a single link, and EEXIST of an exclusive create would not say that a link stands there.
std::string OpenFailure(const std::string& path, int error) {
  struct stat info;
  const bool link = (error == ELOOP || error == EEXIST) && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
  return link ? "it is a symbolic link" : std::strerror(error);
}

// A run's first open: the previous run's file is kept as Log.prev.txt; when it cannot be, standard error
// says why, its name is removed and the new run still starts afresh, so that no run's lines add to
// another's past the cap. The file is always created anew, exclusively: a hard link standing at Log.txt
// would have had its target truncated and filled, which O_NOFOLLOW does not stop. A symbolic link is not
// removed but refused, at any open. -1 with the refusal's reason when the file cannot be started.
int StartLogFileLocked(const LogState& log, const std::string& path, std::string& refusal) {
  const std::string previous = InLogFolder(log, "Log.prev.txt");
  int removeError = 0;
  if (std::rename(path.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
    const int error = errno;
    std::fprintf(stderr, "The previous log cannot be kept as %s (%s); this run's log starts afresh.\n",
                 EscapeControls(previous).c_str(), std::strerror(error));
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) && unlink(path.c_str()) != 0 && errno != ENOENT)
      removeError = errno;
  }
  const int fd = open(path.c_str(), kLogOpenFlags | O_CREAT | O_EXCL, 0644);
  if (fd < 0) refusal = removeError ? std::strerror(removeError) : OpenFailure(path, errno);
  return fd;
}

// A later open in the same run appends to the file the run started and to no other: one put in its place
// (a hard link to another file, say) is refused, as a symbolic link is. When the run's file is gone, the
// run starts a new one as its first open would, but keeps Log.prev.txt, which holds the run before.
int ReopenLogFileLocked(const std::string& path, const kit::RawFileId& started, std::string& refusal) {
  int fd = open(path.c_str(), kLogOpenFlags);
  struct stat info;
  if (fd < 0 && errno == ENOENT) {
    fd = open(path.c_str(), kLogOpenFlags | O_CREAT | O_EXCL, 0644);
  } else if (fd >= 0 && fstat(fd, &info) == 0 && kit::detail::RawFileIdOf(info) != started) {
    close(fd);
    refusal = "it is not the file this run started";
    return -1;
  }
  if (fd < 0) refusal = OpenFailure(path, errno);
  return fd;
}

// The log file at path, opened for appending, or null after saying once why it cannot be written. Writes
// nothing but a regular file.
std::FILE* OpenLogFileLocked(LogState& log, const std::string& path) {
  const auto started = log.startedFiles.find(path);
  std::string refusal;
  const int fd = started == log.startedFiles.end() ? StartLogFileLocked(log, path, refusal)
                                                   : ReopenLogFileLocked(path, started->second, refusal);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (refusal.empty()) refusal = std::strerror(fd < 0 ? errno : EINVAL);
    if (fd >= 0) close(fd);
    SayLogFailsLocked(log, path, refusal.c_str());
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "ab");
  if (!file) {
    close(fd);
    return nullptr;
  }
  log.startedFiles[path] = kit::detail::RawFileIdOf(info);
  return file;
}

// The stream to write to, opening the file when needed; stderr when there is no file to write.
std::FILE* StreamLocked(LogState& log) {
  if (!log.folderSet && kit::detail::IsHeadless()) return stderr;
  if (log.file) return log.file;
  const std::string path = InLogFolder(log, "Log.txt");
  if (log.failedPaths.count(path)) return stderr;
  log.file = OpenLogFileLocked(log, path);
  return log.file ? log.file : stderr;
}

// The text as one written line: the time stamp, the escaped and cut text, the line end.
std::string Entry(const std::string& utf8) {
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%10d: ", DxGetTickMs());
  return stamp + EscapeControls(utf8, kMaxLineBytes) + '\n';
}

// The entry as written; past the cap, the one line saying so, after which the log is full.
std::string CappedLocked(LogState& log, std::string entry) {
  if (log.written + static_cast<int64_t>(entry.size()) <= log.cap - kCapLineRoom) return entry;
  log.full = true;
  return Entry("The log reached its cap of " + std::to_string(log.cap) +
               " bytes; the rest of this run's lines are left out.");
}

}  // namespace

namespace kit::detail {

// Runs under the log's lock, on the thread that entered the share.
struct LogShareAccounting {
  // False when the entry is left out. The first entry past the share's budget is replaced by the note
  // saying so, and that entry or note, when past the pool's part, by the pool's note.
  static bool Charge(LogShare& share, std::string& entry, const LogState& log) {
    if (share.budget_ <= 0) return true;
    LogSharePool* pool = share.pool_;
    if (pool && pool->run_ != log.run) {
      pool->run_ = log.run;
      pool->used_ = 0;
      pool->full_ = false;
    }
    if (share.full_ || (pool && pool->full_)) return false;
    const int64_t size = static_cast<int64_t>(entry.size());
    if (share.used_ + size <= share.budget_) {
      share.used_ += size;
    } else {
      share.full_ = true;
      entry = Entry("Further lines of " + share.source_ + " are left out: its share of the log (" +
                    std::to_string(share.budget_) + " bytes) is used.");
    }
    if (pool) ChargePool(*pool, entry, log.cap);
    return true;
  }

  // The part is kept under the run's cap as the cap is: with room for its own closing note.
  static void ChargePool(LogSharePool& pool, std::string& entry, int64_t runCap) {
    const int64_t part = runCap / 100 * pool.percentOfRun_ + runCap % 100 * pool.percentOfRun_ / 100;
    if (pool.used_ + static_cast<int64_t>(entry.size()) > part - kCapLineRoom) {
      pool.full_ = true;
      entry = Entry("Further lines of " + pool.sources_ + " are left out: their part of the log (" +
                    std::to_string(part) + " bytes) is used.");
    }
    pool.used_ += static_cast<int64_t>(entry.size());
  }
};

}  // namespace kit::detail

namespace {

// The share the calling thread's lines are charged to; null outside every LogShareScope.
thread_local kit::LogShare* enteredShare = nullptr;

// Writes the line to the log; true when it went to standard error.
bool Write(const std::string& utf8) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (!log.enabled || log.full) return false;
  std::string entry = Entry(utf8);
  if (enteredShare && !kit::detail::LogShareAccounting::Charge(*enteredShare, entry, log)) return false;
  entry = CappedLocked(log, std::move(entry));
  log.written += static_cast<int64_t>(entry.size());
  std::FILE* out = StreamLocked(log);
  errno = 0;
  const bool written = std::fwrite(entry.data(), 1, entry.size(), out) == entry.size() && std::fflush(out) == 0;
  if (written || out == stderr) return out == stderr;
  // A full disk or a failing device: the line and all later ones go to stderr instead.
  SayLogFailsLocked(log, InLogFolder(log, "Log.txt"), std::strerror(errno ? errno : EIO));
  std::fclose(log.file);
  log.file = nullptr;
  std::fwrite(entry.data(), 1, entry.size(), stderr);
  return true;
}

// The line to the log and, unless the log itself went there, to standard error: whoever started the
// program reads there first, and the log file may be where they would never look.
void WriteAndTellUser(const std::string& utf8) {
  if (Write(utf8)) return;
  const std::string line = EscapeControls(utf8, kMaxLineBytes) + '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void kit::LogShare::Open(std::string source, int64_t budgetBytes, LogSharePool* pool) {
  source_ = std::move(source);
  budget_ = budgetBytes;
  used_ = 0;
  full_ = false;
  pool_ = pool;
}

kit::LogSharePool::LogSharePool(std::string sources, int percentOfRun)
    : sources_(std::move(sources)), percentOfRun_(std::clamp(percentOfRun, 1, 100)) {}

kit::LogShareScope::LogShareScope(LogShare& share) : previous_(enteredShare) { enteredShare = &share; }

kit::LogShareScope::~LogShareScope() { enteredShare = previous_; }

int DxSetLogEnabled(int on) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.enabled = on != 0;
  return 0;
}

int DxSetLogFolder(const char16_t* folder) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  std::string native = folder ? kit::detail::ToNativePath(folder) : std::string();
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (log.file) std::fclose(log.file);
  log.file = nullptr;
  log.folder = native;
  log.folderSet = folder != nullptr;
  return 0;
}

namespace kit::testing {

void SetLogCap(int64_t bytes) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  log.cap = bytes > 0 ? bytes : kRunLogCap;
  ++log.run;
  log.written = 0;
  log.full = false;
}

}  // namespace kit::testing

namespace kit::detail {

// The log keeps no lines in memory: what it holds is its paths and the open file's stdio buffer.
int64_t LogHeldBytes() {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  int64_t bytes = static_cast<int64_t>(log.folder.capacity());
  for (const auto& started : log.startedFiles)
    bytes += static_cast<int64_t>(sizeof(started) + started.first.capacity());
  for (const std::string& path : log.failedPaths) bytes += static_cast<int64_t>(sizeof(path) + path.capacity());
  if (log.file) bytes += BUFSIZ;
  return bytes;
}

}  // namespace kit::detail

void kit::LogAdd(const char16_t* text) { Write(kit::detail::Utf16ToUtf8(text ? text : u"")); }

void kit::LogAdd(const std::u16string& text) { Write(kit::detail::Utf16ToUtf8(text)); }

void kit::LogAddUtf8(const std::string& text) { Write(text); }

void kit::LogAddAndTellUser(const std::u16string& text) { WriteAndTellUser(kit::detail::Utf16ToUtf8(text)); }

void kit::LogAddAndTellUser(const std::string& text) { WriteAndTellUser(text); }
