// The raid state's reply readers over the sample tables: the opponent's shelter copy and its
// gate HP, the loot of a battle's end live and replayed, the ranking, and bad replies.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "net/PlayerManager.h"
#include "panels/PanelFixture.h"
#include "pvp/PvPManager.h"
#include "standin-server/Sandbox.h"

namespace {

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

// Feeds hand-made replies to the raid state's parsers and checks what they leave in the PvPManager
// singleton. A reply starts as a PlainMap or as raw text; the map is written out as text and read
// back, so the parsers get values in the form the JSON reader gives them. Citizen and Floor make
// the pieces of an enemy block. The fixture destroys the singleton after each test, but within a
// test it keeps its state between parses unless the test destroys it.
std::shared_ptr<TolvyJson::JsonObjectCollection> Json(const PlainMap& map) {
  auto value = TolvyJson::ReadPlainJson(TolvyJson::WritePlainJson(PlainValue(map)));
  return std::make_shared<TolvyJson::JsonObjectCollection>("ret", value->GetMap());
}

std::shared_ptr<TolvyJson::JsonObjectCollection> Json(std::string_view text) {
  auto value = TolvyJson::ReadPlainJson(text);
  return std::make_shared<TolvyJson::JsonObjectCollection>("ret", value->GetMap());
}

/// A citizen object of the sandbox's new shelter, inside, at `floor`/`slot`.
PlainMap Citizen(std::int64_t srl, int floor, int slot) {
  // The new player's first citizen supplies the members the tests don't care about; only the
  // serial, the place and the inside flag are overwritten.
  standin::SandboxPlayerState shelter = standin::Sandbox::NewPlayer(7, 0, "", "Mo", 1, 0);
  standin::SandboxCitizenState c = shelter.citizens.front();
  c.srl = srl;
  c.floorId = floor;
  c.slot = slot;
  c.isInside = true;
  return standin::Sandbox::CitizenObject(c);
}

PlainMap Floor(int id, int level) { return PlainMap{{"shelterFloorId", id}, {"level", level}}; }

class PvPManagerTest : public paneltest::PanelFixture {
 protected:
  void TearDown() override {
    PvPManager::Destroy();
    PanelFixture::TearDown();
  }
  static PvPManager& Pvp() { return PvPManager::GetInst(); }
};

// Gate HP is summed over the floors the tables know. In the third case the gate at level 1 gives
// 300 and floor 99 adds nothing, so the total stays 300.
TEST_F(PvPManagerTest, TheOpponentsFloorsGiveTheGateHpAndUnknownFloorsAndSlotsAreLeftOut) {
  const struct {
    const char* name;
    PlainList floors;
    int gateHp;
  } kCases[] = {
      {"nothing open", PlainList{}, 0},
      // The gate at level 3 (800) and the living quarters at level 1 (50).
      {"gate and quarters", PlainList{Floor(1, 3), Floor(2, 1)}, 850},
      {"unknown floor", PlainList{Floor(1, 1), Floor(99, 5)}, 300},
  };
  for (const auto& c : kCases) {
    Pvp().ParsePvPAttackData(Json(PlainMap{{"enemy", PlainMap{{"shelterFloors", c.floors}, {"characters", PlainList{}}}}}));
    EXPECT_EQ(Pvp().m_iGateHp, c.gateHp) << c.name;
    // The reply carries no "gateHp", so the parser has to write the sum into the stored enemy data
    // as well as into m_iGateHp.
    EXPECT_EQ(TolvyJson::ToInt(*Pvp().m_pEnemyData.Find("gateHp")), c.gateHp) << c.name;
  }
  // Gate slots 1 and 2 exist; slot 7 does not, nor does floor 42: those citizens guard nothing.
  Pvp().ParsePvPAttackData(Json(PlainMap{
      {"enemy", PlainMap{{"shelterFloors", PlainList{Floor(1, 3)}},
                         {"characters", PlainList{Citizen(501, 1, 1), Citizen(502, 1, 7), Citizen(503, 42, 1),
                                                  Citizen(504, 1, 2)}}}}}));
  std::map<int, int> guards;
  for (const auto& floor : *Pvp().m_lRoomFloorData) {
    if (floor->m_iId != 1) continue;
    // The list is keyed by slot, and the character's id is the serial given to Citizen, so 501 in
    // slot 1 becomes {1, 501}.
    for (const auto& [slot, who] : floor->m_dWorkSlotList) guards[slot] = who->m_iId;
  }
  EXPECT_EQ(guards, (std::map<int, int>{{1, 501}, {2, 504}}));
  // Guarding nothing doesn't drop a citizen: 502 and 503 are missing from the slots but still
  // count in the character list.
  EXPECT_EQ(Pvp().m_lCharacterList->size(), 4u);
}

// The stored report is parsed first on purpose: after the live parse the HP would already be 77,
// and an ignored update could not be told from an applied one.
TEST_F(PvPManagerTest, OwnHpUpdatesApplyLiveButNeverFromAStoredReport) {
  auto own = AddCitizen(11, "Alex");
  own->m_iHp = 40;
  const auto reply = [](int hp) {
    // Serial 99 belongs to no citizen added here and comes without "hp"; the parser has to pass
    // over it without throwing.
    return Json(PlainMap{{"updateCharacters", PlainList{PlainMap{{"srl", 11}, {"hp", hp}}, PlainMap{{"srl", 99}}}},
                         {"enemy", PlainMap{{"shelterFloors", PlainList{}}, {"characters", PlainList{}}}}});
  };
  Pvp().ParsePvPAttackData(reply(77), false);
  EXPECT_EQ(own->m_iHp, 40);
  Pvp().ParsePvPAttackData(reply(77));
  EXPECT_EQ(own->m_iHp, 77);
}

// Live, the outcome is the m_isWin set before the parse. In a replay it is the reply's "isWin",
// seen from the defender's side: true means the gate held and nothing was taken.
TEST_F(PvPManagerTest, LootOfABattlesEndLiveAndReplayed) {
  // Item 101 comes in two rows for two raiders, so the stolen total is 2 + 3 = 5. Serial 9 is not
  // in the squad: its item 102 counts as stolen, but no raider carries it.
  const char* kTaken = R"("takeItems":[{"itemId":101,"cnt":2,"characterSrl":1},{"itemId":101,"cnt":3,"characterSrl":2},)"
                       R"({"itemId":102,"cnt":1,"characterSrl":9}])";
  const struct {
    const char* name;
    bool isLive;
    bool liveWin;
    std::string reply;
    int gold;
    std::map<std::int32_t, std::int32_t> stolen;
    std::vector<std::vector<std::pair<int, int>>> carried;  // per raider
  } kCases[] = {
      {"live win", true, true, std::string(R"({"deltaBP":20,"rewardGold":55,)") + kTaken + "}", 55,
       {{101, 5}, {102, 1}}, {{{101, 2}}, {{101, 3}}}},
      {"live loss lists nothing", true, false, std::string(R"({"deltaBP":-10,"rewardGold":55,)") + kTaken + "}", 0,
       {}, {{}, {}}},
      {"replay the gate held", false, false, std::string(R"({"isWin":true,"rewardGold":55,)") + kTaken + "}", 0, {},
       {{}, {}}},
      {"replay the gate broke", false, false, std::string(R"({"isWin":false,"rewardGold":55,)") + kTaken + "}", 55,
       {{101, 5}, {102, 1}}, {{}, {}}},
  };
  for (const auto& c : kCases) {
    // Each case needs a fresh state, or the gold and stolen items of the case before could pass
    // for its own.
    PvPManager::Destroy();
    auto squad = std::make_shared<CharacterOwnList>();
    for (int srl : {1, 2}) squad->push_back(MakeCharacter(srl, "R", 2, 1));
    Pvp().m_lBattleUnitList = squad;
    Pvp().m_isWin = c.liveWin;
    Pvp().ParsePvPBattleEnd(Json(c.reply), c.isLive);
    EXPECT_EQ(Pvp().m_isRewardGold, c.gold) << c.name;
    EXPECT_EQ(Pvp().m_dStolenItemDic, c.stolen) << c.name;
    for (std::size_t i = 0; i < squad->size(); ++i) {
      std::vector<std::pair<int, int>> carried;
      for (const auto& item : (*squad)[i]->m_lHaveItem) carried.emplace_back(item.m_iId, item.m_iCount);
      // Only a live win fills the raiders' bags; the replay of a broken gate counts the same loot
      // but leaves them empty.
      EXPECT_EQ(carried, c.carried[i]) << c.name << " raider " << i;
    }
  }
  // This looks at the last case, a replay whose reply has no "deltaBP", so the value on the fresh
  // state stays false.
  EXPECT_FALSE(Pvp().m_isResultDeltaBP);
}

TEST_F(PvPManagerTest, RankingRowsAreSortedAndLastSeasonIsToldOnlyWhenSent) {
  // A known value put in beforehand: the first reply has no "myRanks", so the 9 must survive it.
  Pvp().m_iMyBestBp = 9;
  // Rank 2 is sent before rank 1, so finding "A" in front proves that the rows were sorted.
  Pvp().ParsePvPRankData(Json(R"({"endTs":500,"top5Ranks":[{"userSrl":2,"rank":2,"bp":30,"name":"B"},)"
                              R"({"userSrl":1,"rank":1,"bp":50,"name":"A"}],)"
                              R"("prevSeasonRewards":{"rank":3,"bp":40,"rewards":[]}})"));
  ASSERT_EQ(Pvp().m_lNowSeasonTop5RankList.size(), 2u);
  EXPECT_EQ(Pvp().m_lNowSeasonTop5RankList[0].m_strName, "A");
  EXPECT_EQ(Pvp().m_pNowSeasonMyRank, nullptr);
  EXPECT_EQ(Pvp().m_iMyBestBp, 9);
  ASSERT_NE(Pvp().m_pPrevSeasonRankData, nullptr);
  EXPECT_EQ(Pvp().m_pPrevSeasonRankData->m_iRank, 3);
  // Without "prevSeasonRewards" the pointer left by the first reply must go back to null, while
  // "bestBp" now replaces the 9 with 70.
  Pvp().ParsePvPRankData(Json(R"({"endTs":500,"top5Ranks":[],"myRanks":{"userSrl":1,"rank":1,"bp":50,"name":"A","bestBp":70}})"));
  EXPECT_EQ(Pvp().m_pPrevSeasonRankData, nullptr);
  EXPECT_EQ(Pvp().m_iMyBestBp, 70);
}

TEST_F(PvPManagerTest, MissingMembersFailTheReply) {
  const struct {
    const char* name;
    const char* json;
    void (*parse)(const std::shared_ptr<TolvyJson::JsonObjectCollection>&);
  } kCases[] = {
      {"match without matched", "{}", [](const auto& d) { Pvp().ParsePvPMatchingData(d); }},
      {"match without gold", R"({"matched":{"user":{"srl":1,"name":"x","bp":1,"insideCharacterCnt":1},)"
                             R"("shelterRoomGateLevel":1,"shelterRoomGateEntryCharacterCnt":0,"roomCnt":1}})",
       [](const auto& d) { Pvp().ParsePvPMatchingData(d); }},
      {"start without enemy", "{}", [](const auto& d) { Pvp().ParsePvPAttackData(d); }},
      {"rank without end", R"({"top5Ranks":[]})", [](const auto& d) { Pvp().ParsePvPRankData(d); }},
      {"stored report without flag", "{}", [](const auto& d) { Pvp().ParsePvPBattleEnd(d, false); }},
  };
  for (const auto& c : kCases) {
    // Json also runs inside the checked expression, but every text here is a valid object, so the
    // JsonError comes from the parser.
    EXPECT_THROW(c.parse(Json(c.json)), TolvyJson::JsonError) << c.name;
  }
  // A null "matched" is a valid answer, unlike a missing one: it parses without throwing and
  // leaves no match.
  Pvp().ParsePvPMatchingData(Json(R"({"matched":null})"));
  EXPECT_EQ(Pvp().m_pMachedData, nullptr);
}

}  // namespace
