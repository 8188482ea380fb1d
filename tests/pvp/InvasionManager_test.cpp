// The occupation state: the open target of a cleared prefix, and the end reply's clear mark,
// rewards and penalties.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionManager.h"

namespace {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;

// Feeds end-of-battle replies straight into InvasionManager and reads back the clear marks, the
// reward queue and the citizens' HP and RP. Chain writes the target rows, a test picks one as
// m_pNowSelectOccupation, and ParseOccupationEndData then gets the reply together with the request
// that was sent. The managers are singletons shared by the whole test program, so Reset runs
// around every test. Chain has to come before GetOccupationData, which looks the row up in that
// list.
class InvasionManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // A test that loops over cases also calls this per case, or citizens added for one case would
  // stay in the player's list for the next.
  static void Reset() {
    InvasionManager::Destroy();
    PlayerManager::Destroy();
    RewardManager::Destroy();
  }

  /// Targets 1..n, the first `cleared` of them cleared.
  static void Chain(int n, int cleared) {
    auto& list = InvasionManager::GetInst().m_lOccupationDataList;
    list.clear();
    for (int id = 1; id <= n; ++id) {
      auto row = std::make_shared<InvasionManager::OccupationData>();
      row->m_iId = id;
      row->m_isClear = id <= cleared;
      list.push_back(row);
    }
  }
  // Grade 2 makes a citizen and grade 1 a mutant. HP 50 and RP 40 are the values an untouched
  // character must still show, and the returned pointer shares the object in the player's list, so
  // changes are visible through it.
  static CharacterManager::CharacterOwnPtr Add(int srl, int grade) {
    auto c = std::make_shared<CharacterManager::CharacterOwn>();
    c->m_iId = srl;
    c->m_pData->m_iGrade = grade;
    c->m_iHp = 50;
    c->m_iRp = 40;
    PlayerManager::GetInst().m_lCharacterList->push_back(c);
    return c;
  }
  static TolvyJson::JsonObjectCollectionPtr Ret(const std::string& json) {
    return TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(json));
  }
};

TEST_F(InvasionManagerTest, TheOpenTargetFollowsTheClearedPrefix) {
  struct Case {
    int n;
    int cleared;
    int open;
  };
  // The result can be an id without a row: 5 of 5 cleared gives 6, and an empty table gives 1.
  for (const Case c : {Case{5, 0, 1}, Case{5, 4, 5}, Case{5, 5, 6}, Case{0, 0, 1}, Case{3, 1, 2}}) {
    Chain(c.n, c.cleared);
    EXPECT_EQ(InvasionManager::GetInst().GetNowActiveOccupation(), c.open) << c.n << " " << c.cleared;
  }
}

TEST_F(InvasionManagerTest, AWinClearsTheTargetQueuesItsRewardsAndLeavesTheCitizens) {
  Chain(3, 1);
  InvasionManager& invasion = InvasionManager::GetInst();
  invasion.m_pNowSelectOccupation = invasion.GetOccupationData(2);
  const auto citizen = Add(7, 2);
  // The outcome is read from the request's "isClear"; the reply carries the rewards, here one
  // entry, hence a queue of size 1.
  invasion.ParseOccupationEndData(Ret(R"({"rewards":[{"type":1,"refId":0,"ref":1000}]})"), PlainMap{{"isClear", true}});
  EXPECT_TRUE(invasion.GetOccupationData(2)->m_isClear);
  EXPECT_EQ(invasion.GetNowActiveOccupation(), 3);
  EXPECT_TRUE(invasion.m_isInvasionGetReward);
  EXPECT_EQ(RewardManager::GetInst().m_lParseRewardDataList.size(), 1u);
  EXPECT_EQ(citizen->m_iHp, 50);
  EXPECT_EQ(citizen->m_iRp, 40);
}

TEST_F(InvasionManagerTest, ALossPenalisesOnlyTheNamedCitizens) {
  struct Case {
    const char* name;
    std::vector<int> srls;
    std::vector<bool> penalised;  // citizen 1, citizen 2, mutant 3
  };
  const Case cases[] = {
      {"empty list", {}, {false, false, false}},
      {"one citizen", {2}, {false, true, false}},
      {"a mutant and an unknown serial", {3, 99}, {false, false, false}},
      {"all", {1, 2, 3}, {true, true, false}},
  };
  for (const Case& c : cases) {
    Reset();
    Chain(2, 0);
    InvasionManager& invasion = InvasionManager::GetInst();
    invasion.m_pNowSelectOccupation = invasion.GetOccupationData(1);
    // The order matches the columns of `penalised`: two citizens, then the mutant, which is spared
    // even when its serial is named.
    const std::vector<CharacterManager::CharacterOwnPtr> own = {Add(1, 2), Add(2, 2), Add(3, 1)};
    PlainList srls;
    for (const int srl : c.srls) srls.Add(srl);
    invasion.ParseOccupationEndData(Ret("{}"), PlainMap{{"isClear", false}, {"penaltySrls", std::move(srls)}});
    for (std::size_t i = 0; i < own.size(); ++i) {
      // The penalty sets fixed values instead of subtracting: a named citizen goes from 50 HP and
      // 40 RP to 1 and 0.
      EXPECT_EQ(own[i]->m_iHp, c.penalised[i] ? 1 : 50) << c.name << " #" << i;
      EXPECT_EQ(own[i]->m_iRp, c.penalised[i] ? 0 : 40) << c.name << " #" << i;
    }
    EXPECT_FALSE(invasion.GetOccupationData(1)->m_isClear) << c.name;
    EXPECT_FALSE(invasion.m_isInvasionGetReward) << c.name;
  }
}

TEST_F(InvasionManagerTest, ASelectionOutsideTheTableOrABadRequestChangesNothing) {
  Chain(2, 0);
  InvasionManager& invasion = InvasionManager::GetInst();
  // This row is selected but never put in the list, so a win on id 42 must neither throw nor mark
  // target 1 or 2.
  auto stray = std::make_shared<InvasionManager::OccupationData>();
  stray->m_iId = 42;
  invasion.m_pNowSelectOccupation = stray;
  invasion.ParseOccupationEndData(Ret("{}"), PlainMap{{"isClear", true}});
  EXPECT_EQ(invasion.GetNowActiveOccupation(), 1);

  invasion.m_pNowSelectOccupation = invasion.GetOccupationData(1);
  const auto citizen = Add(5, 2);
  // "penaltySrls" missing on a loss, or not a list: a reader error before any change.
  for (const PlainMap& request : {PlainMap{{"isClear", false}}, PlainMap{{"isClear", false}, {"penaltySrls", 5}}}) {
    EXPECT_THROW(invasion.ParseOccupationEndData(Ret(R"({"rewards":[]})"), request), TolvyJson::JsonError);
  }
  // "isClear" itself is required, even when the reply is empty.
  EXPECT_THROW(invasion.ParseOccupationEndData(Ret("{}"), PlainMap{}), TolvyJson::JsonError);
  EXPECT_EQ(citizen->m_iHp, 50);
  EXPECT_FALSE(invasion.m_isInvasionGetReward);
}

}  // namespace
