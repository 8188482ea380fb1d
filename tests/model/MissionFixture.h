/*
 * Gives mission tests a clean set of global managers and a way to see which requests the game
 * posts without a network. SetUp drops the singletons, fixes the clock and the cipher, and hands
 * WebServer a RecordingClient; each posted form then leaves its address and decrypted payload in
 * that client, and the exchange it returns never reports itself done. Tests fill the catalogue,
 * the active list and the open conditions through the static helpers, run the code and read the
 * client or RequestCount. The managers are process-wide, so TearDown has to undo the same state or
 * it would leak into the next test.
 */
#pragma once
// Shared set-up of the mission tests: fresh managers, no tutorial, a manual clock, and a
// game-server client whose transport records each posted form and never answers, so the
// first request stays current and later ones wait in the queue.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "model/BonusEventManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Clock.h"
#include "platform/http/HttpClient.h"

namespace missiontest {

/// An exchange that is sent and never completes.
class SilentExchange : public platform::IHttpExchange {
 public:
  explicit SilentExchange(std::string url) : m_strUrl(std::move(url)) {}
  void Send() override { m_isSent = true; }
  bool IsSent() const override { return m_isSent; }
  bool IsDone() const override { return false; }
  int GetStatusCode() const override { return 0; }
  const std::string& GetErrorText() const override { return m_strEmpty; }
  const std::string& GetBody() const override { return m_strEmpty; }
  const std::string& GetUrl() const override { return m_strUrl; }
  void Abort() override {}

 private:
  std::string m_strUrl;
  // The getters return references, so the empty text has to be a member that lives as long as the
  // exchange.
  std::string m_strEmpty;
  bool m_isSent = false;
};

/// Records the decrypted "p" field of every posted form.
class RecordingClient : public platform::IHttpClient {
 public:
  std::unique_ptr<platform::IHttpExchange> CreatePostForm(std::string url, const platform::FormFields& fields) override {
    for (const platform::FormField& field : fields) {
      if (field.name == "p") {
        // Decryption uses the cipher set in SetUp, so a form can be recorded only while that
        // cipher is installed.
        m_lPayloads.push_back(SubUtill::DecryptStringFromBytes(SubUtill::StringToByteArray(field.value)));
      }
    }
    // The copy must be taken before the next statement moves url away.
    m_lUrls.push_back(url);
    return std::make_unique<SilentExchange>(std::move(url));
  }
  std::unique_ptr<platform::IHttpExchange> CreateGet(std::string url) override {
    return std::make_unique<SilentExchange>(std::move(url));
  }
  void Poll() override {}
  std::size_t ActiveCount() const override { return 0; }

  std::vector<std::string> m_lUrls;
  std::vector<std::string> m_lPayloads;
};

class MissionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    engine::Engine::Reset();
    // Time stands still until a test moves it, so two readings within a test agree.
    platform::InstallManualClock(1'700'000'000'000);
    SubUtill::SetCipher("devStandinKey016", "1029384756102938");
    m_pClient = std::make_shared<RecordingClient>();
    WebServer& server = WebServer::Instance();
    server.SetServerDomain("http://127.0.0.1:1");
    // The server and the fixture share this client, so a test can read the recorded payloads while
    // requests are still pending.
    server.SetHttpClient(m_pClient);
  }

  void TearDown() override {
    ResetAll();
    engine::Engine::Reset();
    SubUtill::ResetCipher();
    platform::Clock::Reset();
  }

  // Static and separate from SetUp so that a test with a table of cases can call it between them.
  // It doesn't touch the clock, the cipher or the engine.
  static void ResetAll() {
    WebServer::Destroy();
    MissionManager::Destroy();
    PlayerManager::Destroy();
    RoomManager::Destroy();
    InventoryManager::Destroy();
    MapManager::Destroy();
    LanguageManager::Destroy();
    BonusEventManager::Destroy();
    TutorialGate::Reset();
  }

  /// Adds a catalogue row and returns it.
  static std::shared_ptr<MissionManager::MissionData> AddRow(int id, MissionManager::MissionType type, int target,
                                                             int serverType = 0, int refId = 0, int questId = 0) {
    auto row = std::make_shared<MissionManager::MissionData>();
    row->m_iId = id;
    row->m_eMissionType = type;
    row->m_iMissionRef = target;
    row->m_iServerType = serverType;
    row->m_iMissionRefId = refId;
    row->m_iQuestId = questId;
    // The row is now in the catalogue only. It can be found by id but doesn't count as active
    // until it is also in the player's mission list.
    MissionManager::GetInst().AddMission(row);
    return row;
  }

  /// Adds a catalogue row and makes it active.
  static std::shared_ptr<MissionManager::MissionData> AddActive(int id, MissionManager::MissionType type, int target,
                                                                int serverType = 0, int refId = 0, int questId = 0) {
    // Catalogue and active list hold the same object, so progress written through one is visible
    // through the other and through the returned pointer.
    auto row = AddRow(id, type, target, serverType, refId, questId);
    PlayerManager::GetInst().m_pMissionList.push_back(row);
    return row;
  }

  // What ref1 and ref2 mean depends on the open type; ids lists the missions offered while the
  // condition holds.
  static void AddCondition(MissionManager::MissionOpenType type, int ref1, int ref2, std::vector<std::int32_t> ids) {
    auto condition = std::make_shared<MissionManager::MissionOpenCondition>();
    condition->m_eOpenType = type;
    condition->m_iOpenRef1 = ref1;
    condition->m_iOpenRef2 = ref2;
    condition->m_aMissionIds = std::move(ids);
    MissionManager::GetInst().AddMisisonOpenCondition(condition);
  }

  static void RunTutorial() {
    // ResetAll takes this override away again through TutorialGate::Reset.
    TutorialGate::Get().isEnable = [] { return true; };
  }

  /// Requests made so far: the current exchange plus those waiting behind it.
  std::size_t RequestCount() const {
    const WebServer& server = WebServer::Instance();
    // Three requests, for example, show up as 1 current plus 2 queued. Counting only the queue
    // would miss the first.
    return (server.GetNowRequestData() ? 1u : 0u) + server.GetQueuedCount();
  }

  std::shared_ptr<RecordingClient> m_pClient;
};

}  // namespace missiontest
