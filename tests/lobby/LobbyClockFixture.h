#pragma once
// The lobby fixture with a manual server clock, the timer constants of the sample tables,
// a recorder in place of the lobby's posts, and the UI driver for the popups.

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiDriver.h"
#include "json/JsonText.h"
#include "lobby/LobbyFixture.h"
#include "platform/Clock.h"

namespace lobbytest {

/// Records what the lobby would post instead of posting it.
class RecordingRequests : public LobbyScene_WebRequest {
 public:
  struct Sent {
    std::string api;
    std::string json;
    bool isQuiet = false;
  };
  void SendRequest(std::string api, Request data) override { Record(std::move(api), std::move(data), false); }
  void SendQuietRequest(std::string api, Request data) override { Record(std::move(api), std::move(data), true); }
  /// The posts of one path, oldest first.
  std::vector<Sent> Of(const std::string& api) const {
    std::vector<Sent> out;
    for (const Sent& sent : m_lSent) {
      if (sent.api == api) out.push_back(sent);
    }
    return out;
  }
  std::vector<Sent> m_lSent;
  std::vector<Request> m_lBodies;

 private:
  void Record(std::string api, Request data, bool isQuiet) {
    m_lSent.push_back({std::move(api), TolvyJson::WritePlainJson(TolvyJson::PlainValue(data)), isQuiet});
    m_lBodies.push_back(std::move(data));
  }
};

class LobbyClockFixture : public LobbyFixture {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;
  static constexpr const char* kOk = "UI Root/FeedbackPanel/OkBack";
  static constexpr const char* kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";

  void SetUp() override {
    LobbyFixture::SetUp();
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"EXP_UP_BY_SECOND", "60"},
                                                          {"EXP_UP_VALUE", "2"},
                                                          {"HP_ONE_CURE_BY_SECOND", "30"},
                                                          {"DESIRE_INTERVAL", "1"},
                                                          {"DESIRE_MAX_CITIZEN_RATE_PER", "30"},
                                                          {"DESIRE_EVENT_CITIZEN_RANGE", "3"}}) {
      SetGlobal(key, value);
    }
  }

  /// The lobby started, with a recorder in place of its server actions: the replies are
  /// handled by it and its posts recorded.
  LobbyScene_Controller& StartRecordedLobby() {
    LobbyScene_Controller& lobby = StartLobby();
    if (lobby.m_pLobbyWebRequest != nullptr) engine::DestroyImmediate(*lobby.m_pLobbyWebRequest);
    m_pRequests = &lobby.GetGameObject().AddComponent<RecordingRequests>();
    m_pRequests->m_pLobbyScene = &lobby;
    lobby.m_pLobbyWebRequest = m_pRequests;
    return lobby;
  }

  /// Moves the server clock to kNow + seconds.
  void SetNow(std::int64_t seconds) { m_pClock->SetNow((kNow + seconds) * 1000); }

  std::string LabelOf(const std::string& path) const { return m_kDriver.ReadLabel(path).value_or("<no label>"); }
  void Tap(const std::string& path) {
    const engine::ui::UiDriver::Result result = m_kDriver.Tap(path);
    ASSERT_TRUE(result.ok) << path << ": " << result.error;
  }

  platform::ManualClock* m_pClock = nullptr;
  RecordingRequests* m_pRequests = nullptr;
  engine::ui::UiDriver m_kDriver;
};

}  // namespace lobbytest
