// The first-play tutorial from end to end: the real client against the stand-in's sandbox
// over loopback. A new guest whose server record has not played the tutorial is offered it
// at the lobby's entry, accepts, and is led through the script by taps in a sandbox shelter;
// skipping or finishing tells the server once with "user/updateTutorialProcType" and brings
// the player's own shelter back. A refused final request still brings the shelter back and
// is sent again at the next lobby entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "engine/core/SceneManager.h"
#include "game/App.h"
#include "lobby/LobbySceneParts.h"
#include "model/InventoryManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

/// The first-steps guide's stored step and flags, and the first-cure show's flag: the
/// tutorial leaves them as a new player has them.
constexpr const char* kGuideKeys[] = {"GuideStep", "ExploreStart", "ExploreReturn", "HpCure",
                                      "MutationGet", "CreateGold", "FirstMutationCure"};

struct TutorialRun {
  int code = -1;
  std::string trace;
  std::string scene;
  bool isTutorial = true;
  int nowStep = -1;
  int pendingProcType = -1;
  bool isClearTutorial = false;
  int gold = -1;
  int ruby = -1;
  int payRuby = -1;
  std::vector<std::int64_t> citizens;
  std::vector<std::int64_t> waiting;
  std::size_t exploreWaiting = 0;
  std::vector<int> openFloors;
  /// (floor id, slot, citizen) of every work slot taken.
  std::vector<std::tuple<int, int, std::int64_t>> workers;
  /// (mission id, progress) of the active missions in order.
  std::vector<std::pair<int, int>> missions;
  /// Item id -> count of the inventory.
  std::map<int, int> inventory;
  /// The stored first-steps guide state and the first-cure show's flag, in the order of kGuideKeys.
  std::vector<int> guide;
  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
  std::size_t Count(const std::string& line) const {
    std::size_t n = 0;
    for (std::size_t at = trace.find(line); at != std::string::npos; at = trace.find(line, at + 1)) ++n;
    return n;
  }
};

class TutorialRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  void SetUp() override {
    SandboxRoadFixture::SetUp();
    m_kSandbox.SetNewPlayerTutorialProcType(0);
  }

  TutorialRun Run(const std::string& script) const {
    TutorialRun result;
    const e2etest::ScriptRun run = SandboxRoadFixture::Run(script, [&result] {
      result.scene = engine::SceneManager::GetActiveSceneName();
      const TutorialManager& tutorial = TutorialManager::Instance();
      result.isTutorial = tutorial.isEnable();
      result.nowStep = tutorial.GetNowStep();
      result.pendingProcType = tutorial.GetPendingProcType();
      const PlayerManager& player = PlayerManager::GetInst();
      result.isClearTutorial = player.m_isClearTutorial;
      result.gold = player.GetGold();
      result.ruby = player.GetFreeRuby();
      result.payRuby = player.GetPayRuby();
      for (const auto& c : *player.m_lCharacterList) result.citizens.push_back(c->m_iId);
      std::sort(result.citizens.begin(), result.citizens.end());
      for (const auto& c : *player.m_lWaitCharacterList) result.waiting.push_back(c->m_iId);
      std::sort(result.waiting.begin(), result.waiting.end());
      result.exploreWaiting = player.m_lExploreWaitList->size();
      for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
        if (!floor->m_isLock) result.openFloors.push_back(floor->m_iNowFloor);
        for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
          if (worker) result.workers.emplace_back(floor->m_iId, slot, worker->m_iId);
        }
      }
      std::sort(result.openFloors.begin(), result.openFloors.end());
      std::sort(result.workers.begin(), result.workers.end());
      for (const auto& mission : player.m_pMissionList) result.missions.emplace_back(mission->m_iId, mission->m_iProgress);
      for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
        result.inventory[item.m_iId] += item.m_iCount;
      }
      for (const std::string_view key : kGuideKeys) {
        result.guide.push_back(platform::Settings::Get().GetInt(key, key == "GuideStep" ? 1 : 0));
      }
    });
    result.code = run.code;
    result.trace = run.trace;
    return result;
  }

  /// The tutorial is over and the player is in the plain lobby with the own shelter back:
  /// a new shelter's gold, citizens and floors, and everything else as the sandbox holds it.
  void ExpectBackInOwnShelter(const TutorialRun& run) const {
    EXPECT_EQ(run.scene, "LobbyScene");
    EXPECT_FALSE(run.isTutorial);
    EXPECT_EQ(run.pendingProcType, 0);
    EXPECT_TRUE(run.isClearTutorial);
    EXPECT_EQ(run.gold, 1000);
    EXPECT_EQ(run.citizens, OwnCitizens());
    EXPECT_EQ(run.openFloors, (std::vector<int>{1, 2, 3, 4}));
    ExpectOwnShelter(run);
  }

  /// The goods bar shows the own shelter's 1000 gold.
  static void ExpectGoldLabel(const TutorialRun& run) {
    EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1,000\"") ||
                run.Has("label UI Root/BasicPanel/Goods/Gold \"1000\""))
        << run.trace;
  }

  /// The restored state is the player's own shelter as the sandbox holds it: currencies,
  /// citizens inside and waiting, open floors and the citizens in their slots, missions
  /// with their counts, and the inventory; and the stored guide state of a new player.
  void ExpectOwnShelter(const TutorialRun& run) const {
    const std::int64_t player = m_kSandbox.Players().at(0).srl;
    const std::optional<standin::SandboxPlayerState> shelter = State(player);
    ASSERT_TRUE(shelter.has_value());
    EXPECT_EQ(run.gold, shelter->gold);
    EXPECT_EQ(run.ruby, shelter->ruby);
    EXPECT_EQ(run.payRuby, shelter->payRuby);
    std::vector<std::int64_t> inside;
    std::vector<std::int64_t> waiting;
    std::vector<std::tuple<int, int, std::int64_t>> workers;
    for (const standin::SandboxCitizenState& c : shelter->citizens) {
      (c.isInside ? inside : waiting).push_back(c.srl);
      if (c.floorId != 0) workers.emplace_back(c.floorId, c.slot, c.srl);
    }
    std::sort(inside.begin(), inside.end());
    std::sort(waiting.begin(), waiting.end());
    std::sort(workers.begin(), workers.end());
    EXPECT_EQ(run.citizens, inside);
    EXPECT_EQ(run.waiting, waiting);
    EXPECT_EQ(run.exploreWaiting, 0u);
    EXPECT_EQ(run.workers, workers);
    std::vector<int> floors = FloorIds(player);
    std::sort(floors.begin(), floors.end());
    EXPECT_EQ(run.openFloors, floors);
    std::vector<std::pair<int, int>> missions;
    for (const standin::SandboxMissionState& mission : shelter->missions) missions.emplace_back(mission.id, mission.cnt);
    EXPECT_EQ(run.missions, missions);
    EXPECT_EQ(run.inventory, State(player)->inventory);
    EXPECT_EQ(run.guide, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));
  }

  /// The api paths the sandbox received, in order.
  std::vector<std::string> Posted() const {
    std::vector<std::string> apis;
    for (const standin::SandboxPost& post : m_kSandbox.Posts()) apis.push_back(post.api);
    return apis;
  }

  /// The player's own citizens as the sandbox's login reply gives them.
  std::vector<std::int64_t> OwnCitizens() const {
    const std::int64_t player = m_kSandbox.Players().at(0).srl;
    std::vector<std::int64_t> ids;
    const std::optional<standin::SandboxPlayerState> shelter = State(player);
    if (!shelter) return ids;
    for (const auto& c : shelter->citizens) {
      if (c.isInside) ids.push_back(c.srl);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(TutorialRoadTest, ASkippedTutorialTellsTheServerOnceAndBringsTheOwnShelterBack) {
  const TutorialRun run = Run(ReadFile(kContent / "scripts" / "tutorial_skip.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  // The offer, then the sandbox shelter's first page set of two pages.
  EXPECT_TRUE(run.Has("popup OkCancel 29")) << run.trace;
  EXPECT_TRUE(run.Has("label \"UI Root/TutorialPanel/TutorialBack_1(Clone)/ContentNum\" \"1 / 2\"") ||
              run.Has("label UI Root/TutorialPanel/TutorialBack_1(Clone)/ContentNum \"1 / 2\""))
      << run.trace;
  EXPECT_TRUE(run.Has("ContentNum \"2 / 2\"")) << run.trace;
  // One skip went out and was accepted; the server now holds the tutorial as skipped.
  EXPECT_EQ(m_kTutorial.Received(), (std::vector<int>{1}));
  EXPECT_EQ(run.Count("request user/updateTutorialProcType\nreply user/updateTutorialProcType ok\n"), 1u) << run.trace;
  EXPECT_EQ(m_kSandbox.Players().at(0).tutorialProcType, 1);
  // The plain lobby with the player's own state.
  ExpectBackInOwnShelter(run);
  ExpectGoldLabel(run);
}

TEST_F(TutorialRoadTest, ARefusedFinalRequestBringsTheOwnShelterBackAndIsSentAgain) {
  m_kTutorial.FailNext(1, 1);
  const TutorialRun run = Run(ReadFile(kContent / "scripts" / "tutorial_skip.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  // The refusal shows its popup; the player is back in the own shelter at once, and the
  // lobby's next entry sends the request again, which the server accepts.
  EXPECT_TRUE(run.Has("reply user/updateTutorialProcType fail 1")) << run.trace;
  EXPECT_EQ(m_kTutorial.Received(), (std::vector<int>{1, 1}));
  EXPECT_EQ(m_kSandbox.Players().at(0).tutorialProcType, 1);
  ExpectBackInOwnShelter(run);
  // The offer was not made again while the retry was on its way.
  EXPECT_EQ(run.Count("popup OkCancel 29"), 1u) << run.trace;
}

TEST_F(TutorialRoadTest, ANewGuestPlaysTheWholeTutorialByTapsAndEndsInTheOwnShelter) {
  const TutorialRun run = Run(ReadFile(kContent / "scripts" / "tutorial.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  // The stage and the lobby came and went as the script leads; every action of the script
  // was answered on the device and the server saw none of them.
  EXPECT_EQ(run.Count("scene PlayScene\n"), 1u) << run.trace;
  const std::vector<std::string> posted = Posted();
  for (const char* api : {"explore/start", "explore/exit", "character/reportExplore", "mission/complete",
                          "mission/updates", "shelterFloor/unlock", "shelterFloor/entry", "shelterFloor/procCure",
                          "shelterFloor/procCureOkAndExit", "character/convertInside"}) {
    EXPECT_EQ(std::count(posted.begin(), posted.end(), api), 0) << api;
  }
  // In the order of the script: the expedition and its report, the mutant into the cure room
  // opened for it, its cure, its change into a citizen and that citizen's move inside.
  std::size_t at = 0;
  for (const char* api : {"explore/start", "character/reportExplore", "shelterFloor/entry", "shelterFloor/procCure",
                          "shelterFloor/procCureOkAndExit", "character/convertInside"}) {
    at = run.trace.find(std::string("reply ") + api + " ok\n", at);
    EXPECT_NE(at, std::string::npos) << api << "\n" << run.trace;
  }
  // The mission panel and the floor unlock panel played their part between the report and
  // the cure room: the floor tapped is the cure room's floor, next in line.
  EXPECT_TRUE(run.Has("panel-open MissionPanel\npanel-close MissionPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("select-room 3\npanel-open UnLockRoomPanel\npanel-close UnLockRoomPanel\nselect-room 3\n"
                      "panel-open RoomPanel\n"))
      << run.trace;
  // The end: the final request went out once and was accepted, as a finished tutorial.
  EXPECT_EQ(run.nowStep, 4600);
  EXPECT_EQ(m_kTutorial.Received(), (std::vector<int>{2}));
  EXPECT_EQ(run.Count("request user/updateTutorialProcType\nreply user/updateTutorialProcType ok\n"), 1u)
      << run.trace;
  EXPECT_EQ(m_kSandbox.Players().at(0).tutorialProcType, 2);
  // The plain lobby with the player's own state.
  ExpectBackInOwnShelter(run);
  ExpectGoldLabel(run);
  EXPECT_EQ(run.Count("popup OkCancel 29"), 1u) << run.trace;
}

TEST_F(TutorialRoadTest, ARefusedFinishBringsTheOwnShelterBackAndIsSentAgainAsFinished) {
  m_kTutorial.FailNext(1, 1);
  const TutorialRun run = Run(ReadFile(kContent / "scripts" / "tutorial.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("reply user/updateTutorialProcType fail 1")) << run.trace;
  // Sent again at the next lobby entry, still as a finished tutorial, and accepted.
  EXPECT_EQ(m_kTutorial.Received(), (std::vector<int>{2, 2}));
  EXPECT_EQ(m_kSandbox.Players().at(0).tutorialProcType, 2);
  ExpectBackInOwnShelter(run);
  EXPECT_EQ(run.Count("popup OkCancel 29"), 1u) << run.trace;
}

}  // namespace
