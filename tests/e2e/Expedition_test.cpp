// The expedition road from end to end: the real client against the stand-in's sandbox over
// loopback. A new guest signs in, opens the map selection, chooses a map for a normal
// expedition, sorts the citizen list, opens a citizen's card, takes a prepare buff and
// launches; under the joystick the citizen opens the boxes of the first room, fills its bag,
// rescues both survivors while its drone kills the crawlers, and walks home through the boss
// room once the drone has killed the queen; the result screen ends the expedition, the boss
// box hands out its rewards card by card, the citizen sells two herbs at the door, is
// reported back and is listed again. The sandbox's state agrees with what the client shows,
// and no request is ever sent twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "engine/core/SceneManager.h"
#include "frame/LanguageManager.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

struct ExpeditionRun {
  int code = -1;
  std::string trace;
  std::string scene;
  /// The prepare buffs the client sent and its stock of buff 1 afterwards.
  std::vector<int> chosenBuffs;
  int stockOfBuff1 = -1;
  /// The expedition's citizen as the lobby holds it at the end.
  std::int64_t watched = 0;
  bool isListed = false;
  bool isWaitingAtTheDoor = true;
  int hp = -1;
  int unitFloor = -1;
  int unitDestinationFloor = -1;
  /// The inventory, item id -> count.
  std::map<int, int> inventory;
  int gold = -1;
  int stockOfBuff2 = -1;
  /// The size of the citizen's bag, the first map's clear mark, the names of those waiting outside.
  int bagLimit = -1;
  bool isMapCleared = false;
  std::vector<std::string> waitingOutside;
  /// The texts the cards and the boss box show, in the run's language.
  std::string bossBoxText, goldName, boardName;
  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (std::size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) ++n;
    return n;
  }
};

class ExpeditionRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  ExpeditionRun Run(const std::string& script) const {
    ExpeditionRun result;
    const e2etest::ScriptRun run = SandboxRoadFixture::Run(script, [&result, watched = m_iWatched] {
      result.scene = engine::SceneManager::GetActiveSceneName();
      const BuffManager& buffs = BuffManager::GetInst();
      result.chosenBuffs = buffs.m_lSelectPrepareBuffIds;
      if (const auto row = buffs.GetPrepareBuffData(1)) result.stockOfBuff1 = row->m_iCount;
      if (const auto row = buffs.GetPrepareBuffData(2)) result.stockOfBuff2 = row->m_iCount;
      for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
        result.inventory[item.m_iId] += item.m_iCount;
      }
      const PlayerManager& player = PlayerManager::GetInst();
      result.gold = player.GetGold();
      for (const auto& c : *player.m_lCharacterList) {
        if (c->m_iId != watched) continue;
        result.watched = watched;
        result.isListed = true;
        result.hp = c->m_iHp;
        result.bagLimit = CharacterManager::GetInst().GetItemMaxCount(*c);
      }
      for (const auto& c : *player.m_lWaitCharacterList) result.waitingOutside.push_back(c->m_pData->m_strName);
      if (const auto map = MapManager::GetInst().GetMapData(100)) result.isMapCleared = map->m_isClear;
      const LanguageManager& lang = LanguageManager::GetInst();
      result.bossBoxText = lang.GetText("BOSS_CLEAR_REWARD");
      result.goldName = lang.GetText("NORMAL_GOODS");
      result.boardName = lang.GetText("ITEM_103");
      result.isWaitingAtTheDoor = false;
      for (const auto& c : *player.m_lExploreWaitList) result.isWaitingAtTheDoor |= c->m_iId == watched;
      if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) {
        for (LobbyScene_CharacterUnit* unit : lobby->m_lCharacterUnitList) {
          if (!unit->m_pCharacterOwn || unit->m_pCharacterOwn->m_iId != watched) continue;
          result.unitFloor = unit->m_iNowFloor;
          result.unitDestinationFloor = unit->GetNextPos().m_iFloor;
        }
      }
    });
    result.code = run.code;
    result.trace = run.trace;
    return result;
  }

  /// The body of the one post of `api` the sandbox received.
  std::optional<TolvyJson::PlainMap> PostOf(const std::string& api) const {
    std::optional<TolvyJson::PlainMap> body;
    for (const standin::ReceivedRequest& post : m_pServer->ApiRequests()) {
      if (post.api != api) continue;
      if (body) return std::nullopt;
      const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(post.json);
      if (!value || !value->IsMap()) return std::nullopt;
      body = *value->GetMap();
    }
    return body;
  }

  /// The serial of the citizen the run's end state is read for.
  std::int64_t m_iWatched = 0;
};

TEST_F(ExpeditionRoadTest, ANewGuestGoesOnAnExpeditionWalksTheStageAndComesHome) {
  // The sandbox numbers a new player's citizens from its serial, its first player 1001.
  m_iWatched = 1001 * 10 + 2;
  const ExpeditionRun run = Run(ReadFile(kContent / "scripts" / "expedition.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t player = m_kSandbox.Players()[0].srl;
  const std::int64_t mina = player * 10 + 2;
  ASSERT_EQ(mina, m_iWatched);
  // The list of who can go holds the two citizens (the mutant stays out), sorted by name,
  // highest first; the card shows the first row's citizen.
  EXPECT_TRUE(run.Has("label UI Root/CitizenListPanel/List/Grid/Row0/Name \"Mina Sato\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenListPanel/List/Grid/Row1/Name \"Alex Kim\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/BackGround/Name \"Mina Sato\"")) << run.trace;
  // One start, with the one chosen buff; the chip shows the stock the server reported.
  EXPECT_EQ(run.Count("request explore/start\nreply explore/start ok\n"), 1u) << run.trace;
  EXPECT_EQ(run.chosenBuffs, (std::vector<int>{1}));
  EXPECT_EQ(run.stockOfBuff1, 1);
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/ExploreBack/Grid/PrepareBuff1/Count \"X 1\"")) << run.trace;
  EXPECT_EQ(State(player)->prepareBuffs.at(1), 1);
  EXPECT_EQ(State(player)->FindCitizen(mina)->lastExploreMapId, 100);
  // The stage ran to its end: both rooms cleared, the bag filled to its limit (the last item
  // of the first room stayed on the floor), both survivors rescued; the citizen walked home
  // alive and the result screen's OK sent the exit once; the lobby came back.
  EXPECT_TRUE(run.Has("scene PlayScene\n")) << run.trace;
  EXPECT_EQ(run.Count("request explore/exit\nreply explore/exit ok\n"), 1u) << run.trace;
  EXPECT_EQ(run.Count("scene LobbyScene\n"), 2u) << run.trace;
  EXPECT_FALSE(State(player)->FindCitizen(mina)->isExplore);
  const std::optional<TolvyJson::PlainMap> exit = PostOf("explore/exit");
  ASSERT_TRUE(exit);
  ASSERT_NE(exit->Find("isClear"), nullptr);
  EXPECT_TRUE(*exit->Find("isClear")->GetBool()) << "the young queen was killed";
  std::map<int, int> carried;
  for (const TolvyJson::PlainValue& entry : *exit->Find("pickupItems")->GetList()) {
    carried[static_cast<int>(*entry.GetMap()->Find("itemId")->GetInteger())] +=
        static_cast<int>(*entry.GetMap()->Find("cnt")->GetInteger());
  }
  int total = 0;
  for (const auto& [id, count] : carried) total += count;
  EXPECT_EQ(total, run.bagLimit) << "more was dropped than the bag holds";
  EXPECT_EQ(carried.count(105), 1u) << "the boxes' herbs";
  EXPECT_EQ(exit->Find("pickupCharacters")->GetList()->Size(), 2u);
  ASSERT_NE(exit->Find("killMonsterIds"), nullptr);
  const std::int64_t pickedGold = *exit->Find("pickupGold")->GetInteger();
  EXPECT_GT(pickedGold, 0);
  const standin::SandboxCitizenState back = *State(player)->FindCitizen(mina);
  EXPECT_GT(back.hp, 0);
  // The boss box, then one card per tap: the gold, the circuit board and the prepare buff,
  // each showing what is left; the map is cleared and the buff joined the stock.
  EXPECT_TRUE(run.Has("label UI Root/BoxRewardInfoPanel/Label \"" + run.bossBoxText + "\"")) << run.trace;
  const std::string card = "label UI Root/RewardBackPanel/RewardResultBack(Clone)/";
  EXPECT_TRUE(run.Has(card + "RewardContent/Name \"" + run.goldName + "\"\n" + card + "RemainReward/RemainCount \"2\"")) << run.trace;
  EXPECT_TRUE(run.Has(card + "RewardContent/Name \"" + run.boardName + "\"\n" + card + "RemainReward/RemainCount \"1\"")) << run.trace;
  EXPECT_TRUE(run.Has(card + "RemainReward/RemainCount \"0\"")) << run.trace;
  EXPECT_TRUE(run.isMapCleared);
  EXPECT_EQ(run.stockOfBuff2, State(player)->prepareBuffs.at(2));
  EXPECT_EQ(run.stockOfBuff2, 2);
  // At the door: the return panel lists the carried items and the rescued; two herbs are
  // sold for 20 gold, the rest is reported back once. The citizen no longer waits, walks into
  // the shelter and is listed with the HP the server holds; the survivors wait outside.
  EXPECT_TRUE(run.Has("label UI Root/ExploreReturnPanel/List/Item1/Count \"X " + std::to_string(carried[105]) + "\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/ExploreReturnPanel/BundlesBack/Label \"20\"")) << run.trace;
  EXPECT_EQ(run.Count("request item/sells\nreply item/sells ok\n"), 1u) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/ExploreReturnPanel/List/Item1/Count \"X " + std::to_string(carried[105] - 2) + "\"")) << run.trace;
  EXPECT_EQ(run.Count("request character/reportExplore\nreply character/reportExplore ok\n"), 1u) << run.trace;
  EXPECT_EQ(run.scene, "LobbyScene");
  EXPECT_TRUE(run.isListed);
  EXPECT_FALSE(run.isWaitingAtTheDoor);
  EXPECT_EQ(run.hp, back.hp);
  EXPECT_TRUE(back.items.empty()) << "the report took the loot inside";
  EXPECT_EQ(run.waitingOutside.size(), 3u) << "the mutant of the new shelter and the two rescued";
  // The inventory: the start (101 x 6, 102 x 4, 301), the board of the boss box and the loot less
  // the two herbs sold, as the sandbox holds it; the gold agrees as well.
  std::map<int, int> expected{{101, 6}, {102, 4}, {103, 1}, {301, 1}};
  for (const auto& [id, count] : carried) expected[id] += count;
  expected[105] -= 2;
  EXPECT_EQ(run.inventory, expected);
  EXPECT_EQ(run.inventory, State(player)->inventory);
  EXPECT_EQ(State(player)->gold, 1000 + pickedGold + 200 + 20);
  EXPECT_EQ(run.gold, State(player)->gold);
  EXPECT_EQ(run.unitDestinationFloor, 2) << "the citizen walks to the first living quarters";
  EXPECT_EQ(run.Count("label UI Root/CitizenInfoPanel/BackGround/Name \"Mina Sato\""), 2u) << run.trace;
}

}  // namespace
