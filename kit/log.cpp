// The kit's log: "Log.txt" in the log folder, one line per entry with a millisecond stamp. Safe to call
// from any thread (the loaders log from their workers). The first write of a run moves the previous run's
// file aside to "Log.prev.txt", so the lines of a run that crashed survive one restart. Headless runs with
// no folder set write to stderr only, so tests leave no files behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "kit/dx_log.h"
#include "kit/dx_time.h"
#include "kit/internal/paths.h"
#include "kit/internal/subsystems.h"

namespace {

struct LogState {
  std::mutex mutex;
  bool enabled = true;
  bool folderSet = false;
  std::string folder;       // UTF-8, no trailing separator
  std::FILE* file = nullptr;
  std::set<std::string> openedPaths;  // files already started in this run; reopening one appends
  std::set<std::string> failedPaths;  // files that could not be written: said once, then stderr
};

LogState& TheLog() {
  static LogState log;
  return log;
}

std::string InLogFolder(const LogState& log, const char* name) {
  if (!log.folderSet || log.folder.empty()) return name;
  return log.folder + "/" + name;
}

// Text as one log line: control bytes (a CR or NUL from a file or a reply) become \xNN, so a line can
// neither be split, rewritten on a terminal, nor cut short. UTF-8 sequences pass unchanged.
std::string EscapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    char escaped[5];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    out += escaped;
  }
  return out;
}

void SayLogFailsLocked(LogState& log, const std::string& path, int error) {
  log.failedPaths.insert(path);
  std::fprintf(stderr, "The log file %s cannot be written (%s); the log goes to standard error.\n",
               EscapeControls(path).c_str(), std::strerror(error));
}

// The first open of a path in this run keeps the previous run's file as Log.prev.txt and starts afresh;
// when it cannot be moved aside, the new lines are appended to it rather than wiping it. Never waits on a
// FIFO, and writes nothing but a regular file.
std::FILE* OpenLogFileLocked(LogState& log, const std::string& path) {
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC;
  if (!log.openedPaths.count(path)) {
    const std::string previous = InLogFolder(log, "Log.prev.txt");
    if (std::rename(path.c_str(), previous.c_str()) == 0 || errno == ENOENT) flags |= O_TRUNC;
  }
  const int fd = open(path.c_str(), flags, 0644);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int error = fd < 0 ? errno : EINVAL;
    if (fd >= 0) close(fd);
    SayLogFailsLocked(log, path, error);
    return nullptr;
  }
  std::FILE* file = fdopen(fd, "ab");
  if (!file) close(fd);
  return file;
}

// The stream to write to, opening the file when needed; stderr when there is no file to write.
std::FILE* StreamLocked(LogState& log) {
  if (!log.folderSet && kit::detail::IsHeadless()) return stderr;
  if (log.file) return log.file;
  const std::string path = InLogFolder(log, "Log.txt");
  if (log.failedPaths.count(path)) return stderr;
  log.file = OpenLogFileLocked(log, path);
  if (!log.file) return stderr;
  log.openedPaths.insert(path);
  return log.file;
}

void Write(const std::string& utf8) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (!log.enabled) return;
  const std::string line = EscapeControls(utf8);
  const int stamp = DxGetTickMs();
  std::FILE* out = StreamLocked(log);
  errno = 0;
  const bool written = std::fprintf(out, "%10d: %s\n", stamp, line.c_str()) >= 0 && std::fflush(out) == 0;
  if (written || out == stderr) return;
  // A full disk or a failing device: the line and all later ones go to stderr instead.
  SayLogFailsLocked(log, InLogFolder(log, "Log.txt"), errno ? errno : EIO);
  std::fclose(log.file);
  log.file = nullptr;
  std::fprintf(stderr, "%10d: %s\n", stamp, line.c_str());
}

}  // namespace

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

void kit::LogAdd(const char16_t* text) { Write(kit::detail::Utf16ToUtf8(text ? text : u"")); }

void kit::LogAdd(const std::u16string& text) { Write(kit::detail::Utf16ToUtf8(text)); }

void kit::LogAddUtf8(const std::string& text) { Write(text); }
