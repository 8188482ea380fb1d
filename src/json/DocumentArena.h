#pragma once
// The memory of one read JSON document.
//
// The reader cuts every container it makes (the shared map or list with its counts) and
// the storage of their members from a few big blocks of one arena instead of asking the
// heap once for each, and the blocks go back to the heap together once nothing of the
// document is left. A reply of a thousand citizens is some ten thousand containers: one
// heap allocation and one free each cost more than reading the text itself.
//
// Sections:
//   DocumentArena      - the blocks, counted by the containers cut from them
//   DocumentAllocator  - the allocator of the reader's containers (the heap when empty)
//
// Ownership: every allocator holding an arena holds one count of it, so a member map kept
// after the rest of its document is gone keeps the arena's blocks alive, and moving or
// swapping storage between containers moves the count along with it. A copy of a
// container is made on the heap.
//
// Once the reader is done the arena is sealed: a container of the document that grows
// later (a member added to a reply map) takes its new storage from the heap, so the
// containers of one document can be edited from different threads as any others can.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace TolvyJson::detail {

// Whether the arena marks the storage it holds but has not given out for the address
// sanitizer; without it, marking costs nothing, not even a call.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kArenaPoisons = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kArenaPoisons = true;
#else
inline constexpr bool kArenaPoisons = false;
#endif
#else
inline constexpr bool kArenaPoisons = false;
#endif

class DocumentArena {
public:
    /// Granule and alignment of every piece the arena gives out.
    static constexpr std::size_t kGrain = 8;

    /// A new arena, counted once (for the caller, who must Release it), whose first block
    /// holds about `firstBlock` bytes.
    static DocumentArena* Create(std::size_t firstBlock);

    DocumentArena(const DocumentArena&) = delete;
    DocumentArena& operator=(const DocumentArena&) = delete;

    // While the arena is open only the reading thread knows the document, so its counts
    // change without the cost of atomic updates; from Seal on, which comes before the
    // document is handed to anyone, every change is atomic.
    void AddRef() noexcept {
        if (!m_isSealed) {
            m_iRefs.store(m_iRefs.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            return;
        }
        m_iRefs.fetch_add(1, std::memory_order_relaxed);
    }
    /// Drops one count; the last one gives every block back to the heap.
    void Release() noexcept {
        if (!m_isSealed) {
            const std::size_t left = m_iRefs.load(std::memory_order_relaxed) - 1;
            m_iRefs.store(left, std::memory_order_relaxed);
            if (left == 0) {
                Destroy();
            }
            return;
        }
        if (m_iRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            Destroy();
        }
    }

    /// `bytes` (a multiple of kGrain) aligned at kGrain; after Seal, null.
    void* Allocate(std::size_t bytes) {
        if (m_isSealed) {
            return nullptr;
        }
        if (bytes > m_iLimit - m_iNext) {
            return Grow(bytes);
        }
        void* p = reinterpret_cast<void*>(m_iNext);
        m_iNext += bytes;
        if constexpr (kArenaPoisons) {
            Unpoison(p, bytes);
        }
        return p;
    }

    /// Gives back storage cut from the arena: it stays in its block until the arena goes.
    static void Forget(void* p, std::size_t bytes) noexcept {
        if constexpr (kArenaPoisons) {
            Poison(p, bytes);
        }
    }

    /// From now on Allocate gives null and the allocators fall back to the heap.
    void Seal() noexcept { m_isSealed = true; }

private:
    struct Block;
    class BlockCache;
    static Block* MakeBlock(std::size_t size, Block* next);
    explicit DocumentArena(Block* first) noexcept;
    ~DocumentArena() = default;

    /// A piece that does not fit in the current block.
    void* Grow(std::size_t bytes);
    void Destroy() noexcept;
    static void Poison(const void* p, std::size_t bytes) noexcept;
    static void Unpoison(const void* p, std::size_t bytes) noexcept;

    std::atomic<std::size_t> m_iRefs{1};
    Block* m_pBlocks;  // newest first; the arena itself sits at the start of the last one
    std::uintptr_t m_iNext = 0;
    std::uintptr_t m_iLimit = 0;
    std::size_t m_iNextBlockSize = 0;
    bool m_isSealed = false;
};

/// Allocator of the reader's containers: cuts storage from a document's arena while the
/// arena is open, and takes it from the heap without one (a container built by hand, a
/// copy) or once the arena is sealed.
template <class T>
class DocumentAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    DocumentAllocator() noexcept = default;
    explicit DocumentAllocator(DocumentArena* arena) noexcept : m_pArena(arena) {
        if (m_pArena) {
            m_pArena->AddRef();
        }
    }
    DocumentAllocator(const DocumentAllocator& other) noexcept : DocumentAllocator(other.m_pArena) {}
    template <class U>
    DocumentAllocator(const DocumentAllocator<U>& other) noexcept : DocumentAllocator(other.Arena()) {}
    DocumentAllocator(DocumentAllocator&& other) noexcept : m_pArena(other.m_pArena) { other.m_pArena = nullptr; }
    DocumentAllocator& operator=(DocumentAllocator other) noexcept {
        std::swap(m_pArena, other.m_pArena);
        return *this;
    }
    ~DocumentAllocator() {
        if (m_pArena) {
            m_pArena->Release();
        }
    }

    /// A copied container is made on the heap, whatever its source's storage.
    DocumentAllocator select_on_container_copy_construction() const noexcept { return DocumentAllocator(); }

    // Every piece starts with a tag word saying where it came from, so that giving it back
    // needs no search: storage of a sealed arena's container may come from either place.
    T* allocate(std::size_t n) {
        if (n > (static_cast<std::size_t>(-1) - kTag) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        const std::size_t bytes = Rounded(n * sizeof(T) + kTag);
        void* raw = m_pArena ? m_pArena->Allocate(bytes) : nullptr;
        std::uint64_t tag = kFromArena;
        if (raw == nullptr) {
            raw = ::operator new(bytes);
            tag = kFromHeap;
        }
        *static_cast<std::uint64_t*>(raw) = tag;
        return reinterpret_cast<T*>(static_cast<unsigned char*>(raw) + kTag);
    }

    void deallocate(T* p, std::size_t n) noexcept {
        void* raw = reinterpret_cast<unsigned char*>(p) - kTag;
        if (*static_cast<const std::uint64_t*>(raw) == kFromArena) {
            DocumentArena::Forget(raw, Rounded(n * sizeof(T) + kTag));
            return;
        }
        ::operator delete(raw);
    }

    DocumentArena* Arena() const noexcept { return m_pArena; }

    template <class U>
    bool operator==(const DocumentAllocator<U>& other) const noexcept {
        return m_pArena == other.Arena();
    }

private:
    static_assert(alignof(T) <= DocumentArena::kGrain, "the arena gives out pieces aligned at its grain");
    static constexpr std::size_t kTag = DocumentArena::kGrain;
    static constexpr std::uint64_t kFromHeap = 0x48454150u;
    static constexpr std::uint64_t kFromArena = 0x4152454Eu;
    static constexpr std::size_t Rounded(std::size_t bytes) {
        return (bytes + (DocumentArena::kGrain - 1)) & ~(DocumentArena::kGrain - 1);
    }

    DocumentArena* m_pArena = nullptr;  // counted: see DocumentArena
};

}  // namespace TolvyJson::detail
