// The step-function scheduler: records, starting, stopping, waits and the two passes.
//
// Records are pooled: after warm-up, starting a step function allocates nothing (its frame
// comes from the frame cache) and waiting or resuming allocates nothing. A record that ends
// while a pass iterates the active list is left in place and swept out when the pass ends.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "engine/core/LogHub.h"
#include "engine/core/World.h"

namespace engine {

bool CoroutineHandle::IsRunning() const { return detail::World::Get().IsRunning(*this); }

namespace detail {

// --- frame memory ----------------------------------------------------------------------------

namespace {

constexpr std::size_t kFrameClass = 64;
constexpr std::size_t kFrameClasses = 32;  // up to 2 KiB

/// The freed frames of one thread, by size class; given back to the heap at thread exit.
struct FrameCache {
  std::array<std::vector<void*>, kFrameClasses> free;
  /// Frames made of each class.
  std::array<std::size_t, kFrameClasses> made{};
  FrameCache() = default;
  FrameCache(const FrameCache&) = delete;
  FrameCache& operator=(const FrameCache&) = delete;
  ~FrameCache() {
    for (std::size_t k = 0; k < kFrameClasses; ++k) {
      for (void* frame : free[k]) ::operator delete(frame);
    }
  }
};

FrameCache& Frames() {
  thread_local FrameCache cache;
  return cache;
}

/// The size class of `size` (its index), or kFrameClasses for a frame too large to keep.
std::size_t FrameClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kFrameClass; }

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t k = FrameClassOf(size);
  if (k >= kFrameClasses) return ::operator new(size);
  FrameCache& cache = Frames();
  std::vector<void*>& list = cache.free[k];
  if (list.empty()) {
    // A class that runs dry is refilled a batch at a time, and its list gets room for every
    // frame of the class: a number of step functions at once that keeps creeping up seldom
    // reaches the heap, and giving frames back never does.
    constexpr std::size_t kFrameBatch = 16;
    cache.made[k] += kFrameBatch;
    list.reserve(cache.made[k]);
    for (std::size_t i = 0; i < kFrameBatch; ++i) list.push_back(::operator new((k + 1) * kFrameClass));
  }
  void* frame = list.back();
  list.pop_back();
  return frame;
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t k = FrameClassOf(size);
  if (k >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  std::vector<void*>& list = Frames().free[k];
  try {
    list.push_back(frame);
  } catch (...) {
    ::operator delete(frame);
  }
}

void RecordWait(CoroutineRecord* record, WaitKind kind, double amount, bool (*check)(const void*),
                const void* context, const platform::IAsyncOperation* operation) {
  World::Get().RecordWait(record, kind, amount, check, context, operation);
}

void World::RecordWait(CoroutineRecord* record, WaitKind kind, double amount, bool (*check)(const void*),
                       const void* context, const platform::IAsyncOperation* operation) {
  if (record == nullptr) {
    throw std::logic_error("a step function waited without being started by StartCoroutine");
  }
  record->kind = kind;
  record->check = check;
  record->context = context;
  record->operation = operation;
  record->stamp = kind == WaitKind::EndOfFrame ? endPassCount : time.frame;
  if (kind == WaitKind::Seconds) record->until = time.gameTime + amount;
  if (kind == WaitKind::RealSeconds) record->until = time.realTime + amount;
}

CoroutineHandle World::StartCoroutine(Component& owner, Coroutine coroutine) {
  Coroutine::Handle frame = coroutine.Release();
  if (!frame) return {};
  if (owner.m_kFlags.tornDown || !owner.IsAlive() || owner.m_pGameObject == nullptr ||
      !owner.m_pGameObject->m_isActiveInHierarchy) {
    frame.destroy();
    LogHub::LogWarning("a step function could not be started because the object '" +
                       (owner.m_pGameObject != nullptr ? owner.m_pGameObject->GetPath() : std::string("?")) +
                       "' is inactive or destroyed");
    return {};
  }
  if (freeSlots.empty()) {
    // Records are made a batch at a time, the lowest slot handed out first: a number of
    // step functions at once that keeps creeping up seldom reaches the heap.
    constexpr std::size_t kRecordBatch = 32;
    pool.reserve(pool.size() + kRecordBatch);
    for (std::size_t i = 0; i < kRecordBatch; ++i) {
      pool.push_back(std::make_unique<CoroutineRecord>());
      pool.back()->slot = static_cast<std::uint32_t>(pool.size() - 1);
    }
    // Room for every record in the free and the active list, so neither grows later.
    freeSlots.reserve(pool.size());
    active.reserve(pool.size());
    for (std::size_t i = 0; i < kRecordBatch; ++i) {
      freeSlots.push_back(static_cast<std::uint32_t>(pool.size() - 1 - i));
    }
  }
  CoroutineRecord* record = pool[freeSlots.back()].get();
  freeSlots.pop_back();
  // Generations come from a counter that Reset keeps, so handles from before a reset
  // never name a later step function.
  record->generation = nextGeneration++;
  if (nextGeneration == 0) nextGeneration = 1;  // 0 means "no step function"
  record->root = frame;
  record->leaf = frame;
  record->owner = &owner;
  record->inUse = true;
  record->running = false;
  record->stopRequested = false;
  record->finished = false;
  record->kind = WaitKind::None;
  record->error = nullptr;
  frame.promise().record = record;
  active.push_back(record);
  const CoroutineHandle handle(record->slot, record->generation);
  Resume(*record);
  return handle;
}

void World::Resume(CoroutineRecord& record) {
  record.running = true;
  record.kind = WaitKind::None;
  {
    CallContext context(record.owner, CallbackKind::Coroutine);
    record.leaf.resume();  // exceptions are caught by the promise
  }
  record.running = false;
  if (record.finished) {
    if (record.error) ReportException(record.owner, CallbackKind::Coroutine, record.error);
    ReleaseRecord(record);
  } else if (record.stopRequested) {
    ReleaseRecord(record);
  }
}

void World::ReleaseRecord(CoroutineRecord& record) {
  if (!record.inUse) return;
  if (record.running) {
    record.stopRequested = true;
    return;
  }
  record.inUse = false;
  record.generation = 0;
  std::coroutine_handle<> root = record.root;
  record.root = nullptr;
  record.leaf = nullptr;
  record.owner = nullptr;
  record.error = nullptr;
  record.kind = WaitKind::None;
  if (passDepth > 0) {
    activeHasHoles = true;
  } else {
    auto it = std::find(active.begin(), active.end(), &record);
    if (it != active.end()) active.erase(it);
    freeSlots.push_back(record.slot);
  }
  if (root) root.destroy();  // runs the frames' local destructors (nested frames included)
}

void World::CompactActive() {
  if (!activeHasHoles || passDepth > 0) return;
  std::size_t out = 0;
  for (CoroutineRecord* record : active) {
    if (record->inUse) {
      active[out++] = record;
    } else {
      freeSlots.push_back(record->slot);
    }
  }
  active.resize(out);
  activeHasHoles = false;
}

void World::StopCoroutine(const Component& owner, CoroutineHandle handle) {
  if (!handle.IsSet() || handle.Slot() >= pool.size()) return;
  CoroutineRecord& record = *pool[handle.Slot()];
  if (!record.inUse || record.generation != handle.Generation() || record.owner != &owner) return;
  ReleaseRecord(record);
}

void World::StopAllCoroutines(const Component& owner) {
  // Indexing: releasing outside a pass erases from `active`.
  for (std::size_t i = active.size(); i-- > 0;) {
    if (i >= active.size()) continue;
    CoroutineRecord* record = active[i];
    if (record->inUse && record->owner == &owner) ReleaseRecord(*record);
  }
}

bool World::IsRunning(CoroutineHandle handle) const {
  if (!handle.IsSet() || handle.Slot() >= pool.size()) return false;
  const CoroutineRecord& record = *pool[handle.Slot()];
  return record.inUse && record.generation == handle.Generation() && !record.finished && !record.stopRequested;
}

void World::RunCoroutinePass() {
  ++passDepth;
  const std::size_t count = active.size();
  for (std::size_t i = 0; i < count; ++i) {
    CoroutineRecord& record = *active[i];
    if (!record.inUse || record.running || record.stopRequested) continue;
    const bool laterFrame = time.frame > record.stamp;
    bool ready = false;
    switch (record.kind) {
      case WaitKind::NextFrame:
        ready = laterFrame;
        break;
      case WaitKind::Seconds:
        ready = laterFrame && time.gameTime >= record.until;
        break;
      case WaitKind::RealSeconds:
        ready = laterFrame && time.realTime >= record.until;
        break;
      case WaitKind::Until: {
        // The predicate lives in the step function's frame: while it runs, a stop (or
        // the destruction of the owner) from inside it only marks the record, and the
        // frame is destroyed once the predicate has returned.
        CoroutineRecord* r = &record;
        record.running = true;
        const bool ok = CallGuarded(record.owner, CallbackKind::Coroutine, [r, &ready] { ready = r->check(r->context); });
        record.running = false;
        if (!ok || record.stopRequested) {
          ReleaseRecord(record);
          continue;
        }
        break;
      }
      case WaitKind::Async:
        ready = laterFrame && record.operation != nullptr && record.operation->IsDone();
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None:
        break;
    }
    if (ready) Resume(record);
  }
  --passDepth;
  CompactActive();
}

void World::RunEndOfFramePass() {
  ++endPassCount;
  ++passDepth;
  const std::size_t count = active.size();
  for (std::size_t i = 0; i < count; ++i) {
    CoroutineRecord& record = *active[i];
    if (!record.inUse || record.running || record.stopRequested) continue;
    if (record.kind == WaitKind::EndOfFrame && record.stamp < endPassCount) Resume(record);
  }
  --passDepth;
  CompactActive();
}

void World::DropAllCoroutines() {
  std::vector<std::unique_ptr<CoroutineRecord>> old;
  old.swap(pool);
  active.clear();
  freeSlots.clear();
  activeHasHoles = false;
  passDepth = 0;
  for (auto& record : old) {
    if (record->inUse && record->root) {
      record->inUse = false;
      record->root.destroy();
    }
  }
}

}  // namespace detail
}  // namespace engine
