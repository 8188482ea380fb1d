// Queries: overlaps, the tap point query and all-hits raycasts, each seeing colliders made
// and moved earlier in the same frame, triggers included, with tag and layer filters.

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::physics::BoxCollider2D;
using engine::physics::CapsuleCollider2D;
using engine::physics::CapsuleDirection2D;
using engine::physics::CircleCollider2D;
using engine::physics::Collider2D;
using engine::physics::Physics2D;
using engine::physics::QueryFilter;
using engine::physics::RaycastHit2D;

// Places colliders with the fixture's builders and asks Physics2D what a ray, circle, box or point
// touches. Apart from the last test, nothing ticks the engine, so a query has to pick up new,
// moved, rescaled or deactivated objects by itself. The two Names overloads turn results into
// object names in result order, so one comparison checks both which colliders were found and how
// they were sorted.
std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> out;
  for (const Collider2D* c : found) out.push_back(c->GetGameObject().GetName());
  return out;
}
std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit2D& h : hits) out.push_back(h.collider->GetGameObject().GetName());
  return out;
}

TEST_F(PhysicsTest, RaycastSeesCollidersMadeAndMovedEarlierInTheFrame) {
  Wall("Far", {5.0f, 0.0f}, {1.0f, 1.0f});
  GameObject& nearWall = Wall("Near", {0.0f, 50.0f}, {1.0f, 1.0f});
  // At its first position, y = 50, the wall is far off the ray. It is hit only if the query sees
  // this later write.
  nearWall.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});  // moved after it was made
  Wall("Zone", {3.5f, 0.0f}, {1.0f, 1.0f}, true);
  const auto hits = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
  // Sorted by distance to the near faces, 1.5, 3.0 and 4.5, although "Far" was created first.
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Zone", "Far"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);  // the box's exact face, no skin
  EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-5f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 4.5f, 1e-5f);

  QueryFilter untagged;
  untagged.tag = "Untagged";
  untagged.includeTriggers = false;
  // Objects that never set a tag match "Untagged", so only the trigger "Zone" is filtered out.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.0f, 0.0f}, {2.0f, 0.0f}, 10.0f, untagged)),
            (std::vector<std::string>{"Near", "Far"}));
  // The nearest face is at 1.5, just beyond the ray's 1.4.
  EXPECT_TRUE(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 1.4f).empty());  // too short
  const auto first = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->collider->GetGameObject().GetName(), "Near");
}

TEST_F(PhysicsTest, RayHitsAtTheSameDistanceComeInCreationOrder) {
  // Named against their creation order, so that no other order passes by chance.
  Wall("Second", {2.0f, 0.0f}, {1.0f, 1.0f});
  Wall("First", {2.0f, 0.0f}, {1.0f, 1.0f});
  // Created third but listed first, as its face is at 1 - 0.25 = 0.75. The other three tie at 1.5,
  // and only there does creation order decide.
  Wall("Before", {1.0f, 0.0f}, {0.5f, 0.5f});
  Wall("Last", {2.0f, 0.0f}, {1.0f, 1.0f});
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 10.0f)),
            (std::vector<std::string>{"Before", "Second", "First", "Last"}));
}

TEST_F(PhysicsTest, RayStartingInsideAColliderHitsItAtZero) {
  Wall("Box", {0.0f, 0.0f}, {1.0f, 1.0f});
  Wall("Wall", {3.0f, 0.0f}, {1.0f, 1.0f});
  const auto hits = Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 5.0f);
  EXPECT_EQ(Names(hits), (std::vector<std::string>{"Box", "Wall"}));
  // The hit is reported at the origin itself, not at the face where the ray leaves the box, 0.5
  // away.
  EXPECT_EQ(hits[0].distance, 0.0f);
  // A zero-length ray is a point test.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f)), (std::vector<std::string>{"Box"}));
}

TEST_F(PhysicsTest, OverlapsFindTriggersAndSolidsInCreationOrder) {
  Wall("Pickup", {0.0f, 0.0f}, {0.2f, 0.2f}, true);
  Wall("Crate", {0.5f, 0.0f}, {0.2f, 0.2f});
  GameObject& monster = GameObject::Create("Monster");
  monster.SetTag("Monster");
  monster.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
  // The height of 0.2 gives end circles of radius 0.1, centred at x = -1.4 and x = -0.6.
  monster.AddComponent<CapsuleCollider2D>(Vector2{1.0f, 0.2f}, CapsuleDirection2D::Horizontal);

  // The radius of 0.6 passes the crate's near face at 0.4 and the capsule's tip at -0.5. Results
  // come in creation order, not by distance.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.6f)),
            (std::vector<std::string>{"Pickup", "Crate", "Monster"}));
  // This circle lies wholly inside the pickup, so an overlap needs no crossing of outlines.
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 0.05f)), (std::vector<std::string>{"Pickup"}));
  QueryFilter monsters;
  monsters.tag = "Monster";
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 5.0f, monsters)), (std::vector<std::string>{"Monster"}));
  // The capsule (x -1.5 to -0.5) is round at its ends: its bounding corner is free.
  EXPECT_TRUE(Physics2D::OverlapBoxAll({-0.515f, 0.085f}, {0.01f, 0.01f}).empty());
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({-0.55f, 0.0f}, {0.01f, 0.01f})), (std::vector<std::string>{"Monster"}));
  QueryFilter solids;
  solids.includeTriggers = false;
  // The box reaches only 0.15 from the origin, so the pickup is its sole candidate, and as a
  // trigger it is filtered out.
  EXPECT_TRUE(Physics2D::OverlapBoxAll({0.0f, 0.0f}, {0.3f, 0.3f}, 0.0f, solids).empty());
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0.0f, 0.0f}, {0.3f, 0.3f})), (std::vector<std::string>{"Pickup"}));
  // Turned 45 degrees the box's corners reach the crate; unturned it does not.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0.0f, 0.0f}, {0.58f, 0.58f})), (std::vector<std::string>{"Pickup"}));
  // Half the side is 0.29, short of the crate's face at 0.4, but half the diagonal is about 0.41.
  EXPECT_EQ(Names(Physics2D::OverlapBoxAll({0.0f, 0.0f}, {0.58f, 0.58f}, 45.0f)),
            (std::vector<std::string>{"Pickup", "Crate"}));

  QueryFilter layer2;
  // The mask has one bit per layer, so this selects layer 2 alone.
  layer2.layerMask = 1u << 2;
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 5.0f, layer2).empty());
  monster.SetLayer(2);
  EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0.0f, 0.0f}, 5.0f, layer2)), (std::vector<std::string>{"Monster"}));
}

TEST_F(PhysicsTest, CapsuleIsHitOnItsRoundOutline) {
  GameObject& unit = GameObject::Create("Unit");
  // The width gives a radius of 0.2 and end circles centred at y = -0.3 and y = 0.3. The point
  // (0.18, 0.46) tested below is about 0.24 from the upper centre, hence outside.
  unit.AddComponent<CapsuleCollider2D>(Vector2{0.4f, 1.0f}, CapsuleDirection2D::Vertical);  // y -0.5 to 0.5
  const auto fromAbove = Physics2D::Raycast({0.0f, 2.0f}, {0.0f, -1.0f}, 5.0f);
  ASSERT_TRUE(fromAbove.has_value());
  EXPECT_NEAR(fromAbove->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(fromAbove->normal.y, 1.0f, 1e-4f);
  const auto fromSide = Physics2D::Raycast({-2.0f, 0.1f}, {1.0f, 0.0f}, 5.0f);
  ASSERT_TRUE(fromSide.has_value());
  // At y = 0.1 the ray meets the straight side at x = -0.2, so it travels 2 - 0.2 = 1.8.
  EXPECT_NEAR(fromSide->distance, 1.8f, 1e-4f);
  // Past the end circle's edge on a diagonal: inside the bounding box but outside the capsule.
  EXPECT_EQ(Physics2D::OverlapPoint({0.18f, 0.46f}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0.0f, 0.49f}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({0.19f, 0.0f}), nullptr);
}

TEST_F(PhysicsTest, TapPointQueryPicksTheColliderNearestTheCamera) {
  GameObject& room = Wall("Room", {0.0f, 0.0f}, {4.0f, 2.0f});
  room.SetTag("Room");
  GameObject& citizen = Wall("Citizen", {0.5f, 0.0f}, {0.4f, 0.8f});
  citizen.SetTag("Character");
  // Both boxes cover x = 0.5, so depth has to decide: the smaller z counts as nearer, here -3
  // against the room's 0.
  citizen.GetTransform().SetLocalPosition({0.5f, 0.0f, -3.0f});  // in front of its room
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.1f})->GetGameObject().GetName(), "Citizen");
  EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0.1f})->GetGameObject().GetName(), "Room");
  EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 0.0f}), nullptr);
  QueryFilter rooms;
  rooms.tag = "Room";
  // The tag filter applies before the nearest collider is picked, so the citizen in front does not
  // hide the room.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.1f}, rooms)->GetGameObject().GetName(), "Room");
  // Box edges are exact: just inside the room's right edge hits, just outside misses.
  EXPECT_NE(Physics2D::OverlapPoint({1.999f, 0.0f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({2.001f, 0.0f}), nullptr);
  // Inactive objects are not in the world.
  citizen.SetActive(false);
  // With the citizen inactive, the same point falls through to the room behind it, without a tick
  // in between.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.1f})->GetGameObject().GetName(), "Room");
}

TEST_F(PhysicsTest, CollidersFollowScaleAndOffset) {
  GameObject& parent = GameObject::Create("Map");
  parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject& o = GameObject::Create("Pickup", &parent);
  o.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // world x = 2
  // The parent's scale of 2 doubles the radius, which puts the right edge at 2.5, between the two
  // points tested next.
  auto& circle = o.AddComponent<CircleCollider2D>(0.25f);   // world radius 0.5
  EXPECT_TRUE(circle.OverlapPoint({2.45f, 0.0f}));
  EXPECT_FALSE(circle.OverlapPoint({2.55f, 0.0f}));
  // The offset is scaled as well: the centre moves to (2, 2), and y = 2.4 is within the radius of
  // 0.5.
  circle.SetOffset({0.0f, 1.0f});  // world offset 2
  EXPECT_TRUE(circle.OverlapPoint({2.0f, 2.4f}));
  // The total scale is now 2 x 0.5 = 1, so the centre drops to (2, 1) with radius 0.25. The top
  // edge at 1.25 leaves 2.4 outside and keeps 1.2 inside.
  o.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // a tween of scale, synced before queries
  EXPECT_FALSE(circle.OverlapPoint({2.0f, 2.4f}));
  EXPECT_TRUE(circle.OverlapPoint({2.0f, 1.2f}));
}

TEST_F(PhysicsTest, BadArgumentsThrowAndInCallbacksReachTheLogHub) {
  EXPECT_THROW(Physics2D::OverlapCircleAll({0.0f, 0.0f}, -1.0f), engine::physics::PhysicsError);
  // NaN compares false with everything, so a check for negative lengths alone would let it
  // through.
  EXPECT_THROW(Physics2D::RaycastAll({0.0f, 0.0f}, {1.0f, 0.0f}, std::nanf("")), engine::physics::PhysicsError);
  // Layers run from 0 to 31, which makes 32 the first invalid one.
  EXPECT_THROW(Physics2D::IgnoreLayerCollision(0, 32), engine::physics::PhysicsError);
  GameObject& o = GameObject::Create("Body");
  auto& body = o.AddComponent<engine::physics::Rigidbody2D>();
  EXPECT_THROW(body.SetVelocity({INFINITY, 0.0f}), engine::physics::PhysicsError);
  EXPECT_THROW(body.SetMass(0.0f), engine::physics::PhysicsError);
  EXPECT_THROW(o.AddComponent<CircleCollider2D>().SetRadius(-0.5f), engine::physics::PhysicsError);
  EXPECT_THROW(o.AddComponent<BoxCollider2D>().SetSize({1.0f, -1.0f}), engine::physics::PhysicsError);

  // A transform gone bad is reported and its body stays where it was.
  std::vector<std::string> reports;
  engine::LogHub::AddListener([&reports](std::string_view message, std::string_view, engine::LogType type) {
    if (type == engine::LogType::Exception) reports.emplace_back(message);
  });
  // The write itself is accepted; the bad value is noticed in the Tick below and arrives as a log
  // report instead of an exception thrown at the test.
  o.GetTransform().SetPosition({NAN, 0.0f, 0.0f});
  Tick();
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports[0].find("non-finite"), std::string::npos);
  // NaN is unequal to every number, so this also proves that none of it reached the body.
  EXPECT_EQ(body.GetPosition().x, 0.0f);
}

}  // namespace
}  // namespace physicstest
