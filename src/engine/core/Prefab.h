#pragma once
// Templates: a name and a builder that makes an object tree. Instantiating one gives a
// fresh tree whose root is named "<name>(Clone)".

#include <functional>
#include <string>

namespace engine {

class GameObject;

/// A template of an object tree. The builder receives the new root (already named and
/// placed) and adds components and children; Awake/OnEnable of everything it adds run
/// after it returns.
class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Prefab(std::string name, Builder builder) : m_strName(std::move(name)), m_fnBuilder(std::move(builder)) {}

  const std::string& GetName() const { return m_strName; }
  /// Makes a new tree under `parent` (null: a root in the active scene).
  GameObject& Instantiate(GameObject* parent = nullptr) const;

 private:
  std::string m_strName;
  Builder m_fnBuilder;
};

/// Same as prefab.Instantiate(parent).
GameObject& Instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace engine
