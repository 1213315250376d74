// The four Tarvo::File read files; see read_file.h.
#include "engine/read_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/file_mount.h"

namespace Tarvo::File {
namespace {

// a + b without overflow, saturating at the 64-bit limits (seek offsets come from file contents).
int64_t SaturatingAdd(int64_t a, int64_t b) {
  // Detects overflow with the GCC/Clang builtin; an overflowing sum can only pass the limit on the
  // side of b's sign, so b > 0 picks the maximum (INT64_MAX - 1 plus 5 gives INT64_MAX).
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// Size by seeking to the end and back, as the disk kinds measure themselves: remembers the position,
// seeks to the end, reads the position there and seeks back. -1 when any step fails.
template <class TellFn, class SeekFn>
int64_t MeasureBySeeking(TellFn tell, SeekFn seek) {
  // A failed tell or seek-to-end gives -1 before the position is moved, so nothing needs
  // restoring.
  int64_t here = tell();
  if (here < 0 || !seek(0, 2)) return -1;
  int64_t size = tell();
  seek(here, 0);
  return size;
}

}  // namespace

SyncReadFile::SyncReadFile(const std::u16string& path) : path_(path) {
  // An empty path leaves inner_ null, so every method then answers the not-open results.
  if (!path_.empty()) inner_ = OpenReadFile(path_.c_str(), 0, 1, 0);
}

// The file owns the inner file that OpenReadFile returned.
SyncReadFile::~SyncReadFile() { delete inner_; }

uint32_t SyncReadFile::Read(void* buffer, uint32_t count) {
  if (!inner_) return 0;
  uint32_t n = inner_->Read(buffer, count);
  if (n < count) eof_ = true;
  return n;
}

bool SyncReadFile::Seek(int64_t offset, int origin) {
  if (!inner_) return false;
  eof_ = false;
  return inner_->Seek(offset, origin);
}

int64_t SyncReadFile::GetSize() {
  if (!inner_) return -1;
  // Measured once and cached; a failed measure leaves size_ at -1, so the next call tries again.
  if (size_ < 0) {
    size_ = MeasureBySeeking([this] { return inner_->Tell(); },
                             [this](int64_t o, int w) { return inner_->Seek(o, w); });
  }
  return size_;
}

int64_t SyncReadFile::Tell() { return inner_ ? inner_->Tell() : -1; }

SyncDirectReadFile::~SyncDirectReadFile() {
  if (stream_) DxCloseRawFile(stream_);
}

uint32_t SyncDirectReadFile::Read(void* buffer, uint32_t count) {
  if (!stream_) return 0;
  uint32_t n = static_cast<uint32_t>(DxReadRawFile(buffer, 1, count, stream_));
  if (n < count) eof_ = true;
  return n;
}

bool SyncDirectReadFile::Seek(int64_t offset, int origin) {
  if (!stream_) return false;
  eof_ = false;
  return DxSeekRawFile(stream_, offset, origin) == 0;
}

int64_t SyncDirectReadFile::GetSize() {
  if (!stream_) return -1;
  if (size_ < 0) {
    size_ = MeasureBySeeking([this] { return DxTellRawFile(stream_); },
                             [this](int64_t o, int w) { return DxSeekRawFile(stream_, o, w) == 0; });
  }
  return size_;
}

// end_ is raised to start when below it, so an inverted window is empty rather than negative;
// reading begins at the window's start.
SyncLimitDirectReadFile::SyncLimitDirectReadFile(std::shared_ptr<kit::RawFile> archive, const std::u16string& name,
                                                 int64_t start, int64_t end)
    : archive_(std::move(archive)), name_(name), start_(start), end_(std::max(start, end)), position_(start) {}

uint32_t SyncLimitDirectReadFile::Read(void* buffer, uint32_t count) {
  if (!archive_) return 0;
  // By the invariant end_ - position_ is never negative, so the clip fits uint32_t: window
  // 100..150 at 140 with count 32 reads 10 bytes.
  uint32_t clipped = static_cast<uint32_t>(std::min<int64_t>(count, end_ - position_));
  if (clipped == 0) {
    eof_ = true;
    return 0;
  }
  uint32_t n = static_cast<uint32_t>(kit::ReadRawFileAt(archive_.get(), position_, buffer, clipped));
  position_ += n;
  // Compared with count, not clipped, so a read cut short by the window's end also sets the
  // end-of-file flag.
  if (n < count) eof_ = true;
  return n;
}

bool SyncLimitDirectReadFile::Seek(int64_t offset, int origin) {
  if (!archive_) return false;
  eof_ = false;
  if (origin < 0 || origin > 2) return false;
  // Offsets are taken from start_, position_ or end_, and the clamp keeps the invariant: offset
  // -10 from origin 0 with start 100 gives 90, clamped to 100.
  const int64_t base = origin == 0 ? start_ : origin == 1 ? position_ : end_;
  // The saturating add keeps an offset read from a file from overflowing before the clamp.
  position_ = std::clamp(SaturatingAdd(base, offset), start_, end_);
  return true;
}

// A negative size becomes 0, giving an empty block.
MemoryReadFile::MemoryReadFile(const void* data, int64_t size)
    : data_(static_cast<const uint8_t*>(data)), size_(std::max<int64_t>(size, 0)) {}

uint32_t MemoryReadFile::Read(void* buffer, uint32_t count) {
  if (!data_) return 0;
  // size_ - position_ is never negative by the invariant; at the end the clip is 0 and only the
  // flag is set.
  uint32_t clipped = static_cast<uint32_t>(std::min<int64_t>(count, size_ - position_));
  if (clipped == 0) {
    eof_ = true;
    return 0;
  }
  std::memcpy(buffer, data_ + position_, clipped);
  position_ += clipped;
  if (clipped < count) eof_ = true;
  return clipped;
}

bool MemoryReadFile::Seek(int64_t offset, int origin) {
  if (!data_) return false;
  eof_ = false;
  if (origin < 0 || origin > 2) return false;
  // Relative to 0, position_ or size_; a seek outside the block is clamped into 0..size_ and still
  // reports success.
  const int64_t base = origin == 0 ? 0 : origin == 1 ? position_ : size_;
  position_ = std::clamp<int64_t>(SaturatingAdd(base, offset), 0, size_);
  return true;
}

}  // namespace Tarvo::File
