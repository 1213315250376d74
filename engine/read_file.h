// Tarvo::File: the read-only file interface every data file is read through, and its four kinds: by path
// through the virtual file system, a plain disk file, a window of an archive file, a block of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/dx_file.h"

namespace Tarvo::File {

// Positions and sizes in bytes. Failures are results: Read 0, Seek false, Tell and GetSize -1.
class IReadFile {
 public:
  virtual ~IReadFile() = default;
  // Bytes read; fewer than count sets the end-of-file flag. 0 when the file is not open.
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;
  // origin 0 start, 1 current, 2 end. Clears the end-of-file flag when the file is open.
  virtual bool Seek(int64_t offset, int origin) = 0;
  virtual int64_t GetSize() = 0;
  virtual bool IsOpen() = 0;
  virtual bool IsValid() = 0;
  virtual int64_t Tell() = 0;
  virtual std::u16string GetName() = 0;
  virtual bool IsEOF() = 0;
  virtual bool IsMemory() = 0;
};

// A path opened through OpenReadFile; the readers' way in (construct, test IsValid, GetSize, Read).
class SyncReadFile : public IReadFile {
 public:
  explicit SyncReadFile(const std::u16string& path);
  ~SyncReadFile() override;
  SyncReadFile(const SyncReadFile&) = delete;
  SyncReadFile& operator=(const SyncReadFile&) = delete;

  uint32_t Read(void* buffer, uint32_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t GetSize() override;
  bool IsOpen() override { return inner_ != nullptr; }
  bool IsValid() override { return IsOpen(); }
  int64_t Tell() override;
  std::u16string GetName() override { return path_; }
  bool IsEOF() override { return eof_; }
  bool IsMemory() override { return false; }

 private:
  IReadFile* inner_ = nullptr;
  std::u16string path_;
  int64_t size_ = -1;
  bool eof_ = false;
};

// A loose file on disk; owns its raw-file stream.
class SyncDirectReadFile : public IReadFile {
 public:
  SyncDirectReadFile(kit::RawFile* stream, const std::u16string& path) : stream_(stream), path_(path) {}
  ~SyncDirectReadFile() override;
  SyncDirectReadFile(const SyncDirectReadFile&) = delete;
  SyncDirectReadFile& operator=(const SyncDirectReadFile&) = delete;

  uint32_t Read(void* buffer, uint32_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t GetSize() override;
  bool IsOpen() override { return stream_ != nullptr; }
  bool IsValid() override { return IsOpen(); }
  int64_t Tell() override { return DxTellRawFile(stream_); }
  std::u16string GetName() override { return path_; }
  bool IsEOF() override { return eof_; }
  bool IsMemory() override { return false; }

 private:
  kit::RawFile* stream_;
  std::u16string path_;
  int64_t size_ = -1;
  bool eof_ = false;
};

// One archive entry: the window [start, end] of the archive file, read at its own position through the
// archive's file kept open (positional reads, so entries read on several threads never share a position).
// Tell and GetSize are relative to the window. Invariant: start <= position <= end.
class SyncLimitDirectReadFile : public IReadFile {
 public:
  // archive may be null (the file then answers IsOpen false); name is the archive's path.
  SyncLimitDirectReadFile(std::shared_ptr<kit::RawFile> archive, const std::u16string& name, int64_t start,
                          int64_t end);
  SyncLimitDirectReadFile(const SyncLimitDirectReadFile&) = delete;
  SyncLimitDirectReadFile& operator=(const SyncLimitDirectReadFile&) = delete;

  uint32_t Read(void* buffer, uint32_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t GetSize() override { return end_ - start_; }
  bool IsOpen() override { return archive_ != nullptr; }
  bool IsValid() override { return IsOpen(); }
  int64_t Tell() override { return position_ - start_; }
  std::u16string GetName() override { return name_; }
  bool IsEOF() override { return eof_; }
  bool IsMemory() override { return false; }

 private:
  std::shared_ptr<kit::RawFile> archive_;
  std::u16string name_;
  bool eof_ = false;
  int64_t start_;
  int64_t end_;
  int64_t position_;
};

// A block of memory it does not own; the block must outlive the file. Invariant: 0 <= position <= size.
class MemoryReadFile : public IReadFile {
 public:
  MemoryReadFile(const void* data, int64_t size);

  uint32_t Read(void* buffer, uint32_t count) override;
  bool Seek(int64_t offset, int origin) override;
  int64_t GetSize() override { return size_; }
  bool IsOpen() override { return data_ != nullptr; }
  bool IsValid() override { return IsOpen(); }
  int64_t Tell() override { return position_; }
  std::u16string GetName() override { return {}; }
  bool IsEOF() override { return eof_; }
  bool IsMemory() override { return true; }

 private:
  bool eof_ = false;
  const uint8_t* data_;
  int64_t size_;
  int64_t position_ = 0;
};

}  // namespace Tarvo::File
