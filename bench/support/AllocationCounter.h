#pragma once
// Counts the heap allocations of a benchmark program by replacing the global operator new
// and delete, and reports them per frame. Each benchmark program is one file: include this
// header in that file only.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {

/// Allocations through operator new since the program started.
inline std::atomic<long long> g_allocations{0};

inline long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

/// Sets the counter "allocs_per_frame": the allocations since `before` (an earlier
/// AllocationCount) averaged over the benchmark's iterations, one frame each.
inline void ReportAllocationsPerFrame(benchmark::State& state, long long before) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

/// The same report, and the benchmark fails with `failure` when any frame allocated: an idle
/// frame, or a steady frame of a running scene, must not.
inline void RequireFramesAllocateNothing(benchmark::State& state, long long before, const char* failure) {
  const long long allocations = AllocationCount() - before;
  ReportAllocationsPerFrame(state, before);
  if (allocations != 0) state.SkipWithError(failure);
}

inline void RequireIdleFramesAllocateNothing(benchmark::State& state, long long before) {
  RequireFramesAllocateNothing(state, before, "an idle frame allocated");
}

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
