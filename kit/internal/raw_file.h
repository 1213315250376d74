// The case-insensitive path search and the regular-file open behind DxOpenRawFile.
#pragma once

#include <sys/stat.h>

#include <string>

#include "kit/dx_file.h"

namespace kit::detail {

// The numbers that tell the file a stat describes from every other.
inline RawFileId RawFileIdOf(const struct stat& st) {
  return RawFileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// The existing path whose components equal those of path ignoring ASCII case (each component taken as
// spelled when it exists as such). Empty when some component has no match. '/' separators.
std::string FindPathIgnoringCase(const std::string& path);

// The result of a read-only open: the descriptor (close-on-exec, blocking reads), or -1 with the errno
// (EISDIR for anything that is not a regular file) and the reason in words.
struct OpenedForRead {
  int fd = -1;
  int error = 0;
  bool notRegular = false;  // something else than a regular file is there (a FIFO, folder, device, socket)
  std::string reason;
};
// Never waits: a FIFO, folder, device or socket is refused at once. Logs nothing.
OpenedForRead OpenRegularQuietly(const std::string& path);

// A read-only descriptor (close-on-exec, blocking reads) of the file at path, -1 when it cannot be opened
// or is not a regular file, with the reason in *reason when given. Never waits: a FIFO, folder, device or
// socket is refused at once, with a log line, and errno is then EISDIR.
int OpenRegularForRead(const std::string& path, std::string* reason = nullptr);

}  // namespace kit::detail
