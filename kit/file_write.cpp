// The whole-file writer on POSIX: open, write, fsync, close, rename, then fsync of the folder so the rename
// itself survives a power cut.
#include "kit/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "kit/internal/paths.h"
#include "kit/testing/file_write.h"

namespace {

using kit::testing::WriteStep;

// -1 when no failure is pending, else the WriteStep that fails next.
std::atomic<int> failAtStep{-1};

// True when a test asked for this step to fail; consumes the request.
bool InjectedFailure(WriteStep step) {
  int expected = static_cast<int>(step);
  return failAtStep.compare_exchange_strong(expected, -1);
}

bool Fail(std::string* reason, const char* step, int error) {
  if (reason) *reason = std::string(step) + ": " + std::strerror(error);
  return false;
}

void FlushFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Clears the temporary's name and creates it afresh. Whatever a crash or anyone else left there is removed
// first, never written through: a FIFO there would block the write for ever, and a symlink would let the
// write truncate and fill the file it points to, anywhere on disk. O_EXCL and O_NOFOLLOW make the create
// fail rather than follow anything that appears in between; the fstat is the last word on what was opened.
int CreateTemporary(const std::string& temp, int* fd) {
  if (unlink(temp.c_str()) != 0 && errno != ENOENT) return errno;
  *fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (*fd < 0) return errno;
  struct stat info;
  const bool examined = fstat(*fd, &info) == 0;
  if (!examined || !S_ISREG(info.st_mode)) {
    const int error = examined ? EINVAL : errno;
    close(*fd);
    *fd = -1;
    return error;
  }
  return 0;
}

// Writes and flushes the temporary file. Returns 0, or the errno of the first failing step, named in *step.
int WriteTemporary(const std::string& temp, const std::vector<uint8_t>& bytes, const char** step) {
  *step = "cannot create the temporary file";
  if (InjectedFailure(WriteStep::Create)) return EIO;
  int fd = -1;
  if (const int error = CreateTemporary(temp, &fd)) return error;
  int error = 0;
  *step = "cannot write the temporary file";
  if (InjectedFailure(WriteStep::Write) || !WriteAll(fd, bytes)) error = errno ? errno : EIO;
  if (!error) *step = "cannot flush the temporary file to disk";
  if (!error && (InjectedFailure(WriteStep::Flush) || fsync(fd) != 0)) error = errno ? errno : EIO;
  if (close(fd) != 0 && !error) error = errno;
  return error;
}

}  // namespace

namespace kit {

bool WriteFileWhole(const std::string& utf8Path, const std::vector<uint8_t>& bytes, std::string* reason) {
  const std::string temp = utf8Path + ".tmp";
  const char* step = "";
  errno = 0;
  if (const int error = WriteTemporary(temp, bytes, &step)) {
    unlink(temp.c_str());
    return Fail(reason, step, error);
  }
  if (InjectedFailure(WriteStep::Rename) || std::rename(temp.c_str(), utf8Path.c_str()) != 0) {
    const int error = errno ? errno : EIO;
    unlink(temp.c_str());
    return Fail(reason, "cannot rename the temporary file over the target", error);
  }
  FlushFolderOf(utf8Path);
  return true;
}

bool WriteFileWhole(const std::u16string& path, const std::vector<uint8_t>& bytes, std::string* reason) {
  return WriteFileWhole(detail::ToNativePath(path), bytes, reason);
}

bool RenameWithoutReplace(const std::u16string& source, const std::u16string& target) {
  const std::string from = detail::ToNativePath(source), to = detail::ToNativePath(target);
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a hard link also fails when the target exists.
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) != 0) {
      unlink(to.c_str());
      return false;
    }
  }
  FlushFolderOf(to);
  return true;
}

}  // namespace kit

namespace kit::testing {

void FailNextFileWrite(WriteStep step) { failAtStep.store(static_cast<int>(step)); }
void ClearFileWriteFailure() { failAtStep.store(-1); }

}  // namespace kit::testing
