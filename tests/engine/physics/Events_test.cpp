// Contact events: trigger enter and exit (trigger against trigger included), collision
// enter and stay with the normal, exits on disable, deactivate and destroy, and handlers
// that create and destroy bodies.

#include <memory>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::physics::BoxCollider2D;
using engine::physics::CircleCollider2D;
using engine::physics::Physics2D;
using engine::physics::Rigidbody2D;

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, BallThroughATriggerEntersOnceAndExitsOnce) {
  Wall("Zone", {2.0f, 0.0f}, {1.0f, 1.0f}, true);
  Ball("Ball", {0.0f, 0.0f}, 0.25f, {8.0f, 0.0f});  // 0.125 units per step
  Lines seen;
  for (int i = 0; i < 40; ++i) {
    Tick();
    for (auto& line : Take()) seen.push_back(line);
  }
  // The pair goes to the collider made first (the zone) and then to the ball.
  EXPECT_EQ(seen, (Lines{"Zone.Enter(Ball)", "Ball.Enter(Zone)", "Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
}

TEST_F(PhysicsTest, TriggerAgainstTriggerReportsBothWays) {
  Ball("Missile", {0.0f, 0.0f}, 0.1f, {0.0f, 0.0f}, true);
  Ball("Target", {0.15f, 0.0f}, 0.1f, {0.0f, 0.0f}, true);
  Tick();
  EXPECT_EQ(Take(), (Lines{"Missile.Enter(Target)", "Target.Enter(Missile)"}));
  Tick(3);
  EXPECT_TRUE(Take().empty());  // no repeats while they stay inside
}

TEST_F(PhysicsTest, StandingTriggerMeetsStandingColliderNever) {
  // Without a dynamic body on either side nothing touches (as Box2D).
  Wall("A", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
  Wall("B", {0.2f, 0.0f}, {1.0f, 1.0f});
  Tick(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, CollisionEntersOnceThenStaysEveryStepWithTheNormal) {
  Wall("Wall", {1.0f, 0.0f}, {0.5f, 4.0f});
  GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f, {4.0f, 0.0f});
  auto* body = ball.GetComponent<Rigidbody2D>();
  Lines seen;
  for (int i = 0; i < 20; ++i) {
    body->SetVelocity({4.0f, 0.0f});  // pressed into the wall every step
    Tick();
    for (auto& line : Take()) seen.push_back(line);
  }
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], "Wall.Hit(Ball)");
  EXPECT_EQ(seen[1], "Ball.Hit(Wall)");
  for (std::size_t i = 2; i < seen.size(); i += 2) {
    EXPECT_EQ(seen[i], "Wall.Stay(Ball)");
    EXPECT_EQ(seen[i + 1], "Ball.Stay(Wall)");
  }
  const auto* log = ball.GetComponent<ContactLog>();
  // From the wall towards the ball: -x.
  EXPECT_NEAR(log->m_lastNormal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(log->m_lastNormal.y, 0.0f, 1e-5f);
  EXPECT_GE(log->m_iLastCount, 1);
  // The ball rests against the wall's face (x = 0.75) and never passes.
  EXPECT_NEAR(Pos(ball).x, 0.75f - 0.25f, 0.02f);
}

TEST_F(PhysicsTest, SwitchingAColliderOffRaisesItsExitsAtOnce) {
  struct Case {
    const char* name;
    void (*switchOff)(GameObject& ball);
  };
  const Case cases[] = {
      {"disable", [](GameObject& b) { b.GetComponent<CircleCollider2D>()->SetEnabled(false); }},
      {"deactivate", [](GameObject& b) { b.SetActive(false); }},
      {"destroy now", [](GameObject& b) { engine::DestroyImmediate(b); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine::Reset();
    engine::Time::SetFixedDeltaTime(kDt);
    Journal().clear();
    Wall("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f);
    Tick();
    EXPECT_EQ(Take(), (Lines{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
    c.switchOff(ball);
    // Only the other side hears of it.
    EXPECT_EQ(Take(), (Lines{"Zone.Exit(Ball)"}));
    Tick(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::ContactPairCount(), 0u);
  }
}

TEST_F(PhysicsTest, DeferredDestroyExitsAtTheEndOfTheFrame) {
  Wall("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f);
  Tick();
  Take();
  engine::Destroy(ball);
  EXPECT_TRUE(Take().empty());  // still alive until the frame ends
  Tick();
  EXPECT_EQ(Take(), (Lines{"Zone.Exit(Ball)"}));
}

TEST_F(PhysicsTest, ReEnabledColliderEntersAgainAtTheNextStep) {
  Wall("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f);
  Tick();
  Take();
  auto* circle = ball.GetComponent<CircleCollider2D>();
  circle->SetEnabled(false);
  circle->SetEnabled(true);
  EXPECT_EQ(Take(), (Lines{"Zone.Exit(Ball)"}));
  Tick();
  EXPECT_EQ(Take(), (Lines{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
}

/// On entering, spawns a new ball inside the zone and destroys the object named "Victim" at once.
class Spawner : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component& other) override {
    if (other.GetGameObject().GetName() != "Ball") return;
    GameObject& spawned = GameObject::Create("Spawned");
    spawned.GetTransform().SetPosition({0.1f, 0.1f, 0.0f});
    spawned.AddComponent<Rigidbody2D>();
    spawned.AddComponent<CircleCollider2D>(0.1f);
    spawned.AddComponent<ContactLog>();
    if (GameObject* victim = GameObject::Find("Victim")) engine::DestroyImmediate(*victim);
  }
};

TEST_F(PhysicsTest, HandlersMayCreateAndDestroyBodies) {
  GameObject& zone = Wall("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  zone.AddComponent<Spawner>();
  Ball("Ball", {0.0f, 0.0f}, 0.25f);
  Ball("Victim", {0.5f, 0.5f}, 0.25f);  // enters in the same step, after the ball
  int errors = 0;
  engine::LogHub::AddListener([&errors](std::string_view, std::string_view, engine::LogType type) {
    if (type == engine::LogType::Exception || type == engine::LogType::Error) ++errors;
  });
  Tick();
  // The victim died before its enter was delivered: nobody hears of it.
  EXPECT_EQ(Take(), (Lines{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
  // The spawned ball is seen by queries at once and enters at the next step.
  std::vector<engine::physics::Collider2D*> found;
  Physics2D::OverlapPointAll({0.1f, 0.1f}, found);
  ASSERT_EQ(found.size(), 3u);  // zone, ball, spawned
  EXPECT_EQ(found[2]->GetGameObject().GetName(), "Spawned");
  Tick();
  const Lines next = Take();
  EXPECT_NE(std::find(next.begin(), next.end(), "Zone.Enter(Spawned)"), next.end());
  EXPECT_EQ(errors, 0);
}

TEST_F(PhysicsTest, TurningASolidIntoATriggerRestartsItsPairs) {
  // A locked door the ball presses against, opened into a trigger.
  GameObject& door = Wall("Door", {1.0f, 0.0f}, {0.5f, 2.0f});
  GameObject& ball = Ball("Ball", {0.5f, 0.0f}, 0.25f);
  Tick();
  EXPECT_EQ(Take(), (Lines{"Door.Hit(Ball)", "Ball.Hit(Door)"}));
  door.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  ball.GetComponent<Rigidbody2D>()->SetVelocity({2.0f, 0.0f});
  Tick();
  EXPECT_EQ(Take(), (Lines{"Door.Enter(Ball)", "Ball.Enter(Door)"}));
}

TEST_F(PhysicsTest, IgnoredLayersNeverTouch) {
  Physics2D::IgnoreLayerCollision(3, 5);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(5, 3));
  GameObject& zone = Wall("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
  zone.SetLayer(3);
  GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f);
  ball.SetLayer(5);
  Tick(2);
  EXPECT_TRUE(Take().empty());
  ball.SetLayer(4);  // picked up at the next sync
  Tick();
  EXPECT_EQ(Take(), (Lines{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
  Physics2D::IgnoreLayerCollision(3, 4);
  Tick();
  EXPECT_EQ(Take(), (Lines{"Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
}

TEST_F(PhysicsTest, ChildColliderOfABodyReportsOnItsOwnObject) {
  // The unit's hit area: a trigger on a child, moving with the parent's body.
  GameObject& unit = Ball("Unit", {-3.0f, 0.0f}, 0.2f, {64.0f, 0.0f});
  GameObject& hit = GameObject::Create("HitArea", &unit);
  hit.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  auto& area = hit.AddComponent<CircleCollider2D>(0.1f);
  area.SetIsTrigger(true);
  hit.AddComponent<ContactLog>();
  EXPECT_EQ(area.GetAttachedRigidbody(), unit.GetComponent<Rigidbody2D>());
  Wall("Pickup", {0.0f, 0.5f}, {0.3f, 0.3f}, true);
  // 1 unit per step: at x = 0 after three steps. Box2D finds the touch at the start of the
  // next step, so the enter comes with the fourth.
  Tick(3);
  EXPECT_NEAR(hit.GetTransform().GetPosition().x, 0.0f, 1e-5f);
  EXPECT_TRUE(Take().empty());
  Tick();
  EXPECT_EQ(Take(), (Lines{"HitArea.Enter(Pickup)", "Pickup.Enter(HitArea)"}));
}

}  // namespace
}  // namespace physicstest
