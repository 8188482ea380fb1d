// The first-play tutorial from end to end: the real client against the stand-in's sandbox
// over loopback. A new guest whose server record has not played the tutorial is offered it
// at the lobby's entry, accepts, and is led through the script by taps in a sandbox shelter;
// skipping or finishing tells the server once with "user/updateTutorialProcType" and brings
// the player's own shelter back. A refused final request still brings the shelter back and
// is sent again at the next lobby entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "engine/core/SceneManager.h"
#include "game/App.h"
#include "lobby/LobbySceneParts.h"
#include "model/InventoryManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

struct TutorialRun {
  int code = -1;
  std::string trace;
  std::string scene;
  bool isTutorial = true;
  int nowStep = -1;
  int pendingProcType = -1;
  bool isClearTutorial = false;
  int gold = -1;
  std::vector<std::int64_t> citizens;
  std::vector<int> openFloors;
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
      for (const auto& c : *player.m_lCharacterList) result.citizens.push_back(c->m_iId);
      std::sort(result.citizens.begin(), result.citizens.end());
      for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
        if (!floor->m_isLock) result.openFloors.push_back(floor->m_iNowFloor);
      }
      std::sort(result.openFloors.begin(), result.openFloors.end());
    });
    result.code = run.code;
    result.trace = run.trace;
    return result;
  }

  /// The api paths the sandbox received, in order.
  std::vector<std::string> Posted() const {
    std::vector<std::string> apis;
    for (const standin::SandboxPost& post : m_kLobby.Posts()) apis.push_back(post.api);
    return apis;
  }

  /// The player's own citizens as the sandbox's login reply gives them.
  std::vector<std::int64_t> OwnCitizens() const {
    const std::int64_t player = m_kSandbox.Players().at(0).srl;
    std::vector<std::int64_t> ids;
    const std::optional<standin::SandboxShelter> shelter = m_kLobby.ShelterOf(player);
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
  EXPECT_EQ(run.scene, "LobbyScene");
  EXPECT_FALSE(run.isTutorial);
  EXPECT_EQ(run.pendingProcType, 0);
  EXPECT_TRUE(run.isClearTutorial);
  EXPECT_EQ(run.gold, 1000);
  EXPECT_EQ(run.citizens, OwnCitizens());
  EXPECT_EQ(run.openFloors, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1,000\"") ||
              run.Has("label UI Root/BasicPanel/Goods/Gold \"1000\""))
      << run.trace;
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
  EXPECT_EQ(run.scene, "LobbyScene");
  EXPECT_FALSE(run.isTutorial);
  EXPECT_EQ(run.pendingProcType, 0);
  EXPECT_TRUE(run.isClearTutorial);
  EXPECT_EQ(run.gold, 1000);
  EXPECT_EQ(run.citizens, OwnCitizens());
  EXPECT_EQ(run.openFloors, (std::vector<int>{1, 2, 3, 4}));
  // The offer was not made again while the retry was on its way.
  EXPECT_EQ(run.Count("popup OkCancel 29"), 1u) << run.trace;
}

TEST_F(TutorialRoadTest, ANewGuestPlaysTheTutorialByTaps) {
  const TutorialRun run = Run(ReadFile(kContent / "scripts" / "tutorial.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  // The stage and the lobby came and went as the script leads; the server saw none of the
  // script's own actions, which the tutorial answered on the device.
  EXPECT_EQ(run.Count("scene PlayScene\n"), 1u) << run.trace;
  const std::vector<std::string> posted = Posted();
  for (const char* api : {"explore/start", "explore/exit", "character/reportExplore"}) {
    EXPECT_EQ(std::count(posted.begin(), posted.end(), api), 0) << api;
  }
  for (const char* api : {"explore/start", "character/reportExplore"}) {
    EXPECT_TRUE(run.Has(std::string("reply ") + api + " ok")) << api << "\n" << run.trace;
  }
  EXPECT_EQ(run.nowStep, 2300) << run.trace;
}

}  // namespace
