#pragma once
// Position, scale and rotation of a game object relative to its parent.
//
// The world transform of an object is its parent's world transform applied to
// (local position, rotation about z, local scale): a point p of the object's own space lands at
//   parent.TransformPoint(localPosition + Rz(localRotationZ) * (localScale * p)).
// z is depth: it is scaled by the parents' z scale and never rotated. Angles are degrees,
// counter-clockwise.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The transform of one game object. Its GameObject owns it; it walks the parent chain for
/// world values (no cached matrices, so there is nothing to invalidate).
class Transform {
 public:
  explicit Transform(GameObject& owner) : m_rOwner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Transforms live in the engine's slabs (detail::SlabPool), so that those of objects made
  // one after another are neighbours in memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* storage, std::size_t size) noexcept;

  GameObject& GetGameObject() const { return m_rOwner; }

  Vector3 GetLocalPosition() const { return m_vLocalPosition; }
  void SetLocalPosition(Vector3 position) {
    const bool planar = !(position.x == m_vLocalPosition.x && position.y == m_vLocalPosition.y);
    m_vLocalPosition = position;
    if (planar) NoteWrite();
  }
  Vector3 GetLocalScale() const { return m_vLocalScale; }
  void SetLocalScale(Vector3 scale) {
    const bool planar = !(scale.x == m_vLocalScale.x && scale.y == m_vLocalScale.y);
    m_vLocalScale = scale;
    if (planar) NoteWrite();
  }
  /// Rotation about z in degrees.
  float GetLocalRotationZ() const { return m_fLocalRotationZ; }
  void SetLocalRotationZ(float degrees) {
    const bool turned = !(degrees == m_fLocalRotationZ);
    m_fLocalRotationZ = degrees;
    if (turned) NoteWrite();
  }

  /// A count that differs from any earlier reading of it once a transform's plane pose (x
  /// and y of its position or scale, its rotation) has changed or an object has been
  /// reparented since that reading. Services that mirror the plane pose (the physics world)
  /// compare it to skip a sync when nothing moved: a write of depth alone, or of the values
  /// already there, moves nothing of theirs and is not counted. A write only marks the
  /// transforms written; the count moves on when it is next read, so the many writes of a
  /// frame are plain stores that do not wait on each other.
  static std::uint64_t WriteCount() {
    if (s_isWritten) {
      s_isWritten = false;
      ++s_iWriteCount;
    }
    return s_iWriteCount;
  }
  /// Marks this transform written (its plane pose, or its object's parent, changed).
  void NoteWrite() {
    m_iWriteStamp = s_iWriteCount + 1;
    s_isWritten = true;
  }
  /// True when this transform itself has been written since `reading`, a value WriteCount
  /// returned (the world pose of its children moves with it: walk the chain for theirs).
  bool IsWrittenSince(std::uint64_t reading) const { return m_iWriteStamp > reading; }

  /// World position (the object's origin in world space).
  Vector3 GetPosition() const;
  /// Moves the object so that its world position is `position`.
  void SetPosition(Vector3 position);
  /// World rotation about z: the sum of the local rotations up the chain.
  float GetRotationZ() const;
  void SetRotationZ(float degrees);
  /// Product of the local scales up the chain (exact for unrotated chains).
  Vector3 GetLossyScale() const;

  /// A point of this object's space in world space.
  Vector3 TransformPoint(Vector3 local) const;
  /// A world point in this object's space. A zero scale maps that axis to 0.
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Hierarchy, forwarded to the owning GameObject.
  Transform* GetParent() const;
  std::size_t GetChildCount() const;
  /// The child at `index`; throws std::out_of_range past the end.
  Transform& GetChild(std::size_t index) const;
  /// A descendant by relative path ("Dialog/Confirm"), inactive ones included.
  Transform* Find(std::string_view path) const;

 private:
  inline static std::uint64_t s_iWriteCount = 0;
  inline static bool s_isWritten = false;
  GameObject& m_rOwner;
  std::uint64_t m_iWriteStamp = 0;  // the WriteCount reading that follows the last write
  Vector3 m_vLocalPosition{};
  Vector3 m_vLocalScale{1.0f, 1.0f, 1.0f};
  float m_fLocalRotationZ = 0.0f;
};

}  // namespace engine
