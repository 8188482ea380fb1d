// The expedition road played headless through the window front end (software renderer into
// a surface), as scripts/run.sh plays it without a display: the script of the main road
// against the sandbox, a screenshot at each scene change, popup and panel and at the end.
// On the shots: the lobby's rooms, the stage's world with the citizen in its lower half;
// at each shot, every button shown carries text and no labels of a panel print over each
// other.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/fx/FigureMark.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "frame/SceneControllers.h"
#include "engine/render/Placeholder.h"
#include "game/App.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "platform/Config.h"
#include "platform/archive/ZipBuilder.h"
#include "shelter/WindowHost.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"
#include "window/ScreenChecks.h"

namespace {

const std::filesystem::path kContent = SHELTER_CONTENT_DIR;

/// Pixels of `image` within one step of the colour.
int CountNear(SDL_Surface& image, engine::render::Color color) {
  const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
  const int r = channel(color.r), g = channel(color.g), b = channel(color.b);
  int count = 0;
  for (int y = 0; y < image.h; ++y) {
    const auto* row = static_cast<const Uint8*>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
    for (int x = 0; x < image.w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * image.format->BytesPerPixel, image.format->BytesPerPixel);
      Uint8 pr = 0, pg = 0, pb = 0;
      SDL_GetRGB(value, image.format, &pr, &pg, &pb);
      if (std::abs(pr - r) <= 1 && std::abs(pg - g) <= 1 && std::abs(pb - b) <= 1) ++count;
    }
  }
  return count;
}

/// The window host with the screen checks run at every shot it writes, and one more shot of
/// the stage once it runs (the mission list gone), with the colour of the citizen's figure.
class CheckingHost final : public IAppHost {
 public:
  explicit CheckingHost(std::shared_ptr<WindowHost> host) : m_pHost(std::move(host)) {}
  void BeforeFrame() override { m_pHost->BeforeFrame(); }
  void ShowFrame() override { m_pHost->ShowFrame(); }
  void AfterFrame() override {
    RequestStageShot();
    m_pHost->AfterFrame();
    const auto& shots = m_pHost->GetFrontEnd().GetScreenshots();
    for (; m_iChecked < shots.size(); ++m_iChecked) {
      const std::string where = shots[m_iChecked].filename().string();
      screenchecks::CheckButtonsHaveText(where, m_lProblems);
      screenchecks::CheckLabelsApart(where, m_lProblems);
      screenchecks::CheckLabelsUncovered(where, m_lProblems);
    }
  }
  void OnTraceLine(std::string_view line) override { m_pHost->OnTraceLine(line); }
  void OnRunEnd() override { m_pHost->OnRunEnd(); }

  std::vector<std::string> m_lProblems;
  std::optional<engine::render::Color> m_oCitizenColor;

 private:
  void RequestStageShot() {
    if (m_isStageShot || engine::SceneManager::GetActiveSceneName() != "PlayScene") return;
    const engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
    const PlayScene_Controller* scene = holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
    if (scene == nullptr || scene->m_pChar == nullptr || scene->m_pMissionList.Get() == nullptr ||
        scene->m_pMissionList.Get()->IsActiveSelf() || !scene->m_pChar->GetGameObject().IsActiveInHierarchy()) {
      return;
    }
    const auto* figure = scene->m_pChar->GetGameObject().GetComponentInChildren<engine::fx::FigureMark>();
    if (figure == nullptr) return;
    m_isStageShot = true;
    m_oCitizenColor = engine::render::PlaceholderColor(figure->GetName(), figure->GetSkin());
    m_pHost->GetFrontEnd().RequestScreenshot("stage-run", 30);
  }

  std::shared_ptr<WindowHost> m_pHost;
  std::size_t m_iChecked = 0;
  bool m_isStageShot = false;
};

/// Distinct colours among the pixels of the image's rows [top, bottom).
int DistinctColours(SDL_Surface& image, int top, int bottom) {
  std::set<Uint32> colours;
  for (int y = top; y < bottom; ++y) {
    const auto* row = static_cast<const Uint8*>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
    for (int x = 0; x < image.w; ++x) {
      Uint32 value = 0;
      std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * image.format->BytesPerPixel, image.format->BytesPerPixel);
      colours.insert(value);
    }
  }
  return static_cast<int>(colours.size());
}

TEST(ExpeditionScreensTest, TheMainRoadPlaysHeadlessWithScreenshotsOfTheLobbyAndTheStage) {
  const std::filesystem::path root = testsupport::MakeTempDir("expedition-screens");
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
  standin::SandboxLobby lobby(sandbox);
  standin::SandboxExplore explore(sandbox);
  sandbox.Install(standin);
  lobby.Install(standin);
  explore.Install(standin);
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
  frontEnd.m_kWindow.m_isHeadless = true;
  frontEnd.m_strScreenshotDir = root / "shots";
  auto window = std::make_shared<WindowHost>(std::make_unique<platform::window::FrontEnd>(frontEnd, trace));
  auto checking = std::make_shared<CheckingHost>(window);

  // The fill colour of each room panel the lobby shows at the end.
  std::vector<engine::render::Color> roomFills;
  AppOptions options;
  options.m_strConfigPath = config;
  options.m_isUseEnvironment = false;
  options.m_isHeadless = true;
  options.m_strScript = testsupport::ReadFile(kContent / "scripts" / "expedition.txt");
  options.m_pHost = checking;
  options.m_fnBeforeTearDown = [&roomFills] {
    LobbyScene_Controller* scene = LobbyScene_Controller::Find();
    if (scene == nullptr) return;
    for (engine::GameObject* child : scene->m_pRooms->GetChildren()) {
      const auto* mark = child->GetComponent<engine::fx::FigureMark>();
      if (mark == nullptr || child->GetComponent<LobbyScene_Room>() == nullptr) continue;
      const engine::render::Color base = engine::render::PlaceholderColor(mark->GetName(), mark->GetSkin());
      roomFills.push_back(engine::render::Color{base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, 1.0f});
    }
  };
  App app(std::move(options), trace);
  const int code = app.Run();
  standin.Stop();
  ASSERT_EQ(code, App::kExitOk) << trace.str();

  // A screenshot of each scene once it faded in, and one at the end, all of the window's size.
  std::vector<std::string> tags;
  for (const auto& shot : window->GetFrontEnd().GetScreenshots()) {
    const std::string name = shot.filename().string();
    tags.push_back(name.substr(4, name.size() - 8));
    EXPECT_NE(trace.str().find("screenshot " + shot.string()), std::string::npos) << shot;
    platform::window::SurfacePtr image(IMG_Load(shot.c_str()));
    ASSERT_TRUE(image) << shot;
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
  }
  auto has = [&tags](const std::string& tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); };
  EXPECT_TRUE(has("scene-LobbyScene")) << trace.str();
  EXPECT_TRUE(has("scene-PlayScene")) << trace.str();
  // A shot of each screen the road passes: the terms and the nickname, the map, the citizen
  // list, the stage, the rewards.
  for (const char* tag : {"popup-OkCancel-16", "panel-MapSelectPanel", "panel-CitizenListPanel", "stage-run",
                          "panel-BoxRewardInfoPanel", "panel-RewardResultBack_Clone_"}) {
    EXPECT_TRUE(has(tag)) << tag << " among " << ::testing::PrintToString(tags);
  }
  // Every button read, no labels over each other, at every shot.
  for (const std::string& problem : checking->m_lProblems) ADD_FAILURE() << problem;

  // The running stage: its lower half shows the world, not one flat box, and the citizen.
  const auto stage = std::find(tags.begin(), tags.end(), "stage-run");
  ASSERT_NE(stage, tags.end());
  ASSERT_TRUE(checking->m_oCitizenColor.has_value());
  platform::window::SurfacePtr run(IMG_Load(window->GetFrontEnd().GetScreenshots()[stage - tags.begin()].c_str()));
  ASSERT_TRUE(run);
  EXPECT_GT(DistinctColours(*run, run->h / 2, run->h), 12) << "the stage's lower half shows the world";
  EXPECT_GT(CountNear(*run, *checking->m_oCitizenColor), 40) << "the citizen's figure is seen";
  ASSERT_FALSE(tags.empty());
  EXPECT_EQ(tags.back(), "end");
  // The last one shows the lobby again, its rooms drawn as panels in their colours.
  ASSERT_FALSE(roomFills.empty());
  platform::window::SurfacePtr end(IMG_Load(window->GetFrontEnd().GetScreenshots().back().c_str()));
  ASSERT_TRUE(end);
  int roomPixels = 0;
  for (const engine::render::Color& fill : roomFills) roomPixels += CountNear(*end, fill);
  EXPECT_GT(roomPixels, 540 * 960 / 20) << "rooms cover a good part of the shelter view";
  checking.reset();
  window.reset();
}

}  // namespace
