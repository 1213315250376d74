// An allocator for std::allocate_shared that keeps freed blocks on a free list and hands them out again, so
// objects made and dropped every frame (a sub-image per sprite) stop reaching the heap once the list has
// grown to the most that were alive at once. Blocks are kept for the whole process, never given back.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KIT_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define KIT_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define KIT_POOL_POISON(p, n) ((void)(p), (void)(n))
#define KIT_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace kit::detail {

// The free list of blocks of one type. Thread-safe: the last reference to an object may be dropped on any
// thread. Under AddressSanitizer a free block is poisoned past its link, so a use after free still shows.
template <class T>
class BlockPool {
 public:
  static T* Take() {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    FreeBlock* block = s.head;
    if (!block) return nullptr;
    s.head = block->next;
    KIT_POOL_UNPOISON(block, sizeof(T));
    return reinterpret_cast<T*>(block);
  }

  static void Give(T* p) {
    State& s = TheState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.head = ::new (static_cast<void*>(p)) FreeBlock{s.head};
    KIT_POOL_POISON(reinterpret_cast<char*>(p) + sizeof(FreeBlock), sizeof(T) - sizeof(FreeBlock));
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) >= alignof(FreeBlock));

  struct State {
    std::mutex mutex;
    FreeBlock* head = nullptr;
  };
  // Never destroyed: objects still alive at exit (a handle table emptied after this) give their blocks back.
  static State& TheState() {
    static State* state = new State;
    return *state;
  }
};

template <class T>
struct PoolAllocator {
  using value_type = T;

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1)
      if (T* p = BlockPool<T>::Take()) return p;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1)
      BlockPool<T>::Give(p);
    else
      std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace kit::detail

#undef KIT_POOL_POISON
#undef KIT_POOL_UNPOISON
