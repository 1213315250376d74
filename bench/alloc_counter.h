// A global operator new that counts its calls over malloc, for benchmarks that check a path allocates
// nothing per frame. The replacement serves the whole program, so only a benchmark's one source file
// includes this (a second includer fails to link with duplicate operator new).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> heapAllocations{0};

// The number of operator new calls so far.
inline long HeapAllocations() { return heapAllocations.load(); }

// g++ cannot see that the operator new these free() pair with is the malloc-based one below.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
