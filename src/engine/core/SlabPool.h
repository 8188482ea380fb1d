#pragma once
// Slab storage of the engine's components and transforms. Objects of one size class come
// from the same slabs, one after another, so the components (and the transforms) of the
// objects a scene creates in a row sit on neighbouring cache lines, and the frame's passes,
// which visit them in creation order, walk memory in order. Slabs are kept for reuse until
// the program ends; released slots are handed out again, the last released first.
//
// Single-threaded, like the rest of the engine core.

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::detail {

class SlabPool {
 public:
  /// The one pool. The world takes it when it is made, so the pool outlives the world and
  /// every object the world owns.
  static SlabPool& Get();

  SlabPool() = default;
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  /// Storage for `size` bytes aligned to __STDCPP_DEFAULT_NEW_ALIGNMENT__; sizes above
  /// kLargest come from the global heap.
  void* Allocate(std::size_t size);
  /// Gives back what Allocate(size) returned.
  void Release(void* storage, std::size_t size) noexcept;

  static constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  static constexpr std::size_t kLargest = 512;

 private:
  struct FreeSlot {
    FreeSlot* next;
  };
  /// One size class: its released slots and the unused tail of its newest slab.
  struct SizeClass {
    FreeSlot* released = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
  };
  struct SlabDelete {
    void operator()(std::byte* slab) const noexcept;
  };
  static constexpr std::size_t kSlabBytes = 16384;
  static constexpr std::size_t kSlabAlignment = 64;  // a cache line

  std::byte* NewSlab(std::size_t bytes);

  std::array<SizeClass, kLargest / kGrain> m_aClasses{};
  std::vector<std::unique_ptr<std::byte, SlabDelete>> m_lSlabs;
};

}  // namespace engine::detail
