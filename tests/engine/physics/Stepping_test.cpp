// The fixed step: its place in the frame, transform sync and write-back, bodies switched
// on and off, walls that hold at the stage's top speed, and a golden run of a few hundred
// steps.

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "PhysicsFixture.h"
#include "engine/tween/ObjectTweens.h"
#include "support/TestPaths.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::physics::BoxCollider2D;
using engine::physics::CapsuleCollider2D;
using engine::physics::CapsuleDirection2D;
using engine::physics::CircleCollider2D;
using engine::physics::Physics2D;
using engine::physics::Rigidbody2D;
using engine::physics::TileCell;
using engine::physics::TileGridCollider2D;

using Lines = std::vector<std::string>;

/// Sets its body's velocity in FixedUpdate and notes the position it sees.
class Mover : public engine::Component {
 public:
  void FixedUpdate() override {
    Journal().push_back("FixedUpdate x=" + std::to_string(GetTransform().GetPosition().x));
    GetComponent<Rigidbody2D>()->SetVelocity({64.0f, 0.0f});  // one unit per step
  }
  void OnTriggerEnter2D(engine::Component&) override {
    Journal().push_back("Enter x=" + std::to_string(GetTransform().GetPosition().x));
  }
};

TEST_F(PhysicsTest, StepRunsAfterFixedUpdateAndEventsComeAfterTheWriteBack) {
  GameObject& ball = GameObject::Create("Ball");
  ball.AddComponent<Rigidbody2D>();
  ball.AddComponent<CircleCollider2D>(0.25f);
  ball.AddComponent<Mover>();
  Wall("Zone", {2.0f, 0.0f}, {0.5f, 0.5f}, true);
  Tick(4);
  // Box2D finds a touch at the start of a step: the ball, at 2 when the third step starts,
  // touches the zone then; the enter comes after that step's write-back, with the ball at 3.
  // The pair goes to the ball first (its collider was made first).
  EXPECT_EQ(Take(), (Lines{"FixedUpdate x=0.000000", "FixedUpdate x=1.000000", "FixedUpdate x=2.000000",
                           "Enter x=3.000000", "Zone.Enter(Ball)", "FixedUpdate x=3.000000", "Zone.Exit(Ball)"}));
  engine::Time::SetTimeScale(0.0f);  // no fixed step, no movement
  Tick(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Pos(ball).x, 4.0f);
}

TEST_F(PhysicsTest, TeleportsAndTweensMoveTheBodyAndZStaysUntouched) {
  GameObject& ball = Ball("Ball", {0.0f, 0.0f}, 0.25f, {0.0f, 32.0f});  // half a unit per step
  ball.GetTransform().SetLocalPosition({0.0f, 0.0f, 7.5f});
  Tick(2);
  EXPECT_EQ(Pos(ball).y, 1.0f);
  EXPECT_EQ(ball.GetTransform().GetLocalPosition().z, 7.5f);
  // A teleport keeps the velocity.
  ball.GetTransform().SetPosition({10.0f, 0.0f, 7.5f});
  Tick();
  EXPECT_EQ(Pos(ball).x, 10.0f);
  EXPECT_EQ(Pos(ball).y, 0.5f);
  EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->GetVelocity().y, 32.0f);
  // A body under a moved parent follows it.
  GameObject& map = GameObject::Create("Map");
  ball.SetParent(&map, true);
  ball.GetComponent<Rigidbody2D>()->SetVelocity({});
  map.GetTransform().SetPosition({0.0f, 100.0f, 0.0f});
  Tick();
  EXPECT_EQ(Pos(ball).y, 100.5f);
  EXPECT_EQ(ball.GetComponent<Rigidbody2D>()->GetPosition().y, 100.5f);
  EXPECT_EQ(ball.GetTransform().GetLocalPosition().z, 7.5f);
}

// The world syncs only colliders whose transform chain was written since its last sync: a
// write to any ancestor, a turn, a scale, a reparent under a moved parent must all reach the
// collider below, a write of depth alone changes nothing.
TEST_F(PhysicsTest, WritesAnywhereUpTheChainMoveTheCollidersBelow) {
  GameObject& root = GameObject::Create("Root");
  GameObject& middle = GameObject::Create("Middle", &root);
  GameObject& post = GameObject::Create("Post", &middle);
  post.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  auto& box = post.AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});
  const auto at = [&box](Vector2 p) { return Physics2D::OverlapPoint(p) == &box; };
  Tick();
  ASSERT_TRUE(at({1.0f, 0.0f}));
  root.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});  // the grandparent
  EXPECT_TRUE(at({1.0f, 5.0f}));
  EXPECT_FALSE(at({1.0f, 0.0f}));
  middle.GetTransform().SetLocalRotationZ(90.0f);  // turns the post about the middle
  Tick();
  EXPECT_TRUE(at({0.0f, 6.0f}));
  middle.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  EXPECT_TRUE(at({0.0f, 7.0f}));
  middle.GetTransform().SetLocalPosition({0.0f, 0.0f, 9.0f});  // depth only
  Tick();
  EXPECT_TRUE(at({0.0f, 7.0f}));
  // Moved under another parent that moved in the same frame: it stands where both say.
  GameObject& other = GameObject::Create("Other");
  Tick();
  other.GetTransform().SetPosition({-10.0f, 0.0f, 0.0f});
  post.SetParent(&other);
  EXPECT_TRUE(at({-9.0f, 0.0f}));
  Tick();
  EXPECT_TRUE(at({-9.0f, 0.0f}));
  // The old parents move on without it.
  root.GetTransform().SetPosition({50.0f, 50.0f, 0.0f});
  Tick();
  EXPECT_TRUE(at({-9.0f, 0.0f}));
  // A collider gone with its parents leaves nothing of theirs to one made after it.
  engine::DestroyImmediate(other);
  Tick();
  GameObject::Create("Filler");  // takes the memory the old transforms had
  GameObject::Create("Filler");
  GameObject& house = GameObject::Create("House");
  GameObject& door = GameObject::Create("Door", &house);
  auto& doorBox = door.AddComponent<BoxCollider2D>(Vector2{0.2f, 0.2f});
  Tick();
  house.GetTransform().SetPosition({3.0f, 3.0f, 0.0f});
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 3.0f}), &doorBox);
}

TEST_F(PhysicsTest, TweenedPickupIsSeenWhereTheTweenPutIt) {
  GameObject& pickup = Wall("Pickup", {0.0f, 0.0f}, {0.2f, 0.2f}, true);
  engine::tween::Move(pickup, {1.0f, 0.0f, 0.0f}, 0.25f);
  Tick(17);  // the tween is done
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), pickup.GetComponent<BoxCollider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  // A fixed-step tween runs before the physics step of the same fixed step: the trigger
  // it lands on a ball is touched in that very step.
  Ball("Ball", {3.0f, 0.0f}, 0.25f);
  Take();
  engine::tween::Move(pickup, {3.0f, 0.0f, 0.0f}, kDt).SetUpdate(engine::tween::UpdateType::Fixed);
  Tick();
  EXPECT_EQ(Take(), (Lines{"Pickup.Enter(Ball)", "Ball.Enter(Pickup)"}));
}

TEST_F(PhysicsTest, HandlesOfDeadCollidersAndBodiesAreNull) {
  GameObject& unit = Ball("Unit", {0.0f, 0.0f}, 0.25f);
  const engine::Ref<CircleCollider2D> collider = unit.GetComponent<CircleCollider2D>();
  const engine::Ref<Rigidbody2D> body = unit.GetComponent<Rigidbody2D>();
  ASSERT_TRUE(collider && body);
  engine::DestroyImmediate(unit);
  EXPECT_FALSE(collider);
  EXPECT_FALSE(body);
  EXPECT_THROW(body->SetVelocity({1.0f, 0.0f}), engine::NullRefError);
  EXPECT_EQ(Physics2D::ColliderCount(), 0u);
  Tick();
}

TEST_F(PhysicsTest, BodyKeepsItsMassWhenItsCollidersChange) {
  // A resting body whose collider was switched off and on (a revival) is still pushed.
  GameObject& pusher = Ball("Pusher", {0.0f, 0.0f}, 0.25f);
  GameObject& resting = Ball("Resting", {1.0f, 0.0f}, 0.25f);
  auto* circle = resting.GetComponent<CircleCollider2D>();
  circle->SetEnabled(false);
  circle->SetEnabled(true);
  circle->SetRadius(0.3f);
  EXPECT_EQ(resting.GetComponent<Rigidbody2D>()->GetMass(), 1.0f);
  for (int i = 0; i < 30; ++i) {
    pusher.GetComponent<Rigidbody2D>()->SetVelocity({4.0f, 0.0f});
    Tick();
  }
  EXPECT_GT(Pos(resting).x, 1.5f);
  EXPECT_LT(Pos(pusher).x, Pos(resting).x - 0.5f);  // and never passed through it
}

TEST_F(PhysicsTest, CollidersMoveBetweenBodiesAsBodiesComeAndGo) {
  GameObject& unit = GameObject::Create("Unit");
  auto& box = unit.AddComponent<BoxCollider2D>(Vector2{0.5f, 0.5f});
  EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
  auto& body = unit.AddComponent<Rigidbody2D>();  // added after its collider
  EXPECT_EQ(box.GetAttachedRigidbody(), &body);
  body.SetVelocity({64.0f, 0.0f});
  Tick();
  EXPECT_EQ(Pos(unit).x, 1.0f);
  body.SetEnabled(false);  // the collider stands where it is
  EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
  Tick();
  EXPECT_EQ(Pos(unit).x, 1.0f);
  EXPECT_TRUE(box.OverlapPoint({1.2f, 0.0f}));
  body.SetEnabled(true);  // the velocity was kept
  Tick();
  EXPECT_EQ(Pos(unit).x, 2.0f);
  // Kinematic bodies move but are not pushed.
  body.SetBodyType(engine::physics::BodyType::Kinematic);
  Wall("Wall", {3.0f, 0.0f}, {0.5f, 2.0f});
  Tick(2);
  EXPECT_EQ(Pos(unit).x, 4.0f);
}

// --- walls at the stage's top speed -------------------------------------------------------------

/// The largest number in column `column` of a sample table.
float LargestInColumn(const std::string& table, const std::string& column) {
  std::ifstream in(testsupport::FixtureDir() / ".." / ".." / "content" / "tables" / (table + ".txt"));
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::stringstream header(line);
  for (std::string cell; std::getline(header, cell, ';');) names.push_back(cell);
  const auto index = static_cast<std::size_t>(std::find(names.begin(), names.end(), column) - names.begin());
  float best = 0.0f;
  while (std::getline(in, line)) {
    std::stringstream row(line);
    std::string cell;
    for (std::size_t i = 0; std::getline(row, cell, ';'); ++i) {
      if (i == index && !cell.empty()) best = std::max(best, std::stof(cell));
    }
  }
  return best;
}

TEST_F(PhysicsTest, OneCellWallHoldsAtTheStageTopSpeed) {
  // Stage velocity = direction x speed x the fixed step length. The fastest movers of the
  // sample tables: a rushing monster (twice its speed), a missile, and the citizen pushed
  // by a force tile (its speed plus 100).
  const float monster = LargestInColumn("monsters", "speed");
  const float missile = LargestInColumn("missiles", "speed");
  ASSERT_GT(monster, 0.0f);
  ASSERT_GT(missile, 0.0f);
  const float citizen = 5.0f + 100.0f;  // "DEFAULT_SPEED" 5 and a force tile
  const float top = std::max({2.0f * monster, missile, citizen});
  const float step = 0.02f;
  engine::Time::SetFixedDeltaTime(step);
  // Far beyond the top speed too: a hundred and a thousand times it.
  for (const float factor : {1.0f, 100.0f, 1000.0f}) {
    for (const float cell : {0.32f, 1.0f}) {
      SCOPED_TRACE("speed x" + std::to_string(factor) + ", cell " + std::to_string(cell));
      engine::Engine::Reset();
      engine::Time::SetFixedDeltaTime(step);
      GameObject& map = GameObject::Create("Stage");
      std::vector<TileCell> wall;
      for (int y = -20; y <= 20; ++y) wall.push_back({10, y});  // one cell thick
      map.AddComponent<TileGridCollider2D>().SetSolidCells({cell, cell}, {0.0f, 0.0f}, wall);
      GameObject& unit = GameObject::Create("Unit");
      unit.GetTransform().SetPosition({cell * 5.0f, cell * 0.5f, 0.0f});
      auto& body = unit.AddComponent<Rigidbody2D>();
      unit.AddComponent<CapsuleCollider2D>(Vector2{cell * 0.6f, cell * 0.9f}, CapsuleDirection2D::Vertical);
      const float velocity = top * factor * step;
      float furthest = 0.0f;
      for (int i = 0; i < 2000 && furthest < cell * 9.7f; ++i) {
        body.SetVelocity({velocity, 0.0f});
        engine::Engine::Tick(step);
        furthest = std::max(furthest, Pos(unit).x);
      }
      EXPECT_GT(furthest, cell * 9.6f);  // it reached the wall
      EXPECT_LT(furthest, cell * 10.0f - cell * 0.3f + 0.02f) << "passed into or through the wall";
    }
  }
}

// --- determinism ---------------------------------------------------------------------------------------------

/// Notes every event with the step it came in.
class Witness : public engine::Component {
 public:
  explicit Witness(int* step) : m_pStep(step) {}
  void OnTriggerEnter2D(engine::Component& o) override { Note("E", o); }
  void OnTriggerExit2D(engine::Component& o) override { Note("X", o); }
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Note("H", *c.otherCollider); }

 private:
  void Note(const char* what, engine::Component& other) const {
    Journal().push_back(std::to_string(*m_pStep) + what + GetGameObject().GetName() + ">" +
                        other.GetGameObject().GetName());
  }
  int* m_pStep;
};

/// A stage-like run: walls, 24 units bouncing around with their hit triggers, 8 pickups.
/// Returns the event log and a hash of every position at every step.
std::pair<Lines, std::uint64_t> GoldenRun() {
  engine::Engine::Reset();
  engine::Time::SetFixedDeltaTime(0.02f);
  Journal().clear();
  int step = 0;
  GameObject& map = GameObject::Create("Stage");
  std::vector<TileCell> walls;
  for (int i = 0; i < 20; ++i) {
    walls.push_back({i, 0});
    walls.push_back({i, 19});
    walls.push_back({0, i});
    walls.push_back({19, i});
    if (i > 4 && i < 15) walls.push_back({10, i});
  }
  map.AddComponent<TileGridCollider2D>().SetSolidCells({0.5f, 0.5f}, {0.0f, 0.0f}, walls);
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 24; ++i) {
    GameObject& unit = GameObject::Create("U" + std::to_string(i));
    unit.GetTransform().SetPosition({1.0f + 0.35f * static_cast<float>(i % 12), 2.0f + 3.0f * static_cast<float>(i / 12), 0.0f});
    auto& body = unit.AddComponent<Rigidbody2D>();
    body.SetVelocity({1.5f * std::cos(0.7f * static_cast<float>(i)), 1.5f * std::sin(0.7f * static_cast<float>(i))});
    unit.AddComponent<CapsuleCollider2D>(Vector2{0.3f, 0.45f}, CapsuleDirection2D::Vertical);
    unit.AddComponent<Witness>(&step);
    GameObject& hit = GameObject::Create("T" + std::to_string(i), &unit);
    auto& area = hit.AddComponent<CircleCollider2D>(0.12f);
    area.SetOffset({0.0f, 0.08f});
    area.SetIsTrigger(true);
    bodies.push_back(&body);
  }
  for (int i = 0; i < 8; ++i) {
    GameObject& pickup = GameObject::Create("P" + std::to_string(i));
    pickup.GetTransform().SetPosition({1.5f + 1.0f * static_cast<float>(i), 5.0f, 0.0f});
    pickup.AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f}).SetIsTrigger(true);
    pickup.AddComponent<Witness>(&step);
  }
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (step = 0; step < 300; ++step) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      // Keep the speed, as units set theirs every step; turn at each wall hit.
      const Vector2 v = bodies[i]->GetVelocity();
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      if (len > 0.0f) bodies[i]->SetVelocity({v.x / len * 1.5f, v.y / len * 1.5f});
    }
    engine::Engine::Tick(0.02f);
    for (const Rigidbody2D* b : bodies) {
      mix(b->GetPosition().x);
      mix(b->GetPosition().y);
    }
  }
  Lines events;
  events.swap(Journal());
  return {events, hash};
}

TEST_F(PhysicsTest, GoldenRunIsTheSameEveryTime) {
  const auto first = GoldenRun();
  const auto second = GoldenRun();
  EXPECT_GT(first.first.size(), 20u);
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  // Pinned: a change of the step, the sync, the merge or the event order shows here.
  EXPECT_EQ(first.second, 16129262271376706066u) << "hash";
  std::string joined;
  for (std::size_t i = 0; i < 12 && i < first.first.size(); ++i) joined += first.first[i] + " ";
  EXPECT_EQ(joined,
            "0EU13>P0 0EP0>U13 0EP0>T13 0EU14>P0 0EP0>U14 0EP0>T14 "
            "0EU16>P1 0EP1>U16 0EP1>T16 0EU17>P1 0EP1>U17 0EP1>T17 ")
      << "first events";
}

}  // namespace
}  // namespace physicstest
