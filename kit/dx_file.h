// The kit's file services: the current directory and the folder of the executable.
#pragma once

#include <string>

/// The process's current directory (UTF-16, '/' separators); empty on failure.
std::u16string DxDefaultGetCurrentDirectory();
/// Changes the current directory; 0 on success, -1 on failure.
int DxDefaultChangeDirectory(const char16_t* path);
/// The folder holding the running executable, without a trailing separator; empty on failure.
std::u16string DxGetExecutableDirectory();
