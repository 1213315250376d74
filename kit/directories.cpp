// Current directory and executable folder on POSIX.
#include <unistd.h>

#include <climits>
#include <string>

#include "kit/dx_file.h"
#include "kit/internal/paths.h"

std::u16string DxDefaultGetCurrentDirectory() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return {};
  return kit::detail::Utf8ToUtf16(buffer);
}

int DxDefaultChangeDirectory(const char16_t* path) {
  if (!path) return -1;
  return chdir(kit::detail::ToNativePath(path).c_str()) == 0 ? 0 : -1;
}

std::u16string kit::GetExecutableDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return kit::detail::Utf8ToUtf16(path.substr(0, slash == 0 ? 1 : slash));
}
