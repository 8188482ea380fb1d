// Object pools: refills in steps, last in first out, disposal of every object, and the
// guards against empty pools and objects the pool no longer holds.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "explore/ObjPoolManager.h"
#include "frame/ResourcesManager.h"

namespace {

// Both the engine and the manager singleton are reset before and after a test, so neither live
// objects nor filled pools carry over. The counter made goes up once per factory call, which lets
// a test see exactly when a pool refills.
class ObjPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ObjPoolManager::Destroy();
  }
  void TearDown() override {
    // The pools go first, while the engine objects they handle still exist.
    ObjPoolManager::Destroy();
    engine::Engine::Reset();
  }
  // The factory captures the fixture, so a pool must not outlive its test. Objects are created
  // inactive, so an active one after PopObject was switched on by the pool.
  ObjPool MakePool(int count) {
    return ObjPool(count, [this]() -> engine::GameObject* {
      ++made;
      engine::GameObject& obj = engine::GameObject::Create("Splash");
      obj.SetActive(false);
      return &obj;
    });
  }
  int made = 0;
};

TEST_F(ObjPoolTest, RefillsInStepsAndHandsOutLastInFirstOut) {
  ObjPool pool = MakePool(20);
  // Building the pool makes nothing; the first pop makes a whole step of 20 and hands out one,
  // leaving 19.
  EXPECT_EQ(made, 0);
  engine::GameObject* first = pool.PopObject();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsActiveSelf());
  EXPECT_EQ(made, 20);
  EXPECT_EQ(pool.GetFreeCount(), 19u);
  // Nineteen more pops use up the first step (1 + 19 = 20) without a refill; the next pop finds
  // the pool empty and makes 20 more.
  for (int i = 1; i < 20; ++i) pool.PopObject();
  EXPECT_EQ(made, 20);
  pool.PopObject();
  EXPECT_EQ(made, 40);
  // A given-back object is the next one out.
  pool.PushObject(*first);
  EXPECT_FALSE(first->IsActiveSelf());
  EXPECT_EQ(pool.PopObject(), first);
}

TEST_F(ObjPoolTest, DisposeDestroysHandedOutObjectsAndLaterReturnsAreIgnored) {
  ObjPool pool = MakePool(3);
  engine::Ref<engine::GameObject> out = pool.PopObject();
  pool.Dispose();
  // A frame passes so that the destruction has taken effect before the reference is tested.
  engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_FALSE(out);
  EXPECT_EQ(pool.GetFreeCount() + pool.GetUsedCount(), 0u);
  // A second give-back of an object the pool no longer holds changes nothing.
  engine::GameObject& stranger = engine::GameObject::Create("Stranger");
  pool.PushObject(stranger);
  EXPECT_EQ(pool.GetFreeCount(), 0u);
  // Still active: the pool did not switch off an object it does not hold.
  EXPECT_TRUE(stranger.IsActiveSelf());
}

TEST_F(ObjPoolTest, EmptyPoolsPopNone) {
  // A default-built pool was given no factory, yet popping and disposing must both work on it.
  ObjPool placeholder;
  EXPECT_EQ(placeholder.PopObject(), nullptr);
  placeholder.Dispose();
  // Here a factory exists but the step is 0, so a refill adds nothing.
  ObjPool none = MakePool(0);
  EXPECT_EQ(none.PopObject(), nullptr);
  // Objects a scene change destroyed are skipped, not handed out.
  ObjPool pool = MakePool(2);
  engine::GameObject* a = pool.PopObject();
  // Pushed back, the object is next in line, so the following pop meets the destroyed entry first
  // and must go on to the other one.
  pool.PushObject(*a);
  engine::DestroyImmediate(*a);
  engine::GameObject* b = pool.PopObject();
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
}

TEST_F(ObjPoolTest, ManagerLoadsSplashesAndUnloadsTwice) {
  ResourceRegistry::GetInst().Register(
      "Obj/Etc/Pollution_liquid",
      std::make_shared<engine::Prefab>("Pollution_liquid", [](engine::GameObject&) {}));
  ObjPoolManager& pools = ObjPoolManager::GetInst();
  // Before loading, the pool is empty and pops null.
  EXPECT_EQ(pools.m_pPollutionLiquidPool.PopObject(), nullptr);
  pools.LoadPollutionLiquidPool(10);
  engine::GameObject* splash = pools.m_pPollutionLiquidPool.PopObject();
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->GetName(), "Pollution_liquid(Clone)");
  EXPECT_EQ(pools.m_pPollutionLiquidPool.GetFreeCount(), 9u);
  pools.UnLoadObj();
  // The second unload meets pools that are already disposed of and must change nothing.
  pools.UnLoadObj();
  EXPECT_EQ(pools.m_pPollutionLiquidPool.GetFreeCount() + pools.m_pPollutionLiquidPool.GetUsedCount(), 0u);
  // The fixture does not reset these two singletons, so the registered prefab is removed here.
  ResourceRegistry::Destroy();
  ResourcesManager::Destroy();
}

// The rejected names cover empty text, a space, a hyphen, path parts and a non-ASCII letter;
// lowercase letters, an underscore and a digit pass.
TEST(ResourceNames, MapNamesFromTablesMustBePlain) {
  for (const char* bad : {"", "thema city", "thema-1", "../x", "a/b", "th\xC3\xA9ma"}) {
    EXPECT_FALSE(ResourcesManager::IsPlainName(bad)) << bad;
    // A rejected name gives null from both lookups.
    EXPECT_EQ(ResourcesManager::GetInst().GetMapPieceResources(bad, "MapPiece_1"), nullptr);
    EXPECT_EQ(ResourcesManager::GetInst().GetMapResources(bad), nullptr);
  }
  EXPECT_TRUE(ResourcesManager::IsPlainName("thema_city2"));
  ResourcesManager::Destroy();
}

}  // namespace
