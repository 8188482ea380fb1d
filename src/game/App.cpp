// The client application: configuration, composition of the subsystems, the frame loop.
//
// Sections: configuration, set-up, the frame loop, tear-down.

#include "game/App.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

#include "data/GuideManager.h"
#include "engine/anim/SkeletonLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/LogHub.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "frame/AutoFade.h"
#include "frame/ErrorExceptionManager.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyHooks.h"
#include "game/ApiRoutes.h"
#include "game/GlobalSync.h"
#include "game/LobbySceneBuilder.h"
#include "game/LoginSceneBuilder.h"
#include "game/ModelHooks.h"
#include "game/TutorialHooks.h"
#include "game/OkCancelActions.h"
#include "game/PanelRoutes.h"
#include "game/SceneRegistry.h"
#include "game/ScriptRunner.h"
#include "game/TableDownload.h"
#include "game/Trace.h"
#include "model/BonusEventManager.h"
#include "model/TutorialTables.h"
#include "net/LoginScene_Controller.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Clock.h"
#include "platform/ContentDir.h"
#include "platform/Device.h"
#include "platform/FramePace.h"
#include "platform/GamesService.h"
#include "platform/Permissions.h"
#include "platform/Settings.h"
#include "pvp/PvPState.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/InAppManager.h"
#include "services/NoahManager.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "game/ServiceHooks.h"
#include "platform/http/HttpClient.h"
#include "services/AnalyticsManager.h"
#include "services/LocalPushManager.h"
#include "services/SocialManager.h"

namespace {

/// Keys read from the configuration; each can be set by SHELTER_<KEY>.
const std::vector<std::string>& ConfigKeys() {
  static const std::vector<std::string> kKeys = {"server",     "download",   "geo_service", "aes_key",
                                                 "aes_iv",     "data_dir",   "support_mail", "store_host",
                                                 "package_id", "game_title", "max_reply_bytes", "content_dir",
                                                 "offerwall_app_key", "offerwall_secret_key",
                                                 "offerwall_install_action_id", "offerwall_engagement_action_id",
                                                 "offerwall_app_title"};
  return kKeys;
}

}  // namespace

App::App(AppOptions options, std::ostream& trace) : m_kOptions(std::move(options)), m_kTraceOut(trace) {}

App::~App() = default;

// ---- configuration ---------------------------------------------------------------------------

platform::Config App::LoadConfig(const AppOptions& options) {
  platform::Config config;
  config.LoadFile(options.m_strConfigPath.empty() ? platform::ContentDir() / "config" / "dev.ini"
                                                  : options.m_strConfigPath);
  if (options.m_isUseEnvironment) {
    config.ApplyEnvironment("SHELTER_", ConfigKeys());
  }
  for (const auto& [key, value] : options.m_lOverrides) {
    config.Set(key, value);
  }
  config.MarkSecret("aes_key");
  config.MarkSecret("aes_iv");
  for (const char* key : NoahManager::kConfigKeys) config.MarkSecret(key);
  return config;
}

std::size_t App::MaxReplyBytes(const platform::Config& config) {
  const std::string text = config.GetOr("max_reply_bytes", "");
  if (text.empty()) {
    return platform::HttpClientOptions::kDefaultMaxReplyBytes;
  }
  std::size_t bytes = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (ec != std::errc() || end != text.data() + text.size() || bytes == 0) {
    throw platform::ConfigError("max_reply_bytes is not a positive number of bytes: " + text);
  }
  return bytes;
}

std::filesystem::path App::DataFolder(const platform::Config& config) {
  if (const std::string dir = config.GetOr("data_dir", ""); !dir.empty()) {
    return dir;
  }
  // Never a shared temporary folder: other users could read or plant files there.
  const std::optional<std::string> home = platform::ProcessEnvironment()("HOME");
  if (!home || home->empty()) {
    throw platform::ConfigError("no data folder: set data_dir (SHELTER_DATA_DIR) or HOME");
  }
  return std::filesystem::path(*home) / ".local" / "share" / "shelter";
}

void App::PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::exists(folder, ec)) {
    return;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    throw platform::ConfigError("the data folder cannot be made: " + folder.string());
  }
  // The account id is kept here: only its owner may look in.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
}

// ---- set-up ----------------------------------------------------------------------------------

void App::SetUp(const platform::Config& config) {
  const std::filesystem::path dataFolder = DataFolder(config);
  PrepareDataFolder(dataFolder);
  platform::Settings::Init(dataFolder);
  platform::SetContentDir(config.GetOr("content_dir", ""));
  SubUtill::SetCipherFromConfig(config);
  SubUtill::SetBuildSettingsFromConfig(config);
  engine::Application::SetTargetFrameRate(60);

  m_pTrace = std::make_unique<Trace>(m_kTraceOut);
  m_pTrace->ListenToLog();
  if (IAppHost* host = m_kOptions.m_pHost.get()) {
    m_pTrace->SetLineListener([host](std::string_view line) { host->OnTraceLine(line); });
  }
  Trace* trace = m_pTrace.get();
  // The SDK stand-ins: what they do comes from the configuration, their calls go to the trace,
  // and the store keeps its transactions with the player's data.
  platform::sdk::ApplyConfig(config);
  platform::sdk::FakeStore().SetStorageFolder(dataFolder);
  platform::sdk::SetListener([trace](std::string_view line) { trace->Line(line); });
  NoahManager::SetBuildSettings(config);
  SocialManager::GetInst().ApplyConfig(config);
  // A stored setting that cannot be written would lose the account at the next start. It
  // goes to the log hub as a warning (the crash popup would end the game before the player
  // could be told at registration), shows on the trace as an error and marks the run.
  platform::Settings::SetWriteErrorListener([this, trace](const std::string& reason) {
    m_isStorageFailed = true;
    engine::LogHub::LogWarning(reason);
    trace->Error(reason);
  });
  // The device stand-in's id is made once per data folder and kept with the settings.
  platform::Device::Instance().UseStoredUniqueId(platform::Settings::Get());

  const std::string serverDomain = config.GetRequired("server");
  auto routes = std::make_shared<ApiRoutes>();
  WebServer& server = WebServer::Instance();
  server.SetServerDomain(serverDomain);
  server.SetDownloadDomain(config.GetRequired("download"));
  server.SetGeoServiceDomain(config.GetOr("geo_service", ""));
  server.SetMaxReplyBytes(MaxReplyBytes(config));
  server.SetArchiveCacheFolder(dataFolder / "archive-cache");
  server.SetApiRoutes(std::make_shared<TracingRoutes>(std::move(routes), *trace));
  server.SetGlobalSync(std::make_shared<GlobalSync>());
  // The server client goes (ResetAll) before the trace does.
  TableDownload::Install(server, [trace](std::string_view address, bool isFromCache) {
    trace->Tables(address, isFromCache);
  });

  SceneRegistry::Install();
  OkCancelActions::Install();
  panelroutes::InstallPanelPopups();
  InstallModelHooks();
  InstallGamesService(config);
  InstallLobbyHooks([trace](const std::string& line) { trace->Line(line); });
  InstallTutorialHooks();
  InstallLoginSceneHooks(serverDomain);
  engine::SceneManager::LoadScene(SceneRegistry::kLoginScene);
}

void App::InstallGamesService(const platform::Config& config) {
  // The games-service stand-in answers as configured; the social layer (the settings
  // panel's account link, achievements) asks it who is signed in.
  platform::GamesService& service = platform::GamesService::Instance();
  service.ApplyConfig(config);
  SocialManager::UserSource source;
  source.isSignedIn = [] { return platform::GamesService::Instance().IsSignedIn(); };
  source.userId = [] { return platform::GamesService::Instance().UserId(); };
  source.signOut = [] { platform::GamesService::Instance().SignOut(); };
  source.signIn = [](const SocialManager::Callback& done) {
    platform::GamesService::Instance().SignIn([done](bool success, const std::string&) {
      if (done) done(success);
    });
  };
  SocialManager::GetInst().SetUserSource(std::move(source));
}

// ---- the frame loop --------------------------------------------------------------------------

bool App::IsQuit() const { return platform::Device::Instance().QuitRequested(); }

void App::Frame() {
  const auto frameTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kFrameDt)));
  IAppHost* host = m_kOptions.m_pHost.get();
  if (host != nullptr) {
    host->BeforeFrame();
  }
  engine::Engine::Tick(kFrameDt);
  m_pTrace->AfterFrame();
  if (host != nullptr) {
    host->AfterFrame();
  }
  const bool isWaitingForServer = WebServer::HasInstance() && WebServer::Instance().GetIsRequesting();
  const auto now = std::chrono::steady_clock::now();
  if (m_kOptions.m_isHeadless && !isWaitingForServer) {
    m_tNextFrame = now;
    ShowFrame();
    return;
  }
  // Real-time pace: each frame is shown one frame time after the last one was due, however
  // long it took to make and draw (the wait comes between the drawing and the showing); a
  // host that fell behind (a slow frame) starts again from now instead of racing to catch up.
  m_tNextFrame += frameTime;
  if (m_tNextFrame < now) {
    m_tNextFrame = now;
  }
  if (m_kOptions.m_isHeadless) {
    // Headless, a request in flight: the transfers move on as their sockets become ready,
    // and the frame ends early only once none is in flight. While one is, each frame still
    // lasts its real frame time, so the request time-out (counted in frame time) keeps
    // real time.
    platform::IHttpClient& client = WebServer::Instance().GetHttpClient();
    while (client.ActiveCount() > 0) {
      const auto left = m_tNextFrame - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) break;
      client.WaitForActivity(left);
      client.Poll();
    }
    const auto end = std::chrono::steady_clock::now();
    if (client.ActiveCount() > 0) {
      std::this_thread::sleep_until(m_tNextFrame);
    } else if (end < m_tNextFrame) {
      m_tNextFrame = end;
    }
    ShowFrame();
    return;
  }
  platform::WaitUntil(m_tNextFrame);
  ShowFrame();
}

void App::ShowFrame() {
  if (m_kOptions.m_pHost) {
    m_kOptions.m_pHost->ShowFrame();
  }
}

int App::Run() {
  platform::Config config;
  std::vector<ScriptCommand> commands;
  try {
    config = LoadConfig(m_kOptions);
    if (m_kOptions.m_strScript) {
      commands = ScriptRunner::Parse(*m_kOptions.m_strScript);
    }
  } catch (const std::exception& e) {
    m_strError = e.what();
    return kExitBadSetup;
  }

  ResetAll();
  m_isStorageFailed = false;
  int code = kExitOk;
  try {
    SetUp(config);
  } catch (const std::exception& e) {
    m_strError = e.what();
    ResetAll();
    m_pTrace.reset();
    return kExitBadSetup;
  }
  m_tNextFrame = std::chrono::steady_clock::now();

  if (m_kOptions.m_strScript) {
    ScriptRunner runner([this] { Frame(); }, kFrameDt, *m_pTrace, [this] { return IsQuit(); });
    const ScriptRunner::Outcome outcome = runner.Run(commands);
    if (outcome == ScriptRunner::Outcome::Failed) {
      m_pTrace->Line("script-failed " + Trace::Quote(runner.GetError()));
      code = kExitScriptFailed;
    } else {
      m_pTrace->Line(outcome == ScriptRunner::Outcome::Done ? "script-done" : "script-stopped");
    }
  } else {
    const double maxSeconds = m_kOptions.m_fMaxSeconds;
    const long maxFrames = maxSeconds > 0.0 ? static_cast<long>(maxSeconds / static_cast<double>(kFrameDt)) : -1;
    for (long frame = 0; (maxFrames < 0 || frame < maxFrames) && !IsQuit(); ++frame) {
      Frame();
    }
  }
  if (IsQuit()) {
    m_pTrace->Quit();
  }
  if (m_isStorageFailed && code == kExitOk) {
    code = kExitStorageFailed;
  }
  if (m_kOptions.m_pHost) {
    m_kOptions.m_pHost->OnRunEnd();
  }
  if (m_kOptions.m_fnBeforeTearDown) {
    m_kOptions.m_fnBeforeTearDown();
  }
  ResetAll();
  m_pTrace.reset();
  return code;
}

// ---- tear-down -------------------------------------------------------------------------------

void App::ResetAll() {
  // The objects that survive scene changes.
  WebServer::Destroy();
  AdbrixManager::Destroy();
  AdManager::Destroy();
  NoahManager::Destroy();
  InAppManager::Destroy();
  LocalPushManager::Destroy();
  platform::sdk::ResetAll();
  SoundManager::DestroyObject();
  ErrorExceptionManager::Destroy();
  BonusEventManager::Destroy();
  // The engine and the platform.
  engine::Engine::Reset();
  engine::tween::TweenManager::Get().Reset();
  engine::ui::UiSystem::Get().Reset();
  engine::ui::SpriteRegistry::Reset();
  engine::audio::AudioClipLibrary::Reset();
  engine::anim::SkeletonLibrary::Reset();
  platform::Settings::Reset();
  platform::ResetContentDir();
  platform::Device::Reset();
  platform::Clock::Reset();
  platform::GamesService::Reset();
  platform::Permissions::Reset();
  platform::Screen::Reset();
  AutoFade::Reset();
  // The managers: those the login start rebuilds, then those it keeps.
  DestroyLoginManagers();
  InvasionManager::Destroy();
  GuideManager::Destroy();
  TutorialTables::Destroy();
  AnalyticsManager::Destroy();
  SocialManager::Destroy();
  // The wiring between the layers.
  PopupActions::Reset();
  ResetTutorialHooks();
  OkCancelActions::ResetRules();
  ResetModelHooks();
  LobbyHooks::Reset();
  LoginScene_Controller::ResetHooks();
  SubUtill::ResetCipher();
  SubUtill::ResetBuildSettings();
  NoahManager::ResetBuildSettings();
  ResetServiceHooks();
  SubUtill::m_iServerTimeStamp = 0;
}
