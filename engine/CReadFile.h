// Tarvo::CReadFile: a read file over the kit's file-read handles (which reach OpenReadFile through the file
// hooks); the bitmap-font tables are read through it. Not a Tarvo::File::IReadFile, and it keeps no
// end-of-file flag.
#pragma once

#include <cstdint>
#include <string>

namespace Tarvo {

class CReadFile {
 public:
  // Opens the path with DxOpenFileHandle when it is not empty; the size is taken at opening. While
  // asynchronous loading is on the handle comes back at once, even for a file that will not open: reads
  // and Tell then wait for the open, and a missing file shows as size -1 and reads of 0.
  explicit CReadFile(const std::u16string& path);
  virtual ~CReadFile();
  CReadFile(const CReadFile&) = delete;
  CReadFile& operator=(const CReadFile&) = delete;

  // Bytes read; 0 when not open.
  virtual uint32_t Read(void* buffer, uint32_t count);
  // origin 0 start, 1 current, 2 end; false when not open or when the kit refuses the seek (a target
  // outside the file).
  virtual bool Seek(int64_t offset, int origin);
  // The size taken at opening (DxGetFileSize); -1 when not open or when the size could not be taken.
  virtual int64_t GetSize() { return size_; }
  virtual bool IsOpen() { return handle_ != 0; }
  // The position; -1 when not open.
  virtual int64_t Tell();
  virtual std::u16string GetName() { return path_; }
  virtual bool IsValid() { return IsOpen(); }

 private:
  int handle_ = 0;  // 0: not open
  int64_t size_ = -1;
  std::u16string path_;
};

}  // namespace Tarvo
