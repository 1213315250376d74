// Process and file services on POSIX: /proc for the command line and the executable, pidfd (or signal-0
// polling) for bounded waits, posix_spawn for launches, rename for the one-step file replacement.
#include "kit/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <thread>

#include "kit/internal/paths.h"
#include "kit/internal/raw_file.h"
#include "kit/testing/process.h"

// Handed to posix_spawn so the new program inherits this process's environment.
extern char** environ;

namespace kit {
namespace {

// Set only through kit::testing; while present, CommandLineArguments and ExecutablePath return
// them instead of reading /proc.
std::optional<std::vector<std::u16string>> argumentsOverride;
std::optional<std::u16string> executableOverride;

std::string Native(const std::u16string& path) { return detail::ToNativePath(path); }

// A zombie still answers kill(pid, 0) but has ended for every purpose of a waiter.
bool IsZombie(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The process name in /proc/<pid>/stat sits in parentheses and may itself contain ')' or spaces,
  // so the last ')' is used; the state letter follows one space after it. An unreadable file gives
  // empty text and so false.
  size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] == 'Z';
}

bool ProcessGone(int pid) {
  // ESRCH means no such process; EPERM (it exists but belongs to another user) falls through to
  // the zombie check.
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  return IsZombie(pid);
}

// Fallback for kernels without pidfd: look every 10 ms.
bool PollForExit(int pid, int timeoutMs) {
  // With a timeout of 0 the process is checked once, and false follows at once if it still runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ProcessGone(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void FlushFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "/a/b" gives "/a", "/b" gives "/" (a slash at 0 keeps the root), and "b" gives ".".
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Syncing the folder makes the rename itself, not only the file's contents, reach the disk.
  fsync(fd);
  close(fd);
}

}  // namespace

std::vector<std::u16string> CommandLineArguments() {
  if (argumentsOverride) return *argumentsOverride;
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  // The arguments are NUL-separated with a final NUL; that final NUL yields no empty argument,
  // because start then equals raw.size(), while "a\0\0b" does give an empty middle argument.
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> arguments;
  size_t start = 0;
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    arguments.push_back(detail::Utf8ToUtf16(raw.substr(start, end - start)));
    start = end + 1;
  }
  return arguments;
}

std::u16string ExecutablePath() {
  if (executableOverride) return *executableOverride;
  const std::string path = detail::RawExecutablePath();
  if (path.empty()) return {};
  // When the full path cannot be written as a game path, the executable is named relative to the
  // current folder instead, and only if that folder is the executable's own.
  if (std::optional<std::u16string> wide = detail::GamePathOf(path)) return *wide;
  // The folder's name cannot be a game path; from inside it, "./name" reaches the same file.
  const std::string folder = detail::FolderOf(path);
  const std::optional<std::u16string> name = detail::GamePathOf(path.substr(path.rfind('/') + 1));
  if (!name || !detail::IsCurrentDirectory(folder)) return {};
  return u"./" + *name;
}

bool EnterExecutableFolder(std::string& reason) {
  const std::string path = detail::RawExecutablePath();
  // Only an absolute path names a folder that chdir can reach whatever the current folder is.
  if (path.empty() || path[0] != '/') {
    reason = "the executable's own path cannot be read";
    return false;
  }
  const std::string folder = detail::FolderOf(path);
  if (chdir(folder.c_str()) != 0) {
    reason = folder + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

int CurrentProcessId() { return static_cast<int>(getpid()); }

bool WaitForProcessExit(int pid, int timeoutMs) {
  if (pid <= 0) return false;
  // A negative timeout would make poll wait for ever, so it is clamped to an immediate check.
  if (timeoutMs < 0) timeoutMs = 0;
#ifdef SYS_pidfd_open
  // A pidfd becomes readable when its process ends, so poll waits for the exit itself without
  // looking again and again.
  int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (fd >= 0) {
    pollfd entry{fd, POLLIN, 0};
    int ready;
    do {
      ready = poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    close(fd);
    // ready is 0 on timeout and negative on a poll error other than EINTR; both mean the end was
    // not seen.
    return ready > 0;
  }
  // pidfd_open failing with ESRCH means the process no longer exists; any other failure, such as a
  // kernel without pidfd, falls back to polling.
  if (errno == ESRCH) return true;
#endif
  return PollForExit(pid, timeoutMs);
}

int LaunchProgram(const std::u16string& program, const std::vector<std::u16string>& arguments) {
  const std::string path = Native(program);
  std::vector<std::string> texts{path};
  for (const std::u16string& argument : arguments) texts.push_back(detail::Utf16ToUtf8(argument));
  std::vector<char*> argv;
  // The pointers point into texts, which must stay unchanged and alive until posix_spawn has
  // returned.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  // The new program starts with no blocked signals and the default SIGPIPE, whatever this process set.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  // glibc's posix_spawn waits until the child has passed exec and returns exec's error (a missing or
  // non-executable file) itself, having reaped the failed child; success therefore means it really runs.
  int error = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? static_cast<int>(child) : -1;
}

bool FileExists(const std::u16string& path) {
  struct stat info;
  // stat follows symbolic links, so a link to nothing counts as missing.
  return stat(Native(path).c_str(), &info) == 0;
}

bool ProbeFileWritable(const std::u16string& path) {
  // Without O_NONBLOCK a FIFO's open would wait for a reader for ever; one with no reader fails at once.
  int fd = open(Native(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info;
  // The probe counts only a regular file; a folder, FIFO or device that opens is still refused. A
  // missing file is left created.
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  return regular;
}

bool ReplaceFile(const std::u16string& source, const std::u16string& target) {
  const std::string from = Native(source), to = Native(target);
  struct stat info;
  // The source must be a regular file; a folder or anything else is refused before any change.
  if (stat(from.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int fd = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // The source's contents are synced before the rename, so the new name never points at data
    // still unwritten.
    fsync(fd);
    close(fd);
  }
  struct stat old;
  const bool hadTarget = stat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // The source takes the target's permission bits before the rename and gets its own back if the
  // rename fails, so a failure leaves both files as they were.
  if (hadTarget) chmod(from.c_str(), old.st_mode & 07777);
  if (rename(from.c_str(), to.c_str()) != 0) {
    if (hadTarget) chmod(from.c_str(), info.st_mode & 07777);
    return false;
  }
  FlushFolderOf(to);
  return true;
}

bool CreateFolder(const std::u16string& path) {
  const std::string folder = Native(path);
  if (mkdir(folder.c_str(), 0755) == 0) return true;
  struct stat info;
  // An existing folder also counts as success; an existing file of any other kind does not.
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> ReadFirstLine(const std::u16string& path, size_t maxBytes, std::string* reason) {
  // A FIFO, folder or device is refused here, with the reason.
  const int fd = detail::OpenRegularForRead(Native(path), reason);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[512];
  size_t end = std::string::npos;
  while (end == std::string::npos && bytes.size() < maxBytes) {
    // Each read is capped by what is left of maxBytes, so bytes never grows past it.
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, maxBytes - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    end = std::string_view(buffer, static_cast<size_t>(n)).find('\n');
    // The newline's place is counted from the start of the whole text: after 512 bytes without
    // one, a newline at 10 in the next read gives end 522.
    if (end != std::string::npos) end += bytes.size();
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (bytes.empty()) {
    if (reason) *reason = "the file is empty";
    return std::nullopt;
  }
  // Everything from the newline on is dropped; with no newline within maxBytes, the first maxBytes
  // bytes are the line.
  if (end != std::string::npos) bytes.resize(end);
  // This removes the "\r" of a "\r\n" and also a lone "\r" at the end.
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  return bytes;
}

}  // namespace kit

// Lets other kit code see whether a test has replaced the executable's path.
const std::optional<std::u16string>& kit::detail::ExecutablePathOverride() { return executableOverride; }

namespace kit::testing {

void SetCommandLineArguments(std::vector<std::u16string> arguments) {
  argumentsOverride = std::move(arguments);
}
void SetExecutablePath(std::u16string path) { executableOverride = std::move(path); }
void ClearProcessOverrides() {
  argumentsOverride.reset();
  executableOverride.reset();
}

}  // namespace kit::testing
