// The lobby from end to end: the real client against the stand-in's sandbox over loopback.
// A guest registers (the login road), then comes back: the lobby shows every floor of the
// login reply with its rooms and their citizens in their slots, and the sample lobby script
// collects the production, drags the shelter and taps a room and a citizen. No request is
// ever sent twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

struct LobbyRun {
  int code = -1;
  std::string trace;
  /// Floor number of each room view, top down.
  std::vector<int> floors;
  /// "srl@floor/slot" of every citizen unit standing in its slot.
  std::vector<std::string> seated;
  float cameraY = 0.0f;
  std::string gold;
  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
};

class LobbyRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  LobbyRun Run(const std::string& script) const {
    LobbyRun result;
    const e2etest::ScriptRun run = SandboxRoadFixture::Run(script, [&result] {
      LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
      if (lobby == nullptr) return;
      for (engine::GameObject* child : lobby->m_pRooms->GetChildren()) {
        if (auto* room = child->GetComponent<LobbyScene_Room>()) result.floors.push_back(room->m_pFloorData->m_iNowFloor);
      }
      for (LobbyScene_CharacterUnit* unit : lobby->m_lCharacterUnitList) {
        if (unit->GetUnitState() != LobbyScene_CharacterUnit::CharacterMoveState::SlotEntry) continue;
        auto floor = RoomManager::GetInst().GetIsCharacterFloorData(unit->m_pCharacterOwn->m_iId);
        for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
          if (worker == unit->m_pCharacterOwn && unit->m_iNowFloor == floor->m_iNowFloor) {
            result.seated.push_back(std::to_string(worker->m_iId) + "@" + std::to_string(floor->m_iNowFloor) + "/" +
                                    std::to_string(slot));
          }
        }
      }
      result.cameraY = lobby->m_pCamera->GetTransform().GetLocalPosition().y;
      result.gold = lobby->m_pGoldLabel->GetText();
    });
    result.code = run.code;
    result.trace = run.trace;
    return result;
  }
};

TEST_F(LobbyRoadTest, ANewGuestSeesTheShelterDragsItAndTapsARoomAndACitizen) {
  // The script registers its own guest.
  const LobbyRun run = Run(ReadFile(kContent / "scripts" / "lobby.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t citizen = m_kSandbox.Players()[0].srl * 10 + 1;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  // Floors 1 to 4 of the login reply, and the next floor to open.
  EXPECT_EQ(run.floors, (std::vector<int>{1, 2, 3, 4, 5}));
  // The production was collected: the sandbox's gold and the lobby's agree.
  EXPECT_TRUE(run.Has("request shelterFloor/procProduction\nreply shelterFloor/procProduction ok\n")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/BasicPanel/Goods/Gold \"1050\"")) << run.trace;
  EXPECT_EQ(run.gold, "1050");
  EXPECT_NEAR(run.cameraY, -2.0f, 0.02f) << "the drag took the camera from the production room to the living quarters";
  EXPECT_TRUE(run.Has("select-room 2\npanel-open RoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("panel-close RoomPanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("select-citizen " + std::to_string(citizen) + "\n")) << run.trace;
  // The sandbox agrees with what the lobby shows.
  const auto shelter = State(m_kSandbox.Players()[0].srl);
  ASSERT_TRUE(shelter.has_value());
  EXPECT_EQ(shelter->gold, 1050);
  EXPECT_EQ(shelter->productCnt, 1);
  const standin::SandboxCitizenState* worker = shelter->FindCitizen(citizen);
  ASSERT_NE(worker, nullptr);
  if (run.Has("request shelterFloor/exit")) {
    // A full-HP worker of the living quarters was tapped: it left its slot.
    EXPECT_EQ(worker->floorId, 0);
  } else {
    EXPECT_EQ(worker->floorId, 2);
    EXPECT_EQ(worker->slot, 1);
    EXPECT_EQ(run.seated, (std::vector<std::string>{std::to_string(citizen) + "@2/1"}));
  }
}

// Panels closed by their own buttons, or left for another panel, say so in the trace as
// those the router closes do.
TEST_F(LobbyRoadTest, PanelsClosedByTheirOwnButtonsWriteTheirCloseLine) {
  const e2etest::ScriptRun first = SandboxRoadFixture::Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  const e2etest::ScriptRun run = SandboxRoadFixture::Run(testsupport::ReturningLogin() + R"(
tap "UI Root/BasicPanel/SettingBtn"
wait tappable "UI Root/SettingPanel/MenuGrid2/LanguageBtn"
tap "UI Root/SettingPanel/MenuGrid2/LanguageBtn"
wait 1
back
wait 1
tap "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn"
wait tappable "UI Root/MapSelectPanel/CloseBtn"
tap "UI Root/MapSelectPanel/CloseBtn"
wait 1
)");
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("panel-open SettingPanel\npanel-close SettingPanel\npanel-open LanguagePanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("panel-close LanguagePanel\n")) << run.trace;
  EXPECT_TRUE(run.Has("panel-open MapSelectPanel\npanel-close MapSelectPanel\n")) << run.trace;
  // Each close is written once.
  for (const char* line : {"panel-close SettingPanel\n", "panel-close MapSelectPanel\n"}) {
    std::size_t count = 0;
    for (std::size_t at = run.trace.find(line); at != std::string::npos; at = run.trace.find(line, at + 1)) ++count;
    EXPECT_EQ(count, 1u) << line << run.trace;
  }
}

}  // namespace
