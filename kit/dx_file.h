// The kit's file services: the current directory and the folder of the executable.
#pragma once

#include <string>

/// The process's current directory (UTF-16, '/' separators); empty on failure.
std::u16string DxDefaultGetCurrentDirectory();
/// Changes the current directory; 0 on success, -1 on failure.
int DxDefaultChangeDirectory(const char16_t* path);
/// The folder holding the running executable, without a trailing separator; empty on failure.
std::u16string DxGetExecutableDirectory();

#include <cstddef>
#include <cstdint>

/// The 14 file functions through which the kit opens every file it loads (images, sounds, file-read
/// handles). A stream is whatever open returned; null means the open failed.
struct DxFileHookTable {
  void* (*open)(const char16_t* path, int option1, int option2, int option3);
  int (*close)(void* stream);
  int64_t (*tell)(void* stream);
  int (*seek)(void* stream, int64_t offset, int origin);  // origin 0 start, 1 current, 2 end; 0 on success
  size_t (*read)(void* buffer, size_t blockSize, size_t blockCount, void* stream);  // whole blocks read
  int (*eof)(void* stream);                                // -1 at the end, else 0
  int (*idle)(void* stream);
  void* (*query)(void* stream);
  int (*changeDir)(const char16_t* path);
  int (*getDir)(char16_t* buffer, size_t capacity);
  int (*getDirSized)(char16_t* buffer, size_t capacity);
  int (*findFirst)(const char16_t* pattern, void* info);
  int (*findNext)(int findHandle, void* info);
  int (*findClose)(int findHandle);
};

/// Installs the hook table (the kit copies it); null goes back to plain disk files.
int DxInstallFileHooks(const DxFileHookTable* table);
