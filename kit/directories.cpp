// Current directory and executable folder on POSIX. A folder whose name the game's path rules would change
// (a '\' or bytes that are not UTF-8) is handed to the game as "." while it is the current directory:
// "." still reaches it, its spelled-out name would not.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "kit/dx_file.h"
#include "kit/internal/paths.h"

namespace kit::detail {

std::string RawExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash == 0 ? 1 : slash);
}

bool IsCurrentDirectory(const std::string& folder) {
  struct stat here, there;
  return stat(".", &here) == 0 && stat(folder.c_str(), &there) == 0 && here.st_dev == there.st_dev &&
         here.st_ino == there.st_ino;
}

}  // namespace kit::detail

std::u16string DxDefaultGetCurrentDirectory() {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) return {};
  return kit::detail::GamePathOf(buffer).value_or(u".");
}

int DxDefaultChangeDirectory(const char16_t* path) {
  if (!path) return -1;
  return chdir(kit::detail::ToNativePath(path).c_str()) == 0 ? 0 : -1;
}

std::u16string kit::GetExecutableDirectory() {
  // A path a test put in place of the executable's is read the same way.
  const std::optional<std::u16string>& replaced = kit::detail::ExecutablePathOverride();
  const std::string path = replaced ? kit::detail::ToNativePath(*replaced) : kit::detail::RawExecutablePath();
  if (path.empty() || path.find('/') == std::string::npos) return {};
  const std::string folder = kit::detail::FolderOf(path);
  if (std::optional<std::u16string> wide = kit::detail::GamePathOf(folder)) return *wide;
  return kit::detail::IsCurrentDirectory(folder) ? u"." : u"";
}
