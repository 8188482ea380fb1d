#pragma once
// A pool of scene objects of one kind that refills itself through a creation callback.
//
// Every object of a pool is either free (inactive, on the stack) or handed out (active, in
// the list). The pool owns its objects: Dispose destroys all of them. Objects are held by
// checked handles, so an object that a scene change has already destroyed is skipped, and
// giving back an object the pool no longer holds is ignored.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ObjPool {
 public:
  /// Makes one new inactive scene object (or null when it cannot).
  using Initializer = std::function<engine::GameObject*()>;

  /// A placeholder: no collections and no callback; pops give none, Dispose does nothing.
  ObjPool() = default;
  /// An empty pool whose refills create `ac` objects through `fn`. Nothing is created yet.
  ObjPool(int ac, Initializer fn);

  /// An active object of the pool, refilling first when no free one is left. Null when
  /// the refill made none (a pool loaded with no objects, or the placeholder): the caller
  /// skips whatever it wanted the object for.
  engine::GameObject* PopObject();
  /// Gives a handed-out object back (deactivated, on top of the free stack). An object
  /// the pool does not hold as handed out (already given back, disposed, foreign) is ignored,
  /// and then the answer is false.
  bool PushObject(engine::GameObject& obj);
  /// Destroys every object of the pool (deferred destroy), handed out or not, and empties
  /// both collections. The placeholder does nothing.
  void Dispose();

  bool IsPlaceholder() const { return !m_isLoaded; }
  std::size_t GetFreeCount() const { return m_pObjStack.size(); }
  std::size_t GetUsedCount() const { return m_pObjList.size(); }

  int m_iAllocateCount = 0;
  Initializer initializer;

 private:
  bool m_isLoaded = false;
  std::vector<engine::Ref<engine::GameObject>> m_pObjStack;
  std::vector<engine::Ref<engine::GameObject>> m_pObjList;
};
