#pragma once
// Shared set-up of the game-server client tests: a fresh engine with a recording scene
// controller on "SceneController", the stand-in server on a free loopback port with the
// development cipher, the client pointed at it with recording route tables, and a pump
// that runs frames of 1/64 s until a condition holds.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "game/App.h"
#include "json/Json.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Config.h"
#include "services/AnalyticsManager.h"
#include "standin-server/StandinServer.h"
#include "support/DevStandin.h"
#include "support/RecordingSceneController.h"

namespace nettest {

/// Route tables and "global" sync that record what the routing asked of them, as lines
/// "parse:<api>", "global:<api>", "complete:<api>", "fail:<api>:<type>".
class RecordingRoutes : public IApiRoutes, public IGlobalSync {
 public:
  void Parse(WebServer::RequestData& request, const TolvyJson::JsonObjectCollectionPtr& ret) override {
    m_lLog.push_back("parse:" + request.m_strApi);
    m_lParsed.push_back(ret);
    if (m_fnOnParse) m_fnOnParse(request);
  }
  void Complete(WebServer::RequestData& request) override {
    m_lLog.push_back("complete:" + request.m_strApi);
    if (m_fnOnComplete) m_fnOnComplete(request);
  }
  void Fail(WebServer::RequestData& request, int type) override {
    m_lLog.push_back("fail:" + request.m_strApi + ":" + std::to_string(type));
  }
  void ParseGlobalData(WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& global) override {
    m_lLog.push_back("global:" + request.m_strApi);
    m_lGlobalTexts.push_back(global.ToString());
  }

  bool Logged(const std::string& line) const {
    for (const auto& l : m_lLog) {
      if (l == line) return true;
    }
    return false;
  }

  std::vector<std::string> m_lLog;
  std::vector<TolvyJson::JsonObjectCollectionPtr> m_lParsed;
  std::vector<std::string> m_lGlobalTexts;
  std::function<void(WebServer::RequestData&)> m_fnOnParse;
  std::function<void(WebServer::RequestData&)> m_fnOnComplete;
};

class WebServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App::ResetAll();

    m_pStandin = testsupport::MakeDevStandin(m_strFilesDir);
    m_pStandin->Start();

    engine::GameObject& holder = engine::GameObject::Create("SceneController");
    m_pController = &holder.AddComponent<testsupport::RecordingSceneController>();

    m_pRoutes = std::make_shared<RecordingRoutes>();
    WebServer& server = WebServer::Instance();
    server.SetServerDomain(m_pStandin->BaseUrl());
    server.SetGeoServiceDomain(m_pStandin->GeoServiceUrl());
    server.SetDownloadDomain(m_pStandin->DownloadUrl());
    server.SetApiRoutes(m_pRoutes);
    server.SetGlobalSync(m_pRoutes);

    m_hLog = engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Exception) m_lExceptions.emplace_back(message);
    });
  }

  void TearDown() override {
    engine::LogHub::RemoveListener(m_hLog);
    engine::Time::SetTimeScale(1.0f);
    App::ResetAll();
    m_pStandin->Stop();
  }

  WebServer& Server() { return WebServer::Instance(); }

  /// Runs frames of 1/64 s until `condition` holds; false when it did not within
  /// `maxFrames`. The default stays below the 640 frames that make 10 s of game time, so
  /// a slow loopback reply can never turn into a time-out. Frames are spaced a few
  /// milliseconds apart so that the stand-in's threads get to answer.
  bool PumpUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (condition()) return true;
      engine::Engine::Tick(1.0f / 64.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return condition();
  }

  /// Runs `frames` frames of 1/64 s.
  void PumpFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      engine::Engine::Tick(1.0f / 64.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  bool PumpUntilIdle() {
    return PumpUntil([this] { return !Server().GetIsRequesting() && Server().GetQueuedCount() == 0; });
  }

  std::vector<standin::ReceivedRequest> ApiRequests() const { return m_pStandin->ApiRequests(); }

  /// Every analytics event of `name`.
  static std::vector<AnalyticsManager::RecordedEvent> Events(const std::string& name) {
    return AnalyticsManager::GetInst().GetRecordedEvents(name);
  }

  std::string m_strFilesDir;
  std::unique_ptr<standin::StandinServer> m_pStandin;
  testsupport::RecordingSceneController* m_pController = nullptr;
  std::shared_ptr<RecordingRoutes> m_pRoutes;
  engine::LogListenerHandle m_hLog;
  std::vector<std::string> m_lExceptions;
};

}  // namespace nettest
