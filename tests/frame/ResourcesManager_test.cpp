// The resource cache: one load per key, shared entries where the keys coincide, failed
// loads cached, and names that would leave their folder refused.

#include <gtest/gtest.h>

#include "frame/ResourcesManager.h"

namespace {

class ResourcesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceRegistry::Destroy();
    ResourcesManager::Destroy();
  }
  void TearDown() override {
    ResourceRegistry::Destroy();
    ResourcesManager::Destroy();
  }
  static int Loads() { return ResourceRegistry::GetInst().GetLoadCount(); }
};

TEST_F(ResourcesManagerTest, SameKeyLoadsOnceAndFailedLoadIsNotRetried) {
  ResourcesManager& rm = ResourcesManager::GetInst();
  EXPECT_EQ(rm.GetMonsterResources("1"), nullptr);
  EXPECT_EQ(rm.GetMonsterResources("1"), nullptr);
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(rm.GetMonsterMap().count("Monster_1"), 1u);
  rm.ClearResourcesMap();
  rm.GetMonsterResources("1");
  EXPECT_EQ(Loads(), 2);
}

TEST_F(ResourcesManagerTest, SharedAndSeparateEntriesOfTheBoxAndEffectMaps) {
  ResourcesManager& rm = ResourcesManager::GetInst();
  rm.GetItemBoxResources("3");
  rm.GetBuffBoxResources("3");
  EXPECT_EQ(Loads(), 2);  // "ItemBoxObj_3" and "BuffBoxObj_3" are cached apart
  rm.GetAdBoxResources("ItemBoxObj_3");
  EXPECT_EQ(Loads(), 2);  // an ad box named like a prefixed key shares its entry
  rm.GetExplosionResources("7");
  rm.GetEffectResources("Explosion_7");
  EXPECT_EQ(Loads(), 3);
  EXPECT_EQ(rm.GetBoxMap().size(), 2u);
}

TEST_F(ResourcesManagerTest, MapPiecesOfTwoThemesShareOneEntry) {
  ResourcesManager& rm = ResourcesManager::GetInst();
  rm.GetMapPieceResources("Desert", "Piece_1");
  rm.GetMapPieceResources("Snow", "Piece_1");
  EXPECT_EQ(Loads(), 1);
  EXPECT_EQ(rm.GetMapPieceMap().count("Piece_1"), 1u);
}

TEST_F(ResourcesManagerTest, NamesLeavingTheirFolderLoadAsNone) {
  ResourcesManager& rm = ResourcesManager::GetInst();
  for (const char* name : {"../x", "a/b", "", "a\\b", ".."}) {
    EXPECT_EQ(rm.GetMonsterResources(name), nullptr) << name;
    EXPECT_EQ(rm.GetUIResources(name), nullptr) << name;
    EXPECT_EQ(rm.GetMapPieceResources(name, "Piece"), nullptr) << name;
    EXPECT_EQ(rm.GetMapPieceResources("Desert", name), nullptr) << name;
  }
  EXPECT_EQ(Loads(), 0);  // the built-in resources were never asked
  EXPECT_TRUE(ResourcesManager::IsSafeName("MarketListBack"));
  EXPECT_TRUE(ResourcesManager::IsSafeName("a.b"));
}

}  // namespace
