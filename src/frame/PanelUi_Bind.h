#pragma once
// Binding a layout's buttons to a component's operations: the call runs while the
// component lives and does nothing after it is gone.

#include <functional>

#include "engine/core/Object.h"

namespace panelui {

template <class T>
std::function<void()> Call(T& component, void (T::*operation)()) {
  const engine::Ref<T> target(&component);
  return [target, operation] {
    if (T* t = target.Get()) (t->*operation)();
  };
}

/// The same with a fixed argument.
template <class T, class A>
std::function<void()> Call(T& component, void (T::*operation)(A), A argument) {
  const engine::Ref<T> target(&component);
  return [target, operation, argument] {
    if (T* t = target.Get()) (t->*operation)(argument);
  };
}

}  // namespace panelui
