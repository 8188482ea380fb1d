#pragma once
// The base of everything the engine owns (game objects and components) and the checked
// handle `Ref<T>` that holders of objects that may die keep.
//
// Sections: detail::Life, Object, NullRefError, Ref<T>.

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace engine {

namespace detail {
/// Shared between an object and every Ref to it; `alive` turns false when the object is
/// destroyed (at the end of the frame for a deferred destroy, at once for an immediate one).
struct Life {
  bool alive = true;
};
class World;
/// Proof that the caller is the engine (keeps construction of engine objects internal).
class ConstructionKey {
 private:
  friend class World;
  ConstructionKey() = default;
};
}  // namespace detail

/// Base of game objects and components: carries the liveness token that Refs check.
/// Objects are owned by the engine; user code holds references, raw pointers inside a
/// callback, or Refs across frames.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// False once the object has been destroyed (its memory may linger until the frame ends).
  bool IsAlive() const { return m_pLife->alive; }
  const std::shared_ptr<detail::Life>& LifeToken() const { return m_pLife; }

 protected:
  Object() : m_pLife(std::make_shared<detail::Life>()) {}

 private:
  friend class detail::World;
  std::shared_ptr<detail::Life> m_pLife;
};

/// Thrown when a dead or empty Ref is dereferenced; caught at the engine boundary.
class NullRefError : public std::runtime_error {
 public:
  NullRefError() : std::runtime_error("NullReferenceException: the object has been destroyed or was never set") {}
};

/// A checked handle to an engine object: `Get()` is null once the object is destroyed.
/// Copying a Ref allocates nothing. `->` and `*` throw NullRefError on a dead handle.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit by design, like a pointer
  Ref(T* object) {        // NOLINT
    if (object != nullptr) {
      m_pObject = object;
      m_pLife = object->LifeToken();
    }
  }
  Ref(T& object) : Ref(&object) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_pObject(other.RawUnchecked()), m_pLife(other.LifeUnchecked()) {}  // NOLINT

  /// The object, or null when none was set or it has been destroyed.
  T* Get() const { return (m_pLife && m_pLife->alive) ? m_pObject : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  void Reset() {
    m_pObject = nullptr;
    m_pLife.reset();
  }
  /// True when both name the same object (dead or alive).
  bool operator==(const Ref& other) const { return m_pObject == other.m_pObject; }
  bool operator==(const T* other) const { return Get() == other; }

  T* RawUnchecked() const { return m_pObject; }
  const std::shared_ptr<detail::Life>& LifeUnchecked() const { return m_pLife; }

 private:
  T& Checked() const {
    T* p = Get();
    if (p == nullptr) throw NullRefError();
    return *p;
  }
  T* m_pObject = nullptr;
  std::shared_ptr<detail::Life> m_pLife;
};

}  // namespace engine
