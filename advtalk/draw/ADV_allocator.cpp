// The block pools behind ADV_allocator.
#include "advtalk/draw/ADV_allocator.h"

#include <algorithm>
#include <vector>

#include <sanitizer/asan_interface.h>

namespace adv_pool {

namespace {

constexpr std::size_t kMaxChunkBlocks = 4096;

// Never destroyed: a pool must outlive every static holder of its blocks.
std::vector<BlockPool*>& Pools() {
  static auto* pools = new std::vector<BlockPool*>;
  return *pools;
}

void*& NextOf(void* block) { return *static_cast<void**>(block); }

}  // namespace

BlockPool::BlockPool(std::size_t size, std::size_t align)
    : size_(std::max(size, sizeof(void*))), align_(std::max(align, alignof(void*))) {
  size_ = (size_ + align_ - 1) / align_ * align_;
}

// Free blocks are poisoned under AddressSanitizer, so a use after release is reported even though the
// block stays in the pool (the macros do nothing in other builds).
void BlockPool::Grow() {
  const std::size_t blocks = nextChunkBlocks_;
  chunks_.reserve(chunks_.size() + 1);
  auto* chunk = static_cast<char*>(::operator new(blocks * size_, std::align_val_t(align_)));
  chunks_.push_back(chunk);
  for (std::size_t i = blocks; i-- > 0;) {
    void* block = chunk + i * size_;
    NextOf(block) = freeList_;
    freeList_ = block;
    ASAN_POISON_MEMORY_REGION(block, size_);
  }
  nextChunkBlocks_ = std::min(blocks * 2, kMaxChunkBlocks);
}

void* BlockPool::Allocate() {
  if (!freeList_) Grow();
  void* block = freeList_;
  ASAN_UNPOISON_MEMORY_REGION(block, size_);
  freeList_ = NextOf(block);
  ++live_;
  return block;
}

void BlockPool::Deallocate(void* block) {
  if (!block) return;
  NextOf(block) = freeList_;
  freeList_ = block;
  ASAN_POISON_MEMORY_REGION(block, size_);
  --live_;
}

BlockPool& PoolFor(std::size_t size, std::size_t align) {
  std::vector<BlockPool*>& pools = Pools();
  const BlockPool probe(size, align);
  for (BlockPool* pool : pools)
    if (pool->BlockSize() == probe.BlockSize() && pool->Alignment() == probe.Alignment()) return *pool;
  pools.push_back(new BlockPool(size, align));
  return *pools.back();
}

std::size_t LiveBlocksTotal() {
  std::size_t live = 0;
  for (const BlockPool* pool : Pools()) live += pool->Live();
  return live;
}

}  // namespace adv_pool
