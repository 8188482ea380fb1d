#pragma once
// The one instance of a wrapper that lives as a component on a scene object of its own,
// made on first use and kept across scene changes until the game ends (or a test resets it).

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace services {

template <class T>
class SurvivingComponent {
 public:
  /// The instance; on first use a new object named `T::kObjectName` carrying it, marked to
  /// survive scene changes.
  static T& Instance() {
    if (T* existing = s_ref.Get()) return *existing;
    engine::GameObject& object = engine::GameObject::Create(T::kObjectName);
    engine::DontDestroyOnLoad(object);
    T& component = object.template AddComponent<T>();
    s_ref = &component;
    return component;
  }
  static bool HasInstance() { return s_ref.Get() != nullptr; }
  /// Tears the instance and its object down at once.
  static void Destroy() {
    if (T* existing = s_ref.Get()) engine::DestroyImmediate(existing->GetGameObject());
    s_ref.Reset();
  }

 private:
  static inline engine::Ref<T> s_ref;
};

}  // namespace services
