// Running counts of the big blocks the kit holds, for the memory breakdown (kit/testing/memory.h). Each
// holder adds its bytes when it takes them and removes the same bytes when it lets them go, from whichever
// thread that happens on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kit::detail {

struct MemoryCounters {
  std::atomic<int64_t> decodedImageBytes{0};  // CPU pixel copies: decoded, not yet a texture
  std::atomic<int64_t> textureBytes{0};       // live textures, width x height x 4
  std::atomic<int64_t> textureCount{0};
  std::atomic<int64_t> soundBytes{0};         // decoded sound and stream rings (capacity, in bytes)
};

MemoryCounters& TheMemoryCounters();

// Bytes the log holds (kit/log.cpp): its paths and the open file's buffer.
int64_t LogHeldBytes();

// Sets the C allocator up for a program whose big blocks (decoded images, whole files) are short-lived: each
// goes straight to the system and back (DxInit; once is enough, again is harmless).
void SetUpAllocator();

// Adds bytes to a counter for as long as it lives; moving hands the bytes over.
class CountedBytes {
 public:
  CountedBytes() = default;
  CountedBytes(std::atomic<int64_t>& counter, size_t bytes) : counter_(&counter), bytes_(static_cast<int64_t>(bytes)) {
    counter_->fetch_add(bytes_, std::memory_order_relaxed);
  }
  ~CountedBytes() { Reset(); }
  CountedBytes(CountedBytes&& other) noexcept : counter_(other.counter_), bytes_(other.bytes_) { other.counter_ = nullptr; }
  CountedBytes& operator=(CountedBytes&& other) noexcept {
    if (this != &other) {
      Reset();
      counter_ = other.counter_;
      bytes_ = other.bytes_;
      other.counter_ = nullptr;
    }
    return *this;
  }
  void Reset() {
    if (counter_) counter_->fetch_sub(bytes_, std::memory_order_relaxed);
    counter_ = nullptr;
  }

 private:
  std::atomic<int64_t>* counter_ = nullptr;
  int64_t bytes_ = 0;
};

}  // namespace kit::detail
