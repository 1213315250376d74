// Conversions between the game's UTF-16 paths and the operating system's UTF-8 ones, and the executable's
// own place, which is kept as the raw bytes the system gives.
#pragma once

#include <optional>
#include <string>

namespace kit::detail {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
// UTF-8 to UTF-16; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);
// A game path as the operating system takes it: UTF-8, every '\' turned into '/'.
std::string ToNativePath(const std::u16string& path);
// native as a game path when ToNativePath gives it back unchanged (valid UTF-8 holding no '\'); nullopt
// for a name the game's text rules would change, which is reachable only through its raw bytes.
std::optional<std::u16string> GamePathOf(const std::string& native);

// The running executable's path as raw bytes (from /proc/self/exe); empty when it cannot be read.
std::string RawExecutablePath();
// The executable path a test has put in place of the real one (kit::testing::SetExecutablePath), if any.
const std::optional<std::u16string>& ExecutablePathOverride();
// The folder part of a '/'-separated path ("/" for a file at the root, "." for a bare name).
std::string FolderOf(const std::string& path);
// True when folder is the process's current directory (the same file, however it is spelled).
bool IsCurrentDirectory(const std::string& folder);

}  // namespace kit::detail
