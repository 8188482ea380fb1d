#pragma once
// A running login scene against the in-process stand-in server: a fresh engine and fresh
// singletons, the real server client with the real route table, a small player store on
// the stand-in ("getClientSync", "login", "regist"), a table archive to download, the
// login scene loaded by its builder, and pumps that run frames of 1/64 s.
//
// Sections: the stand-in's players and replies, the fixture (set-up, pumps, reads).

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "frame/AutoFade.h"
#include "frame/ErrorExceptionManager.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UI_Popups.h"
#include "game/ApiRoutes.h"
#include "game/App.h"
#include "game/LoginSceneBuilder.h"
#include "game/OkCancelActions.h"
#include "game/SceneRegistry.h"
#include "json/Json.h"
#include "model/RoomManager.h"
#include "net/LoginScene_Controller.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/GamesService.h"
#include "platform/Permissions.h"
#include "platform/Settings.h"
#include "platform/archive/TextArchive.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/AnalyticsManager.h"
#include "standin-server/StandinServer.h"
#include "support/DevStandin.h"
#include "support/TestPaths.h"

namespace logintest {

// ---- the stand-in's players and replies -------------------------------------------------

/// The "ret" of a login or registration for one player: the profile, and empty collections.
inline std::string LoginRet(int channelType, const std::string& channelId, const std::string& name,
                            const std::string& srl = "777") {
  return R"({"serverTime":"1700000010500","sessId":"sess-)" + srl + R"(","user":{"srl":")" + srl +
         R"(","channelType":)" + std::to_string(channelType) + R"(,"channelRefId":")" + channelId +
         R"(","lastProductTs":1700000000,"lastDesireTs":1700000000,"productCnt":2,"isSkipAdMovie":false,)"
         R"("isSkipAdForward":false,"lastRefreshMissionTs":0,"inventoryLevel":1,"tutorialDepth":0,)"
         R"("tutorialReward":0,"name":")" + name +
         R"(","gold":500,"ruby":10,"pay_ruby":0,"fuel":30,"lobbyAdCnt":0,"lastLobbyAdTs":0,)"
         R"("isMatchAllow":false,"pvpWinCnt":0,"pvpLoseCnt":0,"bp":0,"expireProtectTs":0,)"
         R"("missionClearCnt":0,"shelterUpgradeCnt":0,"tutorialProcType":1,"lastProcDailyRewardDay":0,)"
         R"("countryCode":null,"id":"","pw":"transfer-secret-1","banishPoint":0,)"
         R"("prepareBuffCntPerId":null,"lastLobbyRandomAdTs":0,"pvpSearchCnt":0},)"
         R"("challenge":[],"shelterFloors":[],"characters":[],"missions":[],"maps":[],"items":[],)"
         R"("itemRecipeIds":[],"collections":[],"occupations":[],"onceMarketSales":[],"event":[]})";
}

/// The players the stand-in knows, by (channel type, channel id); "regist" adds one.
class PlayerStore {
 public:
  void Add(int channelType, const std::string& channelId, const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dPlayers[{channelType, channelId}] = name;
  }
  std::optional<std::string> Find(int channelType, const std::string& channelId) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_dPlayers.find({channelType, channelId});
    if (it == m_dPlayers.end()) return std::nullopt;
    return it->second;
  }

 private:
  mutable std::mutex m_mutex;
  std::map<std::pair<int, std::string>, std::string> m_dPlayers;
};

/// The channel of a decrypted "login"/"regist" map: type and id ("" for null).
inline std::pair<int, std::string> ChannelOf(const std::string& json) {
  auto map = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(json));
  auto channel = TolvyJson::ReadArray(*map, "channel");
  const int type = TolvyJson::ReadInt(*channel, 0);
  auto id = channel->Item(1);
  const std::string text = id && !id->GetValue().IsNull() ? TolvyJson::ValueText(id->GetValue()) : "";
  return {type, text};
}

// ---- the fixture ----------------------------------------------------------------------------

class LoginSceneFixture : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  static constexpr const char* kRoot = "UI Root/LoginPanel";

 protected:
  void SetUp() override {
    ResetAll();
    m_lLoadedTables.clear();
    m_lExceptions.clear();
    m_pathRoot = testsupport::MakeTempDir("login-scene");
    WriteArchive(m_pathRoot / "files" / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt");

    m_pStandin = testsupport::MakeDevStandin(m_pathRoot / "files");
    ScriptServer();
    m_pStandin->Start();

    m_pRoutes = std::make_shared<ApiRoutes>();
    WebServer& server = WebServer::Instance();
    server.SetDownloadDomain(m_pStandin->DownloadUrl());
    server.SetArchiveCacheFolder(m_pathRoot / "cache");
    server.SetApiRoutes(m_pRoutes);
    server.SetTableLoader([this](const platform::TextArchive& archive) { m_lLoadedTables = archive.Names(); });

    SceneRegistry::Install();
    OkCancelActions::Install();
    InstallLoginSceneHooks(m_pStandin->BaseUrl());

    m_hLog = engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Exception) m_lExceptions.emplace_back(message);
    });
  }

  void TearDown() override {
    engine::LogHub::RemoveListener(m_hLog);
    if (m_pStandin) m_pStandin->Stop();
    ResetAll();
  }

  /// Every engine service and game singleton, as a fresh process has them.
  static void ResetAll() { App::ResetAll(); }

  /// Writes the table archive the stand-in serves (two small tables).
  static void WriteArchive(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    static const std::string kTables[2] = {"id;value\r\nA;1\r\n", "id;text\r\nB;x\r\n"};
    const char* names[2] = {"global.txt", "language_system.txt"};
    for (int i = 0; i < 2; ++i) {
      zip_source_t* source = zip_source_buffer(archive, kTables[i].data(), kTables[i].size(), 0);
      ASSERT_NE(source, nullptr);
      ASSERT_GE(zip_file_add(archive, names[i], source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
  }

  /// The stand-in's answers: "getClientSync" with m_strClientSync, "login" for a known
  /// player (failure type 1 otherwise, or m_iLoginFailType when set), "regist" adding a
  /// guest with the id "guest-new" (or m_iRegistFailType).
  void ScriptServer() {
    m_pStandin->SetApiHandler("getClientSync", [this](const standin::ReceivedRequest&) {
      std::lock_guard<std::mutex> lock(m_mutex);
      standin::ScriptedReply reply = standin::ScriptedReply::Envelope(R"({"ret":)" + m_strClientSync + "}");
      reply.delaySeconds = m_fClientSyncDelay;
      return std::optional<standin::ScriptedReply>(reply);
    });
    m_pStandin->SetApiHandler("login", [this](const standin::ReceivedRequest& request) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_strLoginEnvelope) return std::optional(standin::ScriptedReply::Envelope(*m_strLoginEnvelope));
        if (m_iLoginFailType != 0) {
          return std::optional(
              standin::ScriptedReply::Envelope(R"({"err":{"type":)" + std::to_string(m_iLoginFailType) + "}}"));
        }
      }
      const auto [type, id] = ChannelOf(request.json);
      const std::optional<std::string> name = m_kPlayers.Find(type, id);
      if (!name) return std::optional(standin::ScriptedReply::Envelope(R"({"err":{"type":1}})"));
      return std::optional(standin::ScriptedReply::Envelope(R"({"ret":)" + LoginRet(type, id, *name) + "}"));
    });
    m_pStandin->SetApiHandler("regist", [this](const standin::ReceivedRequest& request) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_iRegistFailType != 0) {
          return std::optional(
              standin::ScriptedReply::Envelope(R"({"err":{"type":)" + std::to_string(m_iRegistFailType) + "}}"));
        }
      }
      auto map = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(request.json));
      const std::string name = TolvyJson::ReadString(*map, "name");
      const auto [type, id] = ChannelOf(request.json);
      const std::string newId = type == 0 && id.empty() ? "guest-new" : id;
      m_kPlayers.Add(type, newId, name);
      return std::optional(standin::ScriptedReply::Envelope(R"({"ret":)" + LoginRet(type, newId, name) + "}"));
    });
  }

  /// Loads the login scene (its first frame runs).
  void LoadLoginScene() {
    engine::SceneManager::LoadScene("LoginScene");
    Tick();
  }

  /// Runs one frame; while a request is in flight, gives the stand-in's threads a moment.
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      const bool waiting = WebServer::HasInstance() && WebServer::Instance().GetIsRequesting();
      engine::Engine::Tick(kDt);
      if (waiting) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  /// Runs frames until `condition` holds; false after `maxFrames` (default: 20 s of frames).
  static bool PumpUntil(const std::function<bool()>& condition, int maxFrames = 1280) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return true;
      Tick();
    }
    return condition();
  }

  /// Runs frames until the condition holds or `seconds` of wall time passed: for facts that
  /// another thread makes true (the stand-in receiving a request), however loaded the machine.
  static bool PumpUntilWithin(const std::function<bool()>& condition, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  /// Runs frames until nothing is requested or queued and `frames` idle frames passed.
  static bool PumpUntilIdle() {
    return PumpUntil([] { return !WebServer::Instance().GetIsRequesting() && WebServer::Instance().GetQueuedCount() == 0; });
  }

  static std::string Path(const std::string& relative) { return std::string(kRoot) + "/" + relative; }
  bool IsShown(const std::string& path) const { return m_kDriver.IsShown(path); }
  std::string Label(const std::string& path) const { return m_kDriver.ReadLabel(path).value_or("<none>"); }

  /// The api paths posted to the stand-in, in order.
  std::vector<std::string> PostedApis() const {
    std::vector<std::string> apis;
    for (const auto& request : m_pStandin->ApiRequests()) apis.push_back(request.api);
    return apis;
  }
  /// The decrypted map of the last request of `api`.
  TolvyJson::JsonObjectCollectionPtr LastRequest(const std::string& api) const {
    TolvyJson::JsonObjectCollectionPtr last;
    for (const auto& request : m_pStandin->ApiRequests()) {
      if (request.api == api) last = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(request.json));
    }
    return last;
  }

  /// The one-button popup: shown, its label and state.
  bool IsOkShown() const { return m_kDriver.IsShown("UI Root/FeedbackPanel/OkBack"); }
  std::string OkText() const { return m_kDriver.ReadLabel("UI Root/FeedbackPanel/OkBack/Label").value_or(""); }
  static UI_Ok::State OkState() {
    return engine::GameObject::FindIncludingInactive("UI Root/FeedbackPanel/OkBack")->GetComponent<UI_Ok>()->m_pState;
  }
  bool IsOkCancelShown() const { return m_kDriver.IsShown("UI Root/FeedbackPanel/OkCancelBack"); }
  std::string OkCancelText() const {
    return m_kDriver.ReadLabel("UI Root/FeedbackPanel/OkCancelBack/Label").value_or("");
  }
  static UI_OkCancel::State OkCancelState() {
    return engine::GameObject::FindIncludingInactive("UI Root/FeedbackPanel/OkCancelBack")
        ->GetComponent<UI_OkCancel>()
        ->m_pState;
  }
  static std::string Text(std::string_view id) { return LanguageManager::GetInst().GetText(id); }

  /// Settings of a player who agreed to the terms on this device.
  static void AgreedTerms() { platform::Settings::Get().SetInt("Provision", 1); }

  /// Runs the start until the touch-to-start text shows.
  bool RunToTouchScreen() {
    return PumpUntil([this] { return Label(Path("Main/StateLabel")) == Text("TOUCH_SCREEN"); });
  }

  std::filesystem::path m_pathRoot;
  std::unique_ptr<standin::StandinServer> m_pStandin;
  std::shared_ptr<ApiRoutes> m_pRoutes;
  std::vector<std::string> m_lLoadedTables;
  engine::ui::UiDriver m_kDriver{kDt};
  engine::LogListenerHandle m_hLog;
  std::vector<std::string> m_lExceptions;

  PlayerStore m_kPlayers;
  std::mutex m_mutex;
  std::string m_strClientSync = R"({"clientVer":"51","assetBundleVer":"106","minClientVer":"50","minAssetBundleVer":"100"})";
  double m_fClientSyncDelay = 0.0;
  std::optional<std::string> m_strLoginEnvelope;
  int m_iLoginFailType = 0;
  int m_iRegistFailType = 0;
};

}  // namespace logintest
