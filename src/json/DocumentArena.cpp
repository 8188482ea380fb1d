#include "json/DocumentArena.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TOLVY_JSON_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVY_JSON_ARENA_ASAN 1
#endif
#endif
#ifdef TOLVY_JSON_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace TolvyJson::detail {

namespace {
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kSmallestBlock = 1024;
// The size of a full block. Blocks stay below the size the heap serves by mapping pages of
// their own, which it would map and fault in anew for every document.
constexpr std::size_t kFullBlock = 64 * 1024;

constexpr std::size_t RoundUp(std::size_t n) { return (n + (kAlign - 1)) & ~(kAlign - 1); }
}  // namespace

/// One block of the arena: its header, then its bytes.
struct DocumentArena::Block {
    Block* next;
    std::size_t size;  // bytes after the header

    std::uintptr_t Begin() const { return reinterpret_cast<std::uintptr_t>(this) + RoundUp(sizeof(Block)); }
    std::uintptr_t End() const { return Begin() + size; }
};

namespace {

/// Set once the thread's cache is gone (a document released by a destructor that runs
/// after it, at the thread's or the program's end, frees its blocks straight away).
thread_local constinit bool t_isCacheGone = false;

}  // namespace

/// Full blocks of finished documents, kept per thread for the next document. Handing a
/// document's blocks back to the heap at once lets it give the pages back to the system,
/// and the next document of the same size faults every page in again; a reply of a
/// megabyte spent more time on that than on reading. The cache holds as many blocks as the
/// biggest of the recent documents used, and that allowance shrinks by an eighth with every
/// later document, so after one big reply the blocks go back to the heap as smaller
/// replies follow. Besides, it keeps the biggest smaller block of late as a spare, so that
/// a small reply, the usual kind, is read without asking the heap at all.
class DocumentArena::BlockCache {
public:
    BlockCache() = default;
    BlockCache(const BlockCache&) = delete;
    BlockCache& operator=(const BlockCache&) = delete;
    ~BlockCache() {
        m_iAllowance = 0;
        Trim();
        Free(m_pSpare);
        t_isCacheGone = true;
    }

    /// The thread's cache, or null once it is gone.
    static BlockCache* Get() {
        if (t_isCacheGone) {
            return nullptr;
        }
        thread_local BlockCache cache;
        return &cache;
    }

    /// A kept block of at least `size` bytes, or null.
    Block* Take(std::size_t size) {
        Block* b = nullptr;
        if (size == kFullBlock) {
            b = m_pFree;
            if (b != nullptr) {
                m_pFree = b->next;
                --m_iCount;
            }
        } else if (m_pSpare != nullptr && m_pSpare->size >= size) {
            b = std::exchange(m_pSpare, nullptr);
        }
        if (b != nullptr) {
            Unpoison(reinterpret_cast<const void*>(b->Begin()), b->size);
        }
        return b;
    }

    /// Takes a block of a finished document: kept, or given back to the heap.
    void Keep(Block* b) {
        Poison(reinterpret_cast<const void*>(b->Begin()), b->size);
        if (b->size == kFullBlock) {
            b->next = m_pFree;
            m_pFree = b;
            ++m_iCount;
        } else if (m_pSpare == nullptr || m_pSpare->size < b->size) {
            Free(std::exchange(m_pSpare, b));
        } else {
            Free(b);
        }
    }

    /// A document that had `used` full blocks is done.
    void DocumentDone(std::size_t used) {
        m_iAllowance = std::max(m_iAllowance - m_iAllowance / 8, used);
        Trim();
    }

private:
    static void Free(Block* b) {
        if (b != nullptr) {
            Unpoison(reinterpret_cast<const void*>(b->Begin()), b->size);
            std::free(b);
        }
    }

    void Trim() {
        while (m_iCount > m_iAllowance) {
            Block* b = m_pFree;
            m_pFree = b->next;
            --m_iCount;
            Free(b);
        }
    }

    Block* m_pFree = nullptr;  // full blocks
    Block* m_pSpare = nullptr;  // one smaller block
    std::size_t m_iCount = 0;
    std::size_t m_iAllowance = 0;
};

DocumentArena::Block* DocumentArena::MakeBlock(std::size_t size, Block* next) {
    Block* b = nullptr;
    if (size <= kFullBlock) {
        if (BlockCache* cache = BlockCache::Get()) {
            b = cache->Take(size);
        }
    }
    if (b == nullptr) {
        void* raw = std::malloc(RoundUp(sizeof(Block)) + size);
        if (raw == nullptr) {
            throw std::bad_alloc();
        }
        b = ::new (raw) Block{nullptr, size};
    }
    b->next = next;
    return b;
}

DocumentArena* DocumentArena::Create(std::size_t firstBlock) {
    const std::size_t size =
        std::clamp(RoundUp(firstBlock + sizeof(DocumentArena)), kSmallestBlock, kFullBlock);
    Block* block = MakeBlock(size, nullptr);
    void* at = reinterpret_cast<void*>(block->Begin());
    return ::new (at) DocumentArena(block);
}

DocumentArena::DocumentArena(Block* first) noexcept
    : m_pBlocks(first),
      m_iNext(first->Begin() + RoundUp(sizeof(DocumentArena))),
      m_iLimit(first->End()),
      m_iNextBlockSize(std::min(first->size * 2, kFullBlock)) {
    Poison(reinterpret_cast<const void*>(m_iNext), m_iLimit - m_iNext);
}

void* DocumentArena::Grow(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(-1) / 2) {
        throw std::bad_alloc();
    }
    if (bytes > kFullBlock / 4) {
        // A big piece (the storage of a long list) gets a block of its own; the current
        // block goes on serving the small ones.
        m_pBlocks = MakeBlock(RoundUp(bytes), m_pBlocks);
        return reinterpret_cast<void*>(m_pBlocks->Begin());
    }
    m_pBlocks = MakeBlock(RoundUp(std::max(bytes, m_iNextBlockSize)), m_pBlocks);
    m_iNextBlockSize = std::min(m_iNextBlockSize * 2, kFullBlock);
    m_iNext = m_pBlocks->Begin() + bytes;
    m_iLimit = m_pBlocks->End();
    Poison(reinterpret_cast<const void*>(m_iNext), m_iLimit - m_iNext);
    return reinterpret_cast<void*>(m_pBlocks->Begin());
}

void DocumentArena::Destroy() noexcept {
    Block* b = m_pBlocks;
    this->~DocumentArena();  // lives in the first block: nothing of it is read below
    BlockCache* cache = BlockCache::Get();
    std::size_t full = 0;
    while (b != nullptr) {
        Block* next = b->next;
        if (cache != nullptr && b->size <= kFullBlock) {
            full += b->size == kFullBlock ? 1 : 0;
            cache->Keep(b);
        } else {
            Unpoison(reinterpret_cast<const void*>(b->Begin()), b->size);
            std::free(b);
        }
        b = next;
    }
    if (cache != nullptr) {
        cache->DocumentDone(full);
    }
}

void DocumentArena::Poison(const void* p, std::size_t bytes) noexcept {
#ifdef TOLVY_JSON_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

void DocumentArena::Unpoison(const void* p, std::size_t bytes) noexcept {
#ifdef TOLVY_JSON_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

}  // namespace TolvyJson::detail
