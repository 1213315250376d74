// The kit's file services: directories, the file-hook table, plain disk files (raw files) and file-read
// handles.
#pragma once

#include <optional>
#include <string>

/// The process's current directory (UTF-16, '/' separators); "." when its name holds a '\' or bytes that
/// are not UTF-8 (a game path spelling it out would not reach it); empty on failure.
std::u16string DxDefaultGetCurrentDirectory();
/// Changes the current directory; 0 on success, -1 on failure.
int DxDefaultChangeDirectory(const char16_t* path);
/// The folder holding the running executable, without a trailing separator; "." for a folder named as
/// above while it is the current directory; empty on failure (or for such a folder elsewhere).
namespace kit {
std::u16string GetExecutableDirectory();
}  // namespace kit

#include <cstddef>
#include <cstdint>

/// The 14 file functions through which the kit opens every file it loads (images, sounds, file-read
/// handles). A stream is whatever open returned; null means the open failed, and errno then says why when
/// open sets it (the kit's loaders put its text in their log lines). EISDIR means a folder, FIFO or device
/// is at the path and the open has logged which, as DxOpenRawFile does: the loaders add no line of their own.
struct stFileHookTable {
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
int DxInstallFileHooks(const stFileHookTable* table);

/// A plain disk file opened by DxOpenRawFile, outside the file hooks. Opaque outside the kit; one thread at
/// a time per file, except for kit::ReadRawFileAt.
namespace kit {
struct RawFile;
}  // namespace kit

/// Opens a disk file for reading. The path may use '\' or '/'; a path whose exact spelling is missing is
/// retried with a case-insensitive match of each component. Only regular files open. The three options
/// are accepted for the callers' sake and select nothing: every raw file is read-only and binary.
/// Null on failure, with errno saying why (EISDIR for anything but a regular file).
kit::RawFile* DxOpenRawFile(const char16_t* path, int option1, int option2, int option3);
/// Reads up to blockCount blocks of blockSize bytes; returns the number of whole blocks read.
size_t DxReadRawFile(void* buffer, size_t blockSize, size_t blockCount, kit::RawFile* file);
/// Moves the position (origin 0 start, 1 current, 2 end); 0 on success, -1 on failure or a bad origin.
int DxSeekRawFile(kit::RawFile* file, int64_t offset, int origin);
/// The position in bytes from the start, or -1.
int64_t DxTellRawFile(kit::RawFile* file);
/// Closes the file (null is ignored); 0 on success.
int DxCloseRawFile(kit::RawFile* file);

namespace kit {

/// Why a file could not be opened for reading.
struct FileOpenFailure {
  bool missing = false;  ///< nothing is at the path (ENOENT): a file not made yet, not a fault
  std::string reason;    ///< the system's reason (strerror), or what is there instead of a regular file
};
/// DxOpenRawFile for callers that must tell a missing file from one they may not or cannot read (a
/// protected file, a symlink loop, a folder or FIFO in its place): null on failure with *failure filled.
/// Logs nothing; the caller words the failure.
RawFile* OpenRawFile(const std::u16string& path, FileOpenFailure* failure);
/// True when a read of the file failed with an error (as opposed to reaching its end).
bool RawFileReadFailed(RawFile* file);

/// A file on disk as the system tells it apart: every path to it (any case the search takes, any link or
/// route) gives the same numbers.
struct RawFileId {
  uint64_t device = 0;
  uint64_t file = 0;
  bool operator==(const RawFileId&) const = default;
};
/// Which file DxOpenRawFile would open for path, found by the same search (the spelling, then a
/// case-insensitive match of each component) without opening it; nullopt when it would open nothing (no
/// regular file there, or one this process may not read). Logs nothing.
std::optional<RawFileId> FindRawFile(const std::u16string& path);

/// Reads up to count bytes at offset (from the start) without using or moving the file's position, so
/// several threads may read one open file at once this way. Returns the bytes read: fewer at the end of
/// the file, 0 on an error, a negative offset or a null file.
size_t ReadRawFileAt(kit::RawFile* file, int64_t offset, void* buffer, size_t count);

}  // namespace kit

/// Opens a file-read handle through the file hooks; the whole file is read into memory by the open.
/// While DxSetAsyncLoad(1) is in force the open runs on the kit's loading threads and the handle is
/// returned at once (DxGetAsyncLoadState: 1 loading, 0 ready, -1 failed). Returns 0 on failure, never
/// -1. The second argument is reserved and ignored.
int DxOpenFileHandle(const char16_t* path, int reserved);
/// Copies up to size bytes from the handle's position; returns the bytes copied, or -1 for a handle that
/// is not open or whose open failed. Waits for an open still in progress.
int64_t DxReadFileHandle(void* buffer, int64_t size, int handle);
/// Moves the position (origin 0 start, 1 current, 2 end) within [0, size]; 0 on success, -1 otherwise.
int DxSeekFileHandle(int handle, int64_t offset, int origin);
/// The position of the handle, or -1.
int64_t DxTellFileHandle(int handle);
/// Closes a file-read handle, waiting for an open still in progress; 0 on success, -1 for a bad handle.
int DxCloseFileHandle(int handle);
/// The size in bytes of a file opened through the file hooks, or -1 when it cannot be opened.
int64_t DxGetFileSize(const char16_t* path);
/// The contents of a ready file-read handle (owned by the handle, valid until it is closed), or null.
const void* DxGetFileHandleMemory(int handle);
/// The size of those contents; 0 for a handle that is not ready.
int64_t DxGetFileHandleMemorySize(int handle);
