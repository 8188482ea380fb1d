// Slab storage of components and transforms (see SlabPool.h), and the class allocation
// functions of Component and Transform that use it.

#include "engine/core/SlabPool.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine::detail {

namespace {
// Rounds up to a whole number of grains: with a grain of 16, 40 bytes take a slot of 48.
constexpr std::size_t SlotSize(std::size_t size) {
  return (size + SlabPool::kGrain - 1) / SlabPool::kGrain * SlabPool::kGrain;
}
}  // namespace

SlabPool& SlabPool::Get() {
  static SlabPool pool;
  return pool;
}

// The slab came from the aligned operator new, so it has to go back through the delete with the
// same alignment.
void SlabPool::SlabDelete::operator()(std::byte* slab) const noexcept {
  ::operator delete(slab, std::align_val_t{kSlabAlignment});
}

std::byte* SlabPool::NewSlab(std::size_t bytes) {
  m_lSlabs.reserve(m_lSlabs.size() + 1);  // so that the push below cannot fail
  auto* slab = static_cast<std::byte*>(::operator new(bytes, std::align_val_t{kSlabAlignment}));
  m_lSlabs.emplace_back(slab);
  // Slots not handed out are poisoned, so that a stray access to them is reported.
  ASAN_POISON_MEMORY_REGION(slab, bytes);
  return slab;
}

void* SlabPool::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const std::size_t slot = SlotSize(size);
  // Slots of one grain use class 0; with a grain of 16, a slot of 48 uses class 2 and the largest,
  // 512, uses class 31.
  SizeClass& sizeClass = m_aClasses[slot / kGrain - 1];
  if (FreeSlot* reused = sizeClass.released) {
    // Only the link is opened first, to read the next slot. The second call opens just the
    // requested bytes, so an overrun into the slot's padding is still reported.
    ASAN_UNPOISON_MEMORY_REGION(reused, sizeof(FreeSlot));
    sizeClass.released = reused->next;
    ASAN_UNPOISON_MEMORY_REGION(reused, size);
    return reused;
  }
  // Both pointers start null, so the first request of a class also finds no room and makes a slab.
  if (static_cast<std::size_t>(sizeClass.end - sizeClass.next) < slot) {
    // The slab is cut to a whole number of slots, so no tail is lost when the next one replaces
    // it: slots of 48 give 341 * 48 = 16368 bytes.
    const std::size_t bytes = kSlabBytes / slot * slot;
    sizeClass.next = NewSlab(bytes);
    sizeClass.end = sizeClass.next + bytes;
  }
  std::byte* storage = sizeClass.next;
  sizeClass.next += slot;
  ASAN_UNPOISON_MEMORY_REGION(storage, size);
  return storage;
}

// The size must lead to the same class as in Allocate, since nothing stored with the slot records
// it.
void SlabPool::Release(void* storage, std::size_t size) noexcept {
  if (storage == nullptr) return;
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(storage);
    return;
  }
  const std::size_t slot = SlotSize(size);
  SizeClass& sizeClass = m_aClasses[slot / kGrain - 1];
  ASAN_UNPOISON_MEMORY_REGION(storage, sizeof(FreeSlot));
  // The link to the previous head is written into the released slot itself, so releasing needs no
  // memory of its own.
  sizeClass.released = ::new (storage) FreeSlot{sizeClass.released};
  ASAN_POISON_MEMORY_REGION(storage, slot);
}

}  // namespace engine::detail

namespace engine {

void* Component::operator new(std::size_t size) { return detail::SlabPool::Get().Allocate(size); }
void Component::operator delete(void* storage, std::size_t size) noexcept {
  detail::SlabPool::Get().Release(storage, size);
}
// Over-aligned types bypass the pool, whose slots are only sure to be aligned to kGrain.
void* Component::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
void Component::operator delete(void* storage, std::size_t /*size*/, std::align_val_t alignment) noexcept {
  ::operator delete(storage, alignment);
}

void* Transform::operator new(std::size_t size) { return detail::SlabPool::Get().Allocate(size); }
void Transform::operator delete(void* storage, std::size_t size) noexcept {
  detail::SlabPool::Get().Release(storage, size);
}

}  // namespace engine
