// The expedition road from end to end: the real client against the stand-in's sandbox over
// loopback. A new guest signs in, opens the map selection, chooses a map for a normal
// expedition, sorts the citizen list, opens a citizen's card, takes a prepare buff and
// launches; the stage starts and the citizen walks it under the joystick. The sandbox's
// state agrees with what the client shows, and no request is ever sent twice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "game/App.h"
#include "model/BuffManager.h"
#include "platform/Config.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace {

const std::filesystem::path kContent = SHELTER_CONTENT_DIR;
using testsupport::ReadFile;

struct ExpeditionRun {
  int code = -1;
  std::string trace;
  std::string scene;
  /// The stage's citizen: its serial, where it stood when the stage started and at the end.
  std::int64_t explorer = 0;
  /// The citizen walked out through the entry door (only a started stage lets it).
  bool walkedOut = false;
  bool resultShown = false;
  int stage = 0;
  float startX = 0.0f, startY = 0.0f, endX = 0.0f, endY = 0.0f;
  /// The prepare buffs the client sent and its stock of buff 1 afterwards.
  std::vector<int> chosenBuffs;
  int stockOfBuff1 = -1;
  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
};

class ExpeditionRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pathRoot = testsupport::MakeTempDir("e2e-expedition");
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
    m_kExplore.Install(*m_pServer);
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
    for (const standin::SandboxPost& post : m_kLobby.DoubleSends()) {
      ADD_FAILURE() << "double send of " << post.api << " " << post.json;
    }
  }

  ExpeditionRun Run(const std::string& script) const {
    ExpeditionRun result;
    AppOptions options;
    options.m_strConfigPath = m_pathConfig;
    options.m_isUseEnvironment = false;
    options.m_isHeadless = true;
    options.m_strScript = script;
    options.m_fnBeforeTearDown = [&result] {
      result.scene = engine::SceneManager::GetActiveSceneName();
      const BuffManager& buffs = BuffManager::GetInst();
      result.chosenBuffs = buffs.m_lSelectPrepareBuffIds;
      if (const auto row = buffs.GetPrepareBuffData(1)) result.stockOfBuff1 = row->m_iCount;
      engine::GameObject* holder = engine::GameObject::Find("SceneController");
      PlayScene_Controller* play = holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
      if (play == nullptr || play->m_pChar == nullptr) return;
      result.resultShown = play->m_pResultPanel.Get() != nullptr && play->m_pResultPanel.Get()->IsActiveInHierarchy();
      result.walkedOut = play->m_pChar->IsMoveLock();
      result.stage = play->GetNowStageNum();
      if (play->m_pChar->m_pCharacterOwn) result.explorer = play->m_pChar->m_pCharacterOwn->m_iId;
      const engine::Vector3 at = play->m_pChar->GetTransform().GetPosition();
      result.endX = at.x;
      result.endY = at.y;
      result.startX = play->m_vStartPos.x;
      result.startY = play->m_vStartPos.y;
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
  standin::SandboxExplore m_kExplore{m_kSandbox};
  std::unique_ptr<standin::StandinServer> m_pServer;
};

TEST_F(ExpeditionRoadTest, ANewGuestLaunchesAnExpeditionAndWalksTheStage) {
  const ExpeditionRun run = Run(ReadFile(kContent / "scripts" / "expedition.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  const std::int64_t player = m_kSandbox.Players()[0].srl;
  // The list of who can go holds the two citizens (the mutant stays out), sorted by name,
  // highest first; the card shows the first row's citizen.
  EXPECT_TRUE(run.Has("label UI Root/CitizenListPanel/List/Grid/Row0/Name \"Mina Sato\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenListPanel/List/Grid/Row1/Name \"Alex Kim\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/BackGround/Name \"Mina Sato\"")) << run.trace;
  const std::int64_t mina = player * 10 + 2;
  // One start, with the one chosen buff; the chip shows the stock the server reported.
  EXPECT_TRUE(run.Has("request explore/start\nreply explore/start ok\n")) << run.trace;
  EXPECT_EQ(run.chosenBuffs, (std::vector<int>{1}));
  EXPECT_EQ(run.stockOfBuff1, 1);
  EXPECT_TRUE(run.Has("label UI Root/CitizenInfoPanel/ExploreBack/Grid/PrepareBuff1/Count \"X 1\"")) << run.trace;
  EXPECT_EQ(m_kExplore.PrepareBuffStock(player).at(1), 1);
  EXPECT_EQ(m_kExplore.CitizensOut(player), (std::set<std::int64_t>{mina}));
  EXPECT_EQ(m_kExplore.MapOf(mina), 100);
  // The stage of map 100 ran with that citizen: it went into the room (the stage started),
  // came back onto the entry door and walked out of the expedition to the result screen.
  EXPECT_TRUE(run.Has("scene PlayScene\n")) << run.trace;
  EXPECT_EQ(run.scene, "PlayScene");
  EXPECT_EQ(run.explorer, mina);
  EXPECT_EQ(run.stage, 1);
  EXPECT_TRUE(run.walkedOut) << run.startX << "," << run.startY << " -> " << run.endX << "," << run.endY;
  EXPECT_TRUE(run.resultShown);
}

}  // namespace
