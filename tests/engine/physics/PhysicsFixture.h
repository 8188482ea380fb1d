#pragma once
// Shared fixture of the physics tests: a fresh world with a fixed step of 1/64 s (one
// fixed step per frame of 1/64 s), builders for bodies and colliders, and a component
// that writes the contact events of its object into a journal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/physics/PhysicsAll.h"

namespace physicstest {

inline constexpr float kDt = 1.0f / 64.0f;

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Writes "<object>.Enter(<other>)", "Exit", "Hit" (collision enter) and "Stay".
class ContactLog : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component& other) override { Note("Enter", other); }
  void OnTriggerExit2D(engine::Component& other) override { Note("Exit", other); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("Hit", *c.otherCollider);
    m_lastNormal = c.normal;
    m_iLastCount = c.contactCount;
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override {
    Note("Stay", *c.otherCollider);
    m_lastNormal = c.normal;
    m_iLastCount = c.contactCount;
  }
  engine::Vector2 m_lastNormal{};
  int m_iLastCount = 0;

 private:
  void Note(const char* what, engine::Component& other) const {
    Journal().push_back(GetGameObject().GetName() + "." + what + "(" + other.GetGameObject().GetName() + ")");
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Time::SetFixedDeltaTime(kDt);
    Journal().clear();
  }
  void TearDown() override {
    engine::Engine::Reset();
    Journal().clear();
  }
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(kDt);
  }
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }

  /// A standing (body-less) box at `position`.
  static engine::GameObject& Wall(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                                  bool trigger = false) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.GetTransform().SetPosition({position.x, position.y, 0.0f});
    auto& box = o.AddComponent<engine::physics::BoxCollider2D>(size);
    box.SetIsTrigger(trigger);
    o.AddComponent<ContactLog>();
    return o;
  }
  /// A dynamic body with a circle at `position` moving at `velocity`.
  static engine::GameObject& Ball(const std::string& name, engine::Vector2 position, float radius,
                                  engine::Vector2 velocity = {}, bool trigger = false) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.GetTransform().SetPosition({position.x, position.y, 0.0f});
    auto& body = o.AddComponent<engine::physics::Rigidbody2D>();
    body.SetVelocity(velocity);
    auto& circle = o.AddComponent<engine::physics::CircleCollider2D>(radius);
    circle.SetIsTrigger(trigger);
    o.AddComponent<ContactLog>();
    return o;
  }
  static engine::Vector2 Pos(const engine::GameObject& o) {
    const engine::Vector3 p = o.GetTransform().GetPosition();
    return {p.x, p.y};
  }
};

}  // namespace physicstest
