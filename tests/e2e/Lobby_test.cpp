// The lobby from end to end: the real client against the stand-in's sandbox over loopback.
// A guest registers (the login road), then comes back: the lobby shows every floor of the
// login reply with its rooms and their citizens in their slots, and the sample lobby script
// collects the production, drags the shelter and taps a room and a citizen. No request is
// ever sent twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "game/App.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "platform/Config.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace {

const std::filesystem::path kContent = SHELTER_CONTENT_DIR;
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

class LobbyRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pathRoot = testsupport::MakeTempDir("e2e-lobby");
    platform::Config dev;
    dev.LoadFile(kContent / "config" / "dev.ini");
    standin::StandinOptions options;
    options.aesKey = dev.GetRequired("aes_key");
    options.aesIv = dev.GetRequired("aes_iv");
    options.filesDir = m_pathRoot / "files";
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "tables")) {
      entries.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
    }
    const std::filesystem::path archive =
        m_pathRoot / "files" / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt";
    std::filesystem::create_directories(archive.parent_path());
    std::ofstream(archive, std::ios::binary) << testsupport::BuildZip(entries);
    m_pServer = std::make_unique<standin::StandinServer>(options);
    m_kSandbox.Install(*m_pServer);
    m_kLobby.Install(*m_pServer, m_kSandbox);
    m_pServer->Start();
    std::filesystem::create_directories(m_pathRoot / "config");
    m_pathConfig = m_pathRoot / "config" / "client.ini";
    std::ofstream(m_pathConfig) << "server = " << m_pServer->BaseUrl() << "\n"
                                << "download = " << m_pServer->DownloadUrl() << "\n"
                                << "geo_service = " << m_pServer->GeoServiceUrl() << "\n"
                                << "aes_key = " << options.aesKey << "\n"
                                << "aes_iv = " << options.aesIv << "\n"
                                << "data_dir = " << (m_pathRoot / "data").string() << "\n";
  }

  void TearDown() override {
    m_pServer->Stop();
    // Every end-to-end run: no request was posted twice.
    for (const standin::SandboxPost& post : m_kLobby.DoubleSends()) {
      ADD_FAILURE() << "double send of " << post.api << " " << post.json;
    }
  }

  LobbyRun Run(const std::string& script) const {
    LobbyRun result;
    AppOptions options;
    options.m_strConfigPath = m_pathConfig;
    options.m_isUseEnvironment = false;
    options.m_isHeadless = true;
    options.m_strScript = script;
    options.m_fnBeforeTearDown = [&result] {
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
    };
    std::ostringstream trace;
    App app(std::move(options), trace);
    result.code = app.Run();
    result.trace = trace.str();
    return result;
  }

  std::filesystem::path m_pathRoot;
  std::filesystem::path m_pathConfig;
  standin::Sandbox m_kSandbox;
  standin::SandboxLobby m_kLobby;
  std::unique_ptr<standin::StandinServer> m_pServer;
};

TEST_F(LobbyRoadTest, AReturningPlayerSeesTheShelterDragsItAndTapsARoomAndACitizen) {
  const LobbyRun first = Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t citizen = m_kSandbox.Players()[0].srl * 10 + 1;

  const LobbyRun run = Run(ReadFile(kContent / "scripts" / "lobby.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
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
  const auto shelter = m_kLobby.ShelterOf(m_kSandbox.Players()[0].srl);
  ASSERT_TRUE(shelter.has_value());
  EXPECT_EQ(shelter->gold, 1050);
  EXPECT_EQ(shelter->productCnt, 1);
  const standin::SandboxCitizen* worker = shelter->Find(citizen);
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

}  // namespace
