// The real window under an X server (Xvfb, started here): the client against the stand-in
// in sandbox mode, played by clicks and typing sent through the window's event queue, from
// the terms to the lobby; then the window's close button ends it. Skipped when Xvfb is
// not installed.
//
// Sections: the X server, the player, the road.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shelter/WindowHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Widget.h"
#include "game/App.h"
#include "net/PlayerManager.h"
#include "platform/Config.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

extern char** environ;

namespace {

/// Set once this process has opened the real window.
bool g_isRealWindowRun = false;

}  // namespace

// LeakSanitizer's check at exit stops every thread of the process; after a real window under
// an X server it can fail to (a fatal error of the sanitizer under load, not a leak), so a
// process that opened the real window skips it. The window code's leaks are still checked by
// the other window tests, which draw into a surface without an X server.
extern "C" int __lsan_is_turned_off() { return g_isRealWindowRun ? 1 : 0; }

namespace {

const std::filesystem::path kContent = SHELTER_CONTENT_DIR;

// ---- the X server ------------------------------------------------------------------------------

/// The Xvfb program on the PATH, or empty.
std::filesystem::path FindXvfb() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "/usr/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

/// An Xvfb on a display number it picks itself (-displayfd), stopped on destruction.
class XServer {
 public:
  explicit XServer(const std::filesystem::path& program) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {program.string(), "-displayfd", fd, "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&m_iPid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
      m_iPid = -1;
      ::close(fds[0]);
      return;
    }
    // Xvfb writes the display number once it accepts clients.
    std::string number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    if (!number.empty()) m_strDisplay = ":" + number;
  }
  ~XServer() {
    if (m_iPid > 0) {
      ::kill(m_iPid, SIGTERM);
      int status = 0;
      ::waitpid(m_iPid, &status, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  /// ":N", or empty when it did not start.
  const std::string& Display() const { return m_strDisplay; }

 private:
  pid_t m_iPid = -1;
  std::string m_strDisplay;
};

// ---- the player ----------------------------------------------------------------------------------

/// The window host with a player in front of it: before each frame it looks at the screen
/// and, when the next step's widget can be tapped, clicks it through the window's event
/// queue (or types, or closes the window).
class PlayingHost final : public IAppHost {
 public:
  struct Step {
    std::string path;                        ///< widget to click ("" for none)
    std::string text;                        ///< text to type after the click
    std::function<bool()> ready;             ///< extra condition
    bool isClose = false;                    ///< press the window's close button
  };

  PlayingHost(std::shared_ptr<WindowHost> window, std::vector<Step> steps)
      : m_pWindow(std::move(window)), m_lSteps(std::move(steps)) {}

  void BeforeFrame() override {
    Play();
    m_pWindow->BeforeFrame();
  }
  void AfterFrame() override { m_pWindow->AfterFrame(); }
  void ShowFrame() override { m_pWindow->ShowFrame(); }
  void OnTraceLine(std::string_view line) override { m_pWindow->OnTraceLine(line); }
  void OnRunEnd() override { m_pWindow->OnRunEnd(); }

  std::size_t StepsDone() const { return m_iStep; }
  bool WasTextInputOn() const { return m_isTextInputSeen; }

 private:
  void Play() {
    if (m_iCooldown > 0) {
      --m_iCooldown;
      return;
    }
    if (m_iStep >= m_lSteps.size()) return;
    const Step& step = m_lSteps[m_iStep];
    if (step.ready && !step.ready()) return;
    if (!step.path.empty() && !m_kDriver.CanTap(step.path)) return;
    platform::window::FrontEnd& frontEnd = m_pWindow->GetFrontEnd();
    SDL_Window* window = frontEnd.GetWindow().GetSdlWindow();
    const Uint32 windowId = SDL_GetWindowID(window);
    if (step.isClose) {
      SDL_Event close{};
      close.type = SDL_WINDOWEVENT;
      close.window.windowID = windowId;
      close.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&close);
    }
    if (!step.path.empty()) {
      const auto* widget = engine::GameObject::Find(step.path)->GetComponent<engine::ui::Widget>();
      const engine::render::ScreenRect r = engine::render::SceneRenderer::ScreenRectOf(*widget);
      float wx = 0.0f;
      float wy = 0.0f;
      platform::window::InputBridge::ToWindow(
          engine::Vector2{r.x + r.w / 2.0f, engine::render::kScreenHeight - (r.y + r.h / 2.0f)},
          frontEnd.GetWindow().GetWidth(), frontEnd.GetWindow().GetHeight(), wx, wy);
      for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.windowID = windowId;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        click.button.clicks = 1;
        click.button.x = static_cast<Sint32>(wx);
        click.button.y = static_cast<Sint32>(wy);
        SDL_PushEvent(&click);
      }
    }
    if (!step.text.empty()) {
      // The click lands in the next frame; the text goes after it through the queue.
      m_strPendingText = step.text;
    }
    ++m_iStep;
    m_iCooldown = 3;
    FlushTextSoon();
  }

  void FlushTextSoon() {
    if (m_strPendingText.empty()) return;
    m_lSteps.insert(m_lSteps.begin() + static_cast<std::ptrdiff_t>(m_iStep),
                    Step{"", "", [this] {
                           if (SDL_IsTextInputActive() != SDL_TRUE) return false;
                           m_isTextInputSeen = true;
                           SDL_Event text{};
                           text.type = SDL_TEXTINPUT;
                           text.text.windowID = SDL_GetWindowID(m_pWindow->GetFrontEnd().GetWindow().GetSdlWindow());
                           SDL_strlcpy(text.text.text, m_strPendingText.c_str(), sizeof text.text.text);
                           SDL_PushEvent(&text);
                           m_strPendingText.clear();
                           return true;
                         },
                         false});
  }

  std::shared_ptr<WindowHost> m_pWindow;
  std::vector<Step> m_lSteps;
  std::size_t m_iStep = 0;
  int m_iCooldown = 0;
  std::string m_strPendingText;
  bool m_isTextInputSeen = false;
  engine::ui::UiDriver m_kDriver;
};

// ---- the road ----------------------------------------------------------------------------------------

/// The display's libraries (the D-Bus client, the GL driver SDL loads) keep allocations
/// until the process ends; the leak checker is not to count what they allocate on this
/// thread. The client's own code is leak-checked by the headless tests.
struct DisplayLibraryAllocations {
#if defined(__SANITIZE_ADDRESS__)
  DisplayLibraryAllocations() { __lsan_disable(); }
  ~DisplayLibraryAllocations() { __lsan_enable(); }
#endif
};

TEST(XvfbWindowTest, ClicksThroughTermsAndGuestLoginInARealWindowAndTakesAScreenshot) {
  g_isRealWindowRun = true;
  const std::filesystem::path xvfb = FindXvfb();
  if (xvfb.empty()) {
    GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the real-window test is skipped";
  }
  XServer server(xvfb);
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", server.Display().c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  const DisplayLibraryAllocations ignored;

  // The stand-in in sandbox mode, serving the sample tables.
  const std::filesystem::path root = testsupport::MakeTempDir("xvfb-window");
  platform::Config dev;
  dev.LoadFile(kContent / "config" / "dev.ini");
  standin::StandinOptions standinOptions;
  standinOptions.aesKey = dev.GetRequired("aes_key");
  standinOptions.aesIv = dev.GetRequired("aes_iv");
  standinOptions.filesDir = root / "files";
  std::vector<std::pair<std::string, std::string>> tables;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "tables")) {
    tables.emplace_back(entry.path().filename().string(), testsupport::ReadFile(entry.path()));
  }
  const std::filesystem::path archive = root / "files" / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt";
  std::filesystem::create_directories(archive.parent_path());
  std::ofstream(archive, std::ios::binary) << testsupport::BuildZip(tables);
  standin::StandinServer standin(standinOptions);
  standin::Sandbox sandbox;
  sandbox.Install(standin);
  standin.Start();
  const std::filesystem::path config = root / "client.ini";
  std::ofstream(config) << "server = " << standin.BaseUrl() << "\n"
                        << "download = " << standin.DownloadUrl() << "\n"
                        << "geo_service = " << standin.GeoServiceUrl() << "\n"
                        << "aes_key = " << standinOptions.aesKey << "\n"
                        << "aes_iv = " << standinOptions.aesIv << "\n"
                        << "data_dir = " << (root / "data").string() << "\n";

  std::ostringstream trace;
  platform::window::FrontEndOptions frontEnd;
  frontEnd.m_kWindow.m_isHeadless = false;
  frontEnd.m_strScreenshotDir = root / "shots";
  auto window = std::make_shared<WindowHost>(std::make_unique<platform::window::FrontEnd>(frontEnd, trace));
  ASSERT_NE(window->GetFrontEnd().GetWindow().GetSdlWindow(), nullptr);
  EXPECT_FALSE(window->GetFrontEnd().GetWindow().GetRendererName().empty());

  const std::string main = "UI Root/LoginPanel/Main/";
  const std::string panel = "UI Root/LoginPanel/";
  std::vector<PlayingHost::Step> steps = {
      {main + "ProvisionBack/Provision1", "", nullptr, false},
      {main + "ProvisionBack/Provision2", "", nullptr, false},
      {main + "ProvisionBack/OkBtn", "", nullptr, false},
      {panel + "SelectLoginTypePanel/GuestBtn", "", nullptr, false},
      {"UI Root/FeedbackPanel/OkCancelBack/OkBtn", "", nullptr, false},
      {panel + "RegistPanel/NickNameInput", "Rin", nullptr, false},
      {panel + "RegistPanel/OkBtn", "", nullptr, false},
      {main + "BackGround", "", nullptr, false},
      {"", "", [] { return engine::SceneManager::GetActiveSceneName() == "LobbyScene"; }, false},
      {"", "", nullptr, true},
  };
  const std::size_t stepCount = steps.size() + 1;  // the typing step joins the list
  auto player = std::make_shared<PlayingHost>(window, std::move(steps));

  std::string nickName;
  AppOptions options;
  options.m_strConfigPath = config;
  options.m_isUseEnvironment = false;
  options.m_isHeadless = true;  // frames as fast as they go; the window shows each one
  options.m_fMaxSeconds = 120.0;
  options.m_pHost = player;
  options.m_fnBeforeTearDown = [&nickName] { nickName = PlayerManager::GetInst().m_strNickName.value_or(""); };
  App app(std::move(options), trace);
  const int code = app.Run();
  standin.Stop();

  EXPECT_EQ(code, App::kExitOk) << trace.str();
  EXPECT_EQ(player->StepsDone(), stepCount) << trace.str();
  EXPECT_TRUE(player->WasTextInputOn());
  const std::string text = trace.str();
  EXPECT_NE(text.find("popup OkCancel 16 "), std::string::npos) << text;
  EXPECT_NE(text.find("reply regist ok"), std::string::npos) << text;
  EXPECT_NE(text.find("scene LobbyScene"), std::string::npos) << text;
  EXPECT_NE(text.find("\nquit\n"), std::string::npos) << text;
  EXPECT_EQ(nickName, "Rin");

  const auto& shots = window->GetFrontEnd().GetScreenshots();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(shots.back().filename().string().substr(3), "-end.png");
  for (const auto& shot : shots) {
    platform::window::SurfacePtr image(IMG_Load(shot.c_str()));
    ASSERT_TRUE(image) << shot;
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
  }
  window.reset();
  player.reset();
}

}  // namespace
