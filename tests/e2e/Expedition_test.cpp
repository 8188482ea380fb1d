// The expedition road from end to end: the real client against the stand-in's sandbox over
// loopback. A new guest signs in, opens the map selection, chooses a map for a normal
// expedition, sorts the citizen list, opens a citizen's card, takes a prepare buff and
// launches; the citizen walks the stage under the joystick and back out through the entry
// door; the result screen ends the expedition, the lobby returns, the citizen is reported
// back from the door and is listed again. The sandbox's state agrees with what the client
// shows, and no request is ever sent twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/BuffManager.h"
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
  /// "id x count" of the inventory.
  std::vector<std::string> inventory;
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
      for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
        result.inventory.push_back(std::to_string(item.m_iId) + " x " + std::to_string(item.m_iCount));
      }
      const PlayerManager& player = PlayerManager::GetInst();
      for (const auto& c : *player.m_lCharacterList) {
        if (c->m_iId != watched) continue;
        result.watched = watched;
        result.isListed = true;
        result.hp = c->m_iHp;
      }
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
  EXPECT_EQ(m_kExplore.PrepareBuffStock(player).at(1), 1);
  EXPECT_EQ(m_kExplore.MapOf(mina), 100);
  // The stage ran; the citizen walked back out through the entry door alive, and the result
  // screen's OK sent the exit once; the lobby came back.
  EXPECT_TRUE(run.Has("scene PlayScene\n")) << run.trace;
  EXPECT_EQ(run.Count("request explore/exit\nreply explore/exit ok\n"), 1u) << run.trace;
  EXPECT_EQ(run.Count("scene LobbyScene\n"), 2u) << run.trace;
  EXPECT_TRUE(m_kExplore.CitizensOut(player).empty());
  const standin::SandboxReturn back = m_kExplore.ReturnOf(mina);
  EXPECT_GT(back.hp, 0);
  // At the door, then reported back in once: no longer waiting, walking into the shelter,
  // listed again with the HP the server holds. The stage had no loot to pick up, so the
  // inventory is the one the player started with.
  EXPECT_EQ(run.Count("request character/reportExplore\nreply character/reportExplore ok\n"), 1u) << run.trace;
  EXPECT_EQ(run.scene, "LobbyScene");
  EXPECT_TRUE(run.isListed);
  EXPECT_FALSE(run.isWaitingAtTheDoor);
  EXPECT_EQ(run.hp, back.hp);
  EXPECT_TRUE(back.items.empty());
  EXPECT_EQ(run.inventory, (std::vector<std::string>{"101 x 3", "102 x 2"}));
  EXPECT_EQ(run.unitDestinationFloor, 2) << "the citizen walks to the first living quarters";
  EXPECT_EQ(run.Count("label UI Root/CitizenInfoPanel/BackGround/Name \"Mina Sato\""), 2u) << run.trace;
}

}  // namespace
