#pragma once
// Counts the heap allocations of a benchmark program by replacing the global operator new
// and delete. Each benchmark program is one file: include this header in that file only.

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {

/// Allocations through operator new since the program started.
inline std::atomic<long long> g_allocations{0};

inline long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace benchsupport

// Kept out of line: inlined next to a new-expression, GCC 12 takes the free() for a
// mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t size) {
  benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
