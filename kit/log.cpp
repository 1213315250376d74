// The kit's log: "Log.txt" in the log folder, one line per entry with a millisecond stamp. Safe to call
// from any thread (the loaders log from their workers). The file is emptied on its first write of a run.
// Headless runs with no folder set write to stderr only, so tests leave no files behind.
#include <cstdio>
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
};

LogState& TheLog() {
  static LogState log;
  return log;
}

std::string LogPathLocked(const LogState& log) {
  if (!log.folderSet || log.folder.empty()) return "Log.txt";
  return log.folder + "/Log.txt";
}

// The stream to write to, opening the file when needed; null when the file cannot be opened.
std::FILE* StreamLocked(LogState& log) {
  if (!log.folderSet && kit::detail::IsHeadless()) return stderr;
  if (log.file) return log.file;
  std::string path = LogPathLocked(log);
  log.file = std::fopen(path.c_str(), log.openedPaths.count(path) ? "ab" : "wb");
  if (log.file) log.openedPaths.insert(path);
  return log.file ? log.file : stderr;
}

void Write(const std::string& utf8) {
  LogState& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  if (!log.enabled) return;
  std::FILE* out = StreamLocked(log);
  std::fprintf(out, "%10d: %s\n", DxGetTickMs(), utf8.c_str());
  std::fflush(out);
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

void kit::LogAddUtf8(const std::string& text) { Write(text); }
