// Plain disk files for the game's own file opening. A missing path is retried with a case-insensitive match
// of each component, as a case-insensitive file system would find it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "kit/dx_file.h"
#include "kit/dx_log.h"
#include "kit/internal/paths.h"
#include "kit/internal/raw_file.h"

struct kit::RawFile {
  FILE* stream;
};

namespace kit::detail {
namespace {

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + '/' + name;
}

// The entry of dir equal to name ignoring ASCII case; the smallest such name when several differ only in
// case, so the choice does not depend on the directory's order. Empty when there is none.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string best;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

const char* FileKindName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of another kind";
}

}  // namespace

std::string FindPathIgnoringCase(const std::string& path) {
  std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    std::string exact = JoinPath(resolved, part);
    struct stat st;
    if (part == "." || part == ".." || lstat(exact.c_str(), &st) == 0) {
      resolved = exact;
      continue;
    }
    std::string match = MatchInDirectory(resolved, part);
    if (match.empty()) return {};
    resolved = JoinPath(resolved, match);
  }
  return resolved;
}

// Opened without blocking, then kept only when it is a regular file: a plain open of a FIFO waits for a
// writer for ever, and a folder or device opens but is no file to read.
OpenedForRead OpenRegularQuietly(const std::string& path) {
  OpenedForRead opened;
  opened.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened.fd < 0) {
    opened.error = errno;
    opened.reason = std::strerror(errno);
    return opened;
  }
  struct stat st;
  const bool examined = fstat(opened.fd, &st) == 0;
  if (!examined || !S_ISREG(st.st_mode)) {
    close(opened.fd);
    opened.fd = -1;
    opened.notRegular = true;
    opened.reason = examined ? std::string(FileKindName(st.st_mode)) + ", not a regular file"
                             : std::string("cannot be examined");
    opened.error = EISDIR;  // not ENOENT: the case-insensitive retry must not look for another spelling
    return opened;
  }
  fcntl(opened.fd, F_SETFL, fcntl(opened.fd, F_GETFL) & ~O_NONBLOCK);
  return opened;
}

int OpenRegularForRead(const std::string& path, std::string* reason) {
  const OpenedForRead opened = OpenRegularQuietly(path);
  if (opened.fd < 0) {
    if (opened.notRegular) kit::LogAddUtf8("File " + path + ": " + opened.reason + "; not read.");
    if (reason) *reason = opened.reason;
    errno = opened.error;
  }
  return opened.fd;
}

}  // namespace kit::detail

namespace {

kit::RawFile* WrapDescriptor(int fd) {
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    close(fd);
    return nullptr;
  }
  return new kit::RawFile{f};
}

// The exact spelling first; a path missing as spelled is retried with a case-insensitive match of each
// component. The failure reported is the first open's when no other spelling exists.
kit::detail::OpenedForRead OpenWithCaseRetry(const std::string& native) {
  kit::detail::OpenedForRead opened = kit::detail::OpenRegularQuietly(native);
  if (opened.fd < 0 && (opened.error == ENOENT || opened.error == ENOTDIR)) {
    const std::string resolved = kit::detail::FindPathIgnoringCase(native);
    if (!resolved.empty() && resolved != native) opened = kit::detail::OpenRegularQuietly(resolved);
  }
  return opened;
}

}  // namespace

kit::RawFile* DxOpenRawFile(const char16_t* path, int, int, int) {
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
  const std::string native = kit::detail::ToNativePath(path);
  const kit::detail::OpenedForRead opened = OpenWithCaseRetry(native);
  if (opened.fd < 0) {
    if (opened.notRegular) kit::LogAddUtf8("File " + native + ": " + opened.reason + "; not read.");
    errno = opened.error;
    return nullptr;
  }
  return WrapDescriptor(opened.fd);
}

kit::RawFile* kit::OpenRawFile(const std::u16string& path, FileOpenFailure* failure) {
  FileOpenFailure none;
  FileOpenFailure& out = failure ? *failure : none;
  out = {};
  if (path.empty()) {
    out = {true, std::strerror(ENOENT)};
    return nullptr;
  }
  const kit::detail::OpenedForRead opened = OpenWithCaseRetry(kit::detail::ToNativePath(path));
  if (opened.fd < 0) {
    out = {opened.error == ENOENT, opened.reason};
    return nullptr;
  }
  kit::RawFile* file = WrapDescriptor(opened.fd);
  if (!file) out = {false, std::strerror(errno)};
  return file;
}

// Mirrors OpenWithCaseRetry: another spelling is looked for only when the path's own is missing, and what is
// found must be a regular file the open would take.
std::optional<kit::RawFileId> kit::FindRawFile(const std::u16string& path) {
  if (path.empty()) return std::nullopt;
  std::string native = kit::detail::ToNativePath(path);
  struct stat st;
  if (stat(native.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
    native = kit::detail::FindPathIgnoringCase(native);
    if (native.empty() || stat(native.c_str(), &st) != 0) return std::nullopt;
  }
  if (!S_ISREG(st.st_mode) || access(native.c_str(), R_OK) != 0) return std::nullopt;
  return kit::detail::RawFileIdOf(st);
}

bool kit::RawFileReadFailed(kit::RawFile* file) { return file && std::ferror(file->stream) != 0; }

size_t DxReadRawFile(void* buffer, size_t blockSize, size_t blockCount, kit::RawFile* file) {
  if (!file || !buffer || blockSize == 0) return 0;
  if (blockCount > SIZE_MAX / blockSize) blockCount = SIZE_MAX / blockSize;
  return std::fread(buffer, blockSize, blockCount, file->stream);
}

int DxSeekRawFile(kit::RawFile* file, int64_t offset, int origin) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (!file || origin < 0 || origin > 2) return -1;
  return fseeko(file->stream, static_cast<off_t>(offset), kWhence[origin]) == 0 ? 0 : -1;
}

int64_t DxTellRawFile(kit::RawFile* file) { return file ? static_cast<int64_t>(ftello(file->stream)) : -1; }

int DxCloseRawFile(kit::RawFile* file) {
  if (!file) return 0;
  int result = std::fclose(file->stream);
  delete file;
  return result == 0 ? 0 : -1;
}

size_t kit::ReadRawFileAt(kit::RawFile* file, int64_t offset, void* buffer, size_t count) {
  if (!file || !buffer || offset < 0) return 0;
  const int fd = fileno(file->stream);
  size_t done = 0;
  while (done < count) {
    const ssize_t n = pread(fd, static_cast<char*>(buffer) + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}
