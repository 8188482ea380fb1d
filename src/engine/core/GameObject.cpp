// GameObject, Transform, Component and Prefab: the public faces over the world.
//
// Sections: GameObject, free functions, Transform, Component, Prefab.

#include "engine/core/GameObject.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"

namespace engine {

using detail::World;

// --- GameObject -------------------------------------------------------------------------

GameObject::GameObject(detail::ConstructionKey /*key*/, std::string name) : m_strName(std::move(name)) {}

GameObject::~GameObject() = default;

// The world owns the new object and the caller gets only a reference. A null parent makes it a
// root.
GameObject& GameObject::Create(std::string name, GameObject* parent) {
  return World::Get().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view pathOrName) { return World::Get().Find(pathOrName, false); }

GameObject* GameObject::FindIncludingInactive(std::string_view pathOrName) {
  return World::Get().Find(pathOrName, true);
}

// Returns the world's live list, not a copy, so creating, reordering or destroying roots during a
// loop over it can disturb that loop.
const std::vector<GameObject*>& GameObject::GetRootObjects() { return World::Get().roots; }

std::string GameObject::GetPath() const {
  std::string path = m_strName;
  // Walks up to the root and prepends each name: for C under B under A, "C" becomes "B/C", then
  // "A/B/C".
  for (const GameObject* p = m_pParent; p != nullptr; p = p->m_pParent) path = p->m_strName + "/" + path;
  return path;
}

void GameObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  World::Get().SetParent(*this, parent, worldPositionStays);
}

GameObject& GameObject::GetChild(std::size_t index) const {
  if (index >= m_lChildren.size()) {
    throw std::out_of_range("child index " + std::to_string(index) + " out of range on '" + m_strName + "'");
  }
  return *m_lChildren[index];
}

// Searches the parent's child list, or the world's roots for an object without a parent, so the
// cost grows with the number of siblings.
std::size_t GameObject::GetSiblingIndex() const {
  const auto& list = m_pParent != nullptr ? m_pParent->m_lChildren : World::Get().roots;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == this) return i;
  }
  // Reached when the list does not hold this object. The 0 then looks like a real first place, so
  // SetSiblingIndex checks the entry again before it moves anything.
  return 0;
}

// Reorders the same vector that GetChildren or GetRootObjects hands out, so do not call it while
// iterating over that list.
void GameObject::SetSiblingIndex(std::size_t index) {
  auto& list = m_pParent != nullptr ? m_pParent->m_lChildren : World::Get().roots;
  const std::size_t from = GetSiblingIndex();
  if (list.empty() || from >= list.size() || list[from] != this) return;
  // An index past the end means the last place. This clamp must come before the erase, while
  // size() - 1 is still the last valid index after the object is put back.
  if (index >= list.size()) index = list.size() - 1;
  // The index counts places after the removal, so it is the final position. Moving A to 2 in [A,
  // B, C, D] leaves [B, C, D], then gives [B, C, A, D].
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

GameObject* GameObject::FindChild(std::string_view path) const { return World::FindRelative(*this, path); }

void GameObject::Attach(std::unique_ptr<Component> component, const detail::PassRuns& runs) {
  World::Get().Attach(*this, std::move(component), runs);
}

// --- free functions --------------------------------------------------------------------------

void Destroy(GameObject& object) { World::Get().RequestDestroy(object); }
void Destroy(Component& component) { World::Get().RequestDestroy(component); }
void DestroyImmediate(GameObject& object) { World::Get().TearDown(object); }
void DestroyImmediate(Component& component) { World::Get().TearDown(component); }

void DontDestroyOnLoad(GameObject& object) { World::Get().MarkSurvivor(object); }

// --- Transform ---------------------------------------------------------------------------------

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Turns x and y counterclockwise about the z axis and leaves z alone: (1, 0) by 90 degrees gives
// about (0, 1). Zero degrees returns the input exactly, without trigonometry.
Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis scaled to 0 has no inverse. Returning 0 for it keeps infinities and NaN from a zero
// divisor out of local coordinates.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

// Applies scale, then rotation, then translation, and recurses through the parents up to the root.
// With scale 2, rotation 90 and position (5, 0, 0), local (1, 0, 0) becomes (2, 0, 0), then (0, 2,
// 0), then (5, 2, 0).
Vector3 Transform::TransformPoint(Vector3 local) const {
  const Vector3 scaled{local.x * m_vLocalScale.x, local.y * m_vLocalScale.y, local.z * m_vLocalScale.z};
  const Vector3 inParent = m_vLocalPosition + Rotate(scaled, m_fLocalRotationZ);
  const GameObject* parent = m_rOwner.GetParent();
  return parent != nullptr ? parent->GetTransform().TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order: outermost parent first, then translation, rotation
// and scale at each level. With the same numbers, (5, 2, 0) goes to (0, 2, 0), (2, 0, 0) and back
// to (1, 0, 0). An axis with scale 0 comes back as 0, so the round trip loses it.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const GameObject* parent = m_rOwner.GetParent();
  const Vector3 inParent = parent != nullptr ? parent->GetTransform().InverseTransformPoint(world) : world;
  const Vector3 unrotated = Rotate(inParent - m_vLocalPosition, -m_fLocalRotationZ);
  return {SafeDivide(unrotated.x, m_vLocalScale.x), SafeDivide(unrotated.y, m_vLocalScale.y),
          SafeDivide(unrotated.z, m_vLocalScale.z)};
}

Vector3 Transform::GetPosition() const {
  const GameObject* parent = m_rOwner.GetParent();
  // The local position is already in the parent's space, so this object's own rotation and scale
  // must not be applied to it.
  return parent != nullptr ? parent->GetTransform().TransformPoint(m_vLocalPosition) : m_vLocalPosition;
}

void Transform::SetPosition(Vector3 position) {
  const GameObject* parent = m_rOwner.GetParent();
  SetLocalPosition(parent != nullptr ? parent->GetTransform().InverseTransformPoint(position) : position);
}

// Sums the local angles up to the root without wrapping, so 270 under a parent at 180 reads 450.
float Transform::GetRotationZ() const {
  float total = m_fLocalRotationZ;
  for (const GameObject* p = m_rOwner.GetParent(); p != nullptr; p = p->GetParent()) {
    total += p->GetTransform().m_fLocalRotationZ;
  }
  return total;
}

void Transform::SetRotationZ(float degrees) {
  const GameObject* parent = m_rOwner.GetParent();
  // Subtracts the parent's total angle: asking for 90 under a parent at 30 stores a local 60.
  SetLocalRotationZ(parent != nullptr ? degrees - parent->GetTransform().GetRotationZ() : degrees);
}

// Multiplies the scales axis by axis and ignores rotation, so the result is only approximate when
// a rotated object sits under a parent with unequal x and y scales.
Vector3 Transform::GetLossyScale() const {
  Vector3 scale = m_vLocalScale;
  for (const GameObject* p = m_rOwner.GetParent(); p != nullptr; p = p->GetParent()) {
    const Vector3 s = p->GetTransform().m_vLocalScale;
    scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
  }
  return scale;
}

Transform* Transform::GetParent() const {
  GameObject* parent = m_rOwner.GetParent();
  return parent != nullptr ? &parent->GetTransform() : nullptr;
}

std::size_t Transform::GetChildCount() const { return m_rOwner.GetChildCount(); }

Transform& Transform::GetChild(std::size_t index) const { return m_rOwner.GetChild(index).GetTransform(); }

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = m_rOwner.FindChild(path);
  return found != nullptr ? &found->GetTransform() : nullptr;
}

// --- Component -----------------------------------------------------------------------------------

Component::~Component() = default;

void Component::SetEnabled(bool enabled) { World::Get().SetEnabled(*this, enabled); }

// The owner is tested for null before it is asked, so this can be called on a component that has
// no game object.
bool Component::IsActiveAndEnabled() const {
  return m_kFlags.enabled && !m_kFlags.tornDown && m_pGameObject != nullptr && m_pGameObject->IsActiveInHierarchy();
}

CoroutineHandle Component::StartCoroutine(Coroutine coroutine) {
  return World::Get().StartCoroutine(*this, std::move(coroutine));
}

void Component::StopCoroutine(CoroutineHandle handle) { World::Get().StopCoroutine(*this, handle); }

void Component::StopAllCoroutines() { World::Get().StopAllCoroutines(*this); }

// --- Prefab -----------------------------------------------------------------------------------------

GameObject& Prefab::Instantiate(GameObject* parent) const {
  World& world = World::Get();
  // Declared before the object is created and kept until return, so the hold covers both
  // CreateObject and everything the builder adds.
  detail::AwakeHold hold;
  GameObject& root = world.CreateObject(m_strName + "(Clone)", parent);
  if (m_fnBuilder) {
    // An exception from the builder is reported and goes no further. The result is ignored, so the
    // caller still gets the root with whatever was built before the throw.
    CallGuarded(nullptr, CallbackKind::PrefabBuilder, [this, &root] { m_fnBuilder(root); });
  }
  return root;
}

GameObject& Instantiate(const Prefab& prefab, GameObject* parent) { return prefab.Instantiate(parent); }

}  // namespace engine
