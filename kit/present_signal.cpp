// The first-present signal; see kit/internal/present_signal.h.
#include "kit/internal/present_signal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kit::detail {
namespace {

bool signalled = false;

// The descriptor named by the environment, or -1 when there is none or it is not a plain number.
int SignalDescriptor() {
  const char* text = std::getenv("QUILLMOOR_FIRST_PRESENT_FD");
  if (!text || !*text) return -1;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  if (*end != '\0' || fd < 0 || fd > 1 << 20) return -1;
  return int(fd);
}

}  // namespace

void NoteFramePresented() {
  if (signalled) return;
  signalled = true;
  const int fd = SignalDescriptor();
  if (fd < 0) return;
  const char byte = 1;
  while (write(fd, &byte, 1) < 0 && errno == EINTR) {
  }
  close(fd);
}

}  // namespace kit::detail
