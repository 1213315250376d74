// ADV_allocator: the per-size block pools talk objects, effects and effect lists are made from. Used through
// std::allocate_shared, so an object and its reference counts share one block of one pool. Main thread only.
//
// Invariants: a pool serves blocks of one size and alignment, grows in chunks and never gives a chunk back;
// pools are created on first use and never destroyed, so an object released during shutdown or by a static
// destructor still finds its pool. Each pool counts its live blocks, and each kind made through the
// allocator counts its own, so tests can check that everything they made was released.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace adv_pool {

class BlockPool {
 public:
  BlockPool(std::size_t size, std::size_t align);
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  /// A block of BlockSize() bytes; throws std::bad_alloc when no memory is left.
  void* Allocate();
  void Deallocate(void* block);
  /// Blocks handed out and not yet given back.
  std::size_t Live() const { return live_; }
  std::size_t BlockSize() const { return size_; }
  std::size_t Alignment() const { return align_; }

 private:
  void Grow();

  std::size_t size_;
  std::size_t align_;
  std::size_t nextChunkBlocks_ = 32;
  void* freeList_ = nullptr;
  std::size_t live_ = 0;
  // Every chunk, kept so they stay reachable for leak checkers while all their blocks are free.
  std::vector<void*> chunks_;
};

/// The pool of blocks of this size and alignment, created on first use and never destroyed.
BlockPool& PoolFor(std::size_t size, std::size_t align);
/// Live blocks over every pool.
std::size_t LiveBlocksTotal();

/// Live blocks made for one kind (its shared-pointer blocks).
template <class Kind>
std::atomic<long>& LiveOfKind() {
  static std::atomic<long> live{0};
  return live;
}

}  // namespace adv_pool

/// Allocator over the block pools. Single allocations (what std::allocate_shared asks for) come from the
/// pool of their size; arrays go to the heap. `Kind` is the type the allocator was made for: it survives
/// rebinding, so the blocks of a kind's shared pointers are counted under that kind.
template <class T, class Kind = T>
class ADV_allocator {
 public:
  using value_type = T;
  template <class U>
  struct rebind {
    using other = ADV_allocator<U, Kind>;
  };

  ADV_allocator() noexcept = default;
  template <class U>
  ADV_allocator(const ADV_allocator<U, Kind>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n != 1) return std::allocator<T>().allocate(n);
    T* block = static_cast<T*>(Pool().Allocate());
    adv_pool::LiveOfKind<Kind>().fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) return std::allocator<T>().deallocate(p, n);
    Pool().Deallocate(p);
    adv_pool::LiveOfKind<Kind>().fetch_sub(1, std::memory_order_relaxed);
  }

  template <class U>
  bool operator==(const ADV_allocator<U, Kind>&) const noexcept {
    return true;
  }

 private:
  static adv_pool::BlockPool& Pool() {
    static adv_pool::BlockPool& pool = adv_pool::PoolFor(sizeof(T), alignof(T));
    return pool;
  }
};

/// A new T from its pool, held by a shared pointer.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(ADV_allocator<T>(), std::forward<Args>(args)...);
}
