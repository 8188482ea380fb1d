// The body component: registration and velocity, mass and type.

#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

using detail::PhysicsWorld;

Rigidbody2D::Rigidbody2D() {
  PhysicsWorld::Get();  // the service hooks into the fixed step from its first body on
}

Rigidbody2D::~Rigidbody2D() {
  // Reached in the world only when the object was dropped without callbacks (a reset).
  if (m_iSlot != kNoSlot && !PhysicsWorld::IsShutDown()) PhysicsWorld::Get().UnregisterBody(*this, false);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().RegisterBody(*this); }

void Rigidbody2D::OnDisable() { PhysicsWorld::Get().UnregisterBody(*this, true); }

void Rigidbody2D::SetBodyType(BodyType type) {
  if (type == m_eBodyType) return;
  m_eBodyType = type;
  if (b2Body* body = PhysicsWorld::Get().BodyOf(*this)) {
    body->SetType(type == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody);
    // Box2D recomputes a body's mass from its fixtures when the type changes, so the component's
    // mass has to be applied again, and only after SetType.
    PhysicsWorld::Get().ApplyMass(*this);
  }
}

Vector2 Rigidbody2D::GetVelocity() const {
  // Solid contacts can change the velocity during a step, so a live body is asked directly; the
  // stored field answers only when there is none.
  if (const b2Body* body = PhysicsWorld::Get().BodyOf(*this)) {
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x / kMetresPerUnit, v.y / kMetresPerUnit};
  }
  return m_vVelocity;
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) throw PhysicsError("a velocity must be finite");
  // Stored even without a live body, so a velocity set on a disabled component is kept and
  // GetVelocity returns it.
  m_vVelocity = velocity;
  if (b2Body* body = PhysicsWorld::Get().BodyOf(*this)) {
    body->SetLinearVelocity({velocity.x * kMetresPerUnit, velocity.y * kMetresPerUnit});
  }
}

void Rigidbody2D::SetMass(float mass) {
  // NaN and infinity fail the first test, zero and negative values the second; the old mass stays
  // when this throws.
  if (!std::isfinite(mass) || !(mass > 0.0f)) throw PhysicsError("a mass must be finite and > 0");
  m_fMass = mass;
  PhysicsWorld::Get().ApplyMass(*this);
}

Vector2 Rigidbody2D::GetPosition() const {
  // After a teleport the body keeps its old place until the next sync, so this can differ from the
  // transform.
  if (const b2Body* body = PhysicsWorld::Get().BodyOf(*this)) {
    const b2Vec2 p = body->GetPosition();
    return {p.x / kMetresPerUnit, p.y / kMetresPerUnit};
  }
  const Vector3 p = GetGameObject().GetTransform().GetPosition();
  return {p.x, p.y};
}

}  // namespace engine::physics
