/*
 * Builds tweens that take one property of a game object to an end value. Each factory gives Make
 * an end value, an axis mask and a read/write pair; Make stores them in a record created by the
 * TweenManager and returns a handle to it. The read function packs the current property into a
 * Vec4, and the write function puts a Vec4 back onto the object. The two must agree on which Vec4
 * component holds what and on which component of the object they use.
 */
#include "engine/tween/ObjectTweens.h"

#include "engine/anim/Tintable.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Light2D.h"
#include "engine/ui/Widget.h"

namespace engine::tween {

using detail::TweenData;

namespace {

// Bits that can be combined: a mask of 5 writes x and z and leaves y.
constexpr int kX = 1;
constexpr int kY = 2;
constexpr int kZ = 4;
constexpr int kXYZ = kX | kY | kZ;

Vec4 FromVector(engine::Vector3 v) { return Vec4{v.x, v.y, v.z, 0.0f}; }

// Replaces just the masked axes: current (1, 2, 3) with value (9, 0, 0) and mask kX gives (9, 2,
// 3).
engine::Vector3 Masked(engine::Vector3 current, const Vec4& value, int mask) {
  if (mask & kX) current.x = value.x;
  if (mask & kY) current.y = value.y;
  if (mask & kZ) current.z = value.z;
  return current;
}

Vec4 ReadLocal(TweenData& d) { return FromVector(d.object->GetTransform().GetLocalPosition()); }
void WriteLocal(TweenData& d, const Vec4& v, float) {
  engine::Transform& t = d.object->GetTransform();
  // Reads the position again at every write, so an axis outside the mask keeps what other code
  // gave it meanwhile; this lets LocalMoveX and LocalMoveY run together on one object.
  t.SetLocalPosition(Masked(t.GetLocalPosition(), v, d.axisMask));
}

Vec4 ReadWorld(TweenData& d) { return FromVector(d.object->GetTransform().GetPosition()); }
void WriteWorld(TweenData& d, const Vec4& v, float) {
  engine::Transform& t = d.object->GetTransform();
  t.SetPosition(Masked(t.GetPosition(), v, d.axisMask));
}

Vec4 ReadScale(TweenData& d) { return FromVector(d.object->GetTransform().GetLocalScale()); }
void WriteScale(TweenData& d, const Vec4& v, float) {
  engine::Transform& t = d.object->GetTransform();
  t.SetLocalScale(Masked(t.GetLocalScale(), v, d.axisMask));
}

Vec4 ReadRotation(TweenData& d) { return Vec4{d.object->GetTransform().GetLocalRotationZ(), 0.0f, 0.0f, 0.0f}; }
void WriteRotation(TweenData& d, const Vec4& v, float) { d.object->GetTransform().SetLocalRotationZ(v.x); }

// Looks for a widget, then a panel, then a tintable, in the same order as WriteAlpha; with a
// different order the start value could come from one component and the writes go to another. With
// none of them it reads 1 and WriteAlpha does nothing.
Vec4 ReadAlpha(TweenData& d) {
  if (const auto* w = d.object->GetComponent<ui::Widget>()) return Vec4{w->GetAlpha(), 0.0f, 0.0f, 0.0f};
  if (const auto* p = d.object->GetComponent<ui::Panel>()) return Vec4{p->GetAlpha(), 0.0f, 0.0f, 0.0f};
  if (const auto* t = d.object->GetComponent<anim::Tintable>()) return Vec4{t->GetTint().a, 0.0f, 0.0f, 0.0f};
  return Vec4{1.0f, 0.0f, 0.0f, 0.0f};
}
void WriteAlpha(TweenData& d, const Vec4& v, float) {
  if (auto* w = d.object->GetComponent<ui::Widget>()) {
    w->SetAlpha(v.x);
  } else if (auto* p = d.object->GetComponent<ui::Panel>()) {
    p->SetAlpha(v.x);
  } else if (auto* t = d.object->GetComponent<anim::Tintable>()) {
    // Changes alpha in a copy of the present tint, so red, green and blue keep their values.
    ui::Color c = t->GetTint();
    c.a = v.x;
    t->SetTint(c);
  }
}

// Unlike alpha, colour has no panel case: an object with just a panel reads opaque white and
// WriteColor leaves it alone.
Vec4 ReadColor(TweenData& d) {
  if (const auto* w = d.object->GetComponent<ui::Widget>()) {
    const ui::Color c = w->GetColor();
    return Vec4{c.r, c.g, c.b, c.a};
  }
  if (const auto* t = d.object->GetComponent<anim::Tintable>()) {
    const ui::Color c = t->GetTint();
    return Vec4{c.r, c.g, c.b, c.a};
  }
  return Vec4{1.0f, 1.0f, 1.0f, 1.0f};
}
void WriteColor(TweenData& d, const Vec4& v, float) {
  if (auto* w = d.object->GetComponent<ui::Widget>()) {
    w->SetColor(ui::Color{v.x, v.y, v.z, v.w});
  } else if (auto* t = d.object->GetComponent<anim::Tintable>()) {
    t->SetTint(ui::Color{v.x, v.y, v.z, v.w});
  }
}

Vec4 ReadOrthoSize(TweenData& d) {
  // Without a camera the size reads as 0 and WriteOrthoSize does nothing.
  const auto* c = d.object->GetComponent<engine::Camera>();
  return Vec4{c != nullptr ? c->GetOrthographicSize() : 0.0f, 0.0f, 0.0f, 0.0f};
}
void WriteOrthoSize(TweenData& d, const Vec4& v, float) {
  if (auto* c = d.object->GetComponent<engine::Camera>()) c->SetOrthographicSize(v.x);
}

Vec4 ReadLightRadius(TweenData& d) {
  const auto* l = d.object->GetComponent<engine::tilemap::Light2D>();
  return Vec4{l != nullptr ? l->GetRadius() : 0.0f, 0.0f, 0.0f, 0.0f};
}
void WriteLightRadius(TweenData& d, const Vec4& v, float) {
  if (auto* l = d.object->GetComponent<engine::tilemap::Light2D>()) l->SetRadius(v.x);
}

Tween Make(engine::GameObject& object, Vec4 to, int mask, float duration, detail::ReadFn read,
           detail::WriteFn write) {
  TweenData& d = TweenManager::Get().Create(false);
  d.duration = duration < 0.0f ? 0.0f : duration;
  // The read and write functions act on object, while target is the identity that KillTarget and
  // the liveness check go by.
  d.object = &object;
  d.target = TargetRef(object);
  d.to = to;
  d.axisMask = mask;
  d.read = read;
  d.write = write;
  return Tween(d);
}

}  // namespace

Tween OrthographicSize(engine::Camera& camera, float to, float duration) {
  Tween t = Make(camera.GetGameObject(), Vec4{to, 0, 0, 0}, kX, duration, &ReadOrthoSize, &WriteOrthoSize);
  // Replaces the target Make set, so this tween answers to the camera's key and not to the
  // object's; reading and writing still go through the object.
  t.SetTarget(camera);
  return t;
}

Tween LightRadius(engine::tilemap::Light2D& light, float to, float duration) {
  Tween t = Make(light.GetGameObject(), Vec4{to, 0, 0, 0}, kX, duration, &ReadLightRadius, &WriteLightRadius);
  t.SetTarget(light);
  return t;
}

Tween LocalMove(engine::GameObject& o, engine::Vector3 to, float duration) {
  return Make(o, FromVector(to), kXYZ, duration, &ReadLocal, &WriteLocal);
}
Tween LocalMoveX(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{to, 0, 0, 0}, kX, duration, &ReadLocal, &WriteLocal);
}
Tween LocalMoveY(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{0, to, 0, 0}, kY, duration, &ReadLocal, &WriteLocal);
}
Tween LocalMoveZ(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{0, 0, to, 0}, kZ, duration, &ReadLocal, &WriteLocal);
}

Tween Move(engine::GameObject& o, engine::Vector3 to, float duration) {
  return Make(o, FromVector(to), kXYZ, duration, &ReadWorld, &WriteWorld);
}
Tween MoveX(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{to, 0, 0, 0}, kX, duration, &ReadWorld, &WriteWorld);
}
Tween MoveY(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{0, to, 0, 0}, kY, duration, &ReadWorld, &WriteWorld);
}
Tween MoveZ(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{0, 0, to, 0}, kZ, duration, &ReadWorld, &WriteWorld);
}

Tween Scale(engine::GameObject& o, engine::Vector3 to, float duration) {
  return Make(o, FromVector(to), kXYZ, duration, &ReadScale, &WriteScale);
}
Tween Scale(engine::GameObject& o, float uniform, float duration) {
  return Scale(o, engine::Vector3{uniform, uniform, uniform}, duration);
}

Tween RotateZ(engine::GameObject& o, float degrees, float duration) {
  return Make(o, Vec4{degrees, 0, 0, 0}, kX, duration, &ReadRotation, &WriteRotation);
}

Tween Alpha(engine::GameObject& o, float to, float duration) {
  return Make(o, Vec4{to, 0, 0, 0}, kX, duration, &ReadAlpha, &WriteAlpha);
}

Tween ColorTo(engine::GameObject& o, ui::Color to, float duration) {
  // The mask does not limit the write: WriteColor sets all four channels without consulting
  // axisMask.
  return Make(o, Vec4{to.r, to.g, to.b, to.a}, 0xF, duration, &ReadColor, &WriteColor);
}

}  // namespace engine::tween
