// shelter: the game client.
//
//   shelter [--config FILE]
//
// This first cut starts the engine and the game-server client, sends the handshake
// "getClientSync" and prints one line per request sent and per reply outcome. It runs
// frames at 60 per second of real time until the reply has been routed or 15 seconds have
// passed, and exits 0 when a reply was routed.
//
// Configuration: the file (default content/config/dev.ini), overridden by the environment
// variables SHELTER_SERVER, SHELTER_DOWNLOAD, SHELTER_GEO_SERVICE, SHELTER_AES_KEY,
// SHELTER_AES_IV, SHELTER_DATA_DIR and SHELTER_SUPPORT_MAIL. The cipher is never printed.

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "frame/ISceneController.h"
#include "frame/SubUtill.h"
#include "json/Json.h"
#include "net/WebServer.h"
#include "platform/Config.h"

namespace {

/// Prints every loading text and popup that the server client shows.
class ConsoleSceneController : public engine::Component, public ISceneController {
 public:
  SceneControllerKind GetControllerKind() const override { return SceneControllerKind::Login; }
  void OpenLoadingPanel(const std::string& text) override { std::cout << "  loading: " << OneLine(text) << "\n"; }
  void CloseLoadingPanel() override {}
  void OpenOkPanel(const std::string& text, UI_Ok::State state) override {
    std::cout << "  popup (state " << static_cast<int>(state) << "): " << OneLine(text) << "\n";
  }
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool /*isImg*/,
                         std::shared_ptr<TolvyJson::JsonObjectCollection> /*sideData*/) override {
    std::cout << "  popup ok/cancel (state " << static_cast<int>(state) << "): " << OneLine(text) << "\n";
  }

 private:
  static std::string OneLine(std::string text) {
    for (char& c : text) {
      if (c == '\n') c = '|';
    }
    return text;
  }
};

/// Route tables of this first cut: print what was routed and remember that a reply came.
class TraceRoutes : public IApiRoutes, public IGlobalSync {
 public:
  void Parse(WebServer::RequestData& request, const TolvyJson::JsonObjectCollectionPtr& ret) override {
    std::cout << "reply " << request.m_strApi << ": routed, ret " << (ret ? ret->ToString() : "none") << "\n";
  }
  void Complete(WebServer::RequestData& request) override {
    std::cout << "reply " << request.m_strApi << ": complete\n";
    m_isReplied = true;
  }
  void Fail(WebServer::RequestData& request, int type) override {
    std::cout << "reply " << request.m_strApi << ": failed, type " << type << "\n";
    m_isReplied = true;
  }
  void ParseGlobalData(WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& global) override {
    std::cout << "reply " << request.m_strApi << ": global " << global.ToString() << "\n";
  }

  bool m_isReplied = false;
};

int Usage(std::string_view problem) {
  std::cerr << "shelter: " << problem << "\nusage: shelter [--config FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string configPath = "content/config/dev.ini";
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--config" && i + 1 < args.size()) {
      configPath = args[++i];
    } else {
      return Usage("unknown argument " + args[i]);
    }
  }

  try {
    platform::Config config;
    config.LoadFile(configPath);
    config.ApplyEnvironment("SHELTER_",
                            {"server", "download", "geo_service", "aes_key", "aes_iv", "data_dir", "support_mail"});
    config.MarkSecret("aes_key");
    config.MarkSecret("aes_iv");
    SubUtill::SetCipherFromConfig(config);

    engine::Engine::Reset();
    engine::LogHub::AddListener([](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Exception || type == engine::LogType::Error) {
        std::cout << "error: " << message << "\n";
      }
    });
    engine::GameObject::Create("SceneController").AddComponent<ConsoleSceneController>();

    const auto routes = std::make_shared<TraceRoutes>();
    WebServer& server = WebServer::Instance();
    server.SetServerDomain(config.GetRequired("server"));
    server.SetDownloadDomain(config.GetOr("download", ""));
    server.SetGeoServiceDomain(config.GetOr("geo_service", ""));
    if (const std::string dataDir = config.GetOr("data_dir", ""); !dataDir.empty()) {
      server.SetArchiveCacheFolder(std::filesystem::path(dataDir) / "archive-cache");
    }
    server.SetApiRoutes(routes);
    server.SetGlobalSync(routes);

    std::cout << "request getClientSync (Open): " << server.GetServerDomain() << "/open/getClientSync" << std::endl;
    server.StartWebRequest("getClientSync", {}, true, WebServer::RequestData::Type::Open);

    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(1000000 / 60);
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    auto nextFrame = Clock::now();
    while (!routes->m_isReplied && Clock::now() < deadline) {
      engine::Engine::Tick(1.0f / 60.0f);
      if (!server.GetIsRequesting() && server.GetQueuedCount() == 0 && !server.IsAbandoned()) {
        break;  // the exchange ended without a routed reply (a popup said why)
      }
      nextFrame += kFrame;
      std::this_thread::sleep_until(nextFrame);
    }
    std::cout << (routes->m_isReplied ? "done: reply routed" : "done: no reply routed") << std::endl;
    const int code = routes->m_isReplied ? 0 : 1;
    WebServer::Destroy();
    engine::Engine::Reset();
    return code;
  } catch (const std::exception& e) {
    std::cerr << "shelter: " << e.what() << "\n";
    return 1;
  }
}
