// The map catalogue's own rules: the walk along the map chain, the challenge gate, the
// chosen map and thema, and the acknowledged unlock and challenge-reward replies.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "data/MapManager.h"
#include "json/PlainValue.h"
#include "services/SocialManager.h"

namespace {

using TolvyJson::PlainMap;

// The map and social managers are singletons. Reset is static and separate from SetUp, so a test
// can also start over with an empty catalogue halfway through.
class MapRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    MapManager::Destroy();
    SocialManager::Destroy();
  }

  static MapManager& Maps() { return MapManager::GetInst(); }

  // Appends a row straight to the catalogue, without the tables. The returned pointer is the
  // catalogue's own row, so a test sees later changes through it. A nextId of 0 ends the chain,
  // and a bossRate of 0 leaves the map without a boss.
  static MapManager::MapDataPtr AddMap(std::int32_t id, std::int32_t nextId, bool locked, std::int32_t bossRate = 0,
                                       bool clear = false) {
    auto map = std::make_shared<MapManager::MapData>();
    map->m_iId = id;
    map->m_iNextId = nextId;
    map->m_isLock = locked;
    map->m_iBossRate = bossRate;
    map->m_isClear = clear;
    Maps().m_lMapDataList->push_back(map);
    return map;
  }

  // Reward ids are stored in the order given, so {5, 6} puts id 6 at index 1.
  static MapManager::ThemaDataPtr AddThema(std::int32_t id, std::vector<std::int32_t> rewardIds = {}) {
    auto thema = std::make_shared<MapManager::ThemaData>();
    thema->m_iId = id;
    for (const std::int32_t rewardId : rewardIds) {
      auto reward = std::make_shared<MapManager::ChallengeRewardData>();
      reward->m_iId = rewardId;
      thema->m_lChallengeRewardData.push_back(reward);
    }
    Maps().m_lThemaDataList->push_back(thema);
    return thema;
  }

  // Sets just the sign-in callback of the user source. Reset destroys the social manager, so a
  // test that needs a signed-in user must call this after it.
  static void SignIn() {
    SocialManager::UserSource source;
    source.isSignedIn = [] { return true; };
    SocialManager::GetInst().SetUserSource(source);
  }
};

TEST_F(MapRulesTest, LastOpenMapFollowsTheUnlockedChain) {
  // {101 locked, 102 locked} -> expected last open map id.
  const std::vector<std::tuple<bool, bool, std::int32_t>> cases{
      {false, true, 101}, {true, true, 100}, {false, false, 102}, {true, false, 100}};
  // With 101 open and 102 locked the walk goes 100, 101 and stops at 101. With 101 locked it stops
  // at 100, even when 102 behind it is open. The Reset in the loop keeps rows of earlier cases
  // from piling up.
  for (const auto& [lock101, lock102, expected] : cases) {
    Reset();
    AddMap(100, 101, true);  // map 100 counts as the start even while locked
    AddMap(101, 102, lock101);
    AddMap(102, 0, lock102);
    const MapManager::MapDataPtr last = Maps().GetLastOpenMapData();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->m_iId, expected) << lock101 << lock102;
  }
}

TEST_F(MapRulesTest, NextMapWalkStartsAnywhere) {
  AddMap(100, 101, false);
  const auto m101 = AddMap(101, 102, false);
  AddMap(102, 103, false);
  AddMap(103, 0, true);
  // Expects 102, the map after 101; locked map 103 follows it.
  EXPECT_EQ(Maps().GetNextMapData(m101)->m_iId, 102);
}

TEST_F(MapRulesTest, BrokenChainsAreErrors) {
  EXPECT_THROW(Maps().GetLastOpenMapData(), MapManager::MapRuleError);  // no map 100

  // The id 555 has no row. The walk reports that as an error and does not settle for map 100 as
  // the last open one.
  AddMap(100, 555, false);  // names no map
  EXPECT_THROW(Maps().GetLastOpenMapData(), MapManager::MapRuleError);

  Reset();
  AddMap(100, 101, false);
  AddMap(101, 100, false);  // a circle of unlocked maps must not hang the walk
  EXPECT_THROW(Maps().GetLastOpenMapData(), MapManager::MapRuleError);
}

TEST_F(MapRulesTest, ChallengeGate) {
  // With a boss rate above 0 the map's own clear flag decides: map 1 passes and map 2 fails.
  // Without a boss the next map decides: 4 fails because 5 is locked, 6 passes because 7 is open,
  // and 3 passes as the end of its chain.
  const auto bossOpen = AddMap(1, 0, false, 50, true);
  const auto bossNotClear = AddMap(2, 0, false, 50, false);
  const auto lastOfChain = AddMap(3, 0, false);
  const auto beforeLocked = AddMap(4, 5, false);
  AddMap(5, 0, true);
  const auto beforeOpen = AddMap(6, 7, false);
  AddMap(7, 0, false);
  // A next id without a row passes the gate like the end of a chain, whereas GetLastOpenMapData
  // throws for it.
  const auto nextMissing = AddMap(8, 999, false);
  EXPECT_TRUE(Maps().IsChallengeConditionCheck(*bossOpen));
  EXPECT_FALSE(Maps().IsChallengeConditionCheck(*bossNotClear));
  EXPECT_TRUE(Maps().IsChallengeConditionCheck(*lastOfChain));
  EXPECT_FALSE(Maps().IsChallengeConditionCheck(*beforeLocked));
  EXPECT_TRUE(Maps().IsChallengeConditionCheck(*beforeOpen));
  EXPECT_TRUE(Maps().IsChallengeConditionCheck(*nextMissing));
}

TEST_F(MapRulesTest, ChoiceTakesTheFirstRowAndDropsAnUnknownId) {
  // Two rows share id 10. Comparing pointers, not ids, shows that the first one is chosen.
  const auto first = AddMap(10, 0, false);
  AddMap(10, 0, false);
  const auto thema = AddThema(3);
  Maps().SetNowSelectMap(10);
  Maps().SetNowSelectThema(3);
  EXPECT_EQ(Maps().GetNowSelectMap(), first);
  EXPECT_EQ(Maps().GetNowSelectThema(), thema);
  // An unknown id clears the earlier choice, so callers must expect null after selecting.
  Maps().SetNowSelectMap(77);
  Maps().SetNowSelectThema(77);
  EXPECT_EQ(Maps().GetNowSelectMap(), nullptr);
  EXPECT_EQ(Maps().GetNowSelectThema(), nullptr);
}

TEST_F(MapRulesTest, UnlockReportsTheAchievementOnlyForTheLastLockedMap) {
  SignIn();
  const auto a = AddMap(100, 101, true);
  const auto b = AddMap(101, 0, true);
  // Map 101 is still locked after this reply, so nothing is reported yet.
  Maps().ParseUnlockMapData(PlainMap{{"mapId", 100}});
  EXPECT_FALSE(a->m_isLock);
  EXPECT_TRUE(b->m_isLock);
  EXPECT_TRUE(SocialManager::GetInst().GetRecordedReports().empty());

  // This opens the last locked map, and exactly one report follows, with full progress.
  Maps().ParseUnlockMapData(PlainMap{{"mapId", 101}});
  EXPECT_FALSE(b->m_isLock);
  const auto& reports = SocialManager::GetInst().GetRecordedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].m_strName, "Achievement_8");
  EXPECT_FLOAT_EQ(reports[0].m_fProgress, 100.0f);
}

TEST_F(MapRulesTest, UnlockOfAnUnknownMapIsAnErrorAndChangesNothing) {
  const auto a = AddMap(100, 0, true);
  // The two failures differ in type: an id without a row is a MapReplyError, while a reply without
  // "mapId" already fails as a JsonError when it is read.
  EXPECT_THROW(Maps().ParseUnlockMapData(PlainMap{{"mapId", 404}}), MapManager::MapReplyError);
  EXPECT_THROW(Maps().ParseUnlockMapData(PlainMap{}), TolvyJson::JsonError);
  EXPECT_TRUE(a->m_isLock);
}

TEST_F(MapRulesTest, ChallengeRewardRequestMarksOneReward) {
  const auto thema = AddThema(2, {5, 6});
  // The reward is matched by its id, not by its position: 6 marks the second entry and leaves the
  // first unclaimed.
  Maps().ParseChallengeReward(PlainMap{{"themaId", 2}, {"challengeReward", 6}});
  EXPECT_FALSE(thema->m_lChallengeRewardData[0]->m_isGet);
  EXPECT_TRUE(thema->m_lChallengeRewardData[1]->m_isGet);
  // An unknown thema or reward changes nothing.
  Maps().ParseChallengeReward(PlainMap{{"themaId", 9}, {"challengeReward", 5}});
  Maps().ParseChallengeReward(PlainMap{{"themaId", 2}, {"challengeReward", 9}});
  EXPECT_FALSE(thema->m_lChallengeRewardData[0]->m_isGet);
}

}  // namespace
