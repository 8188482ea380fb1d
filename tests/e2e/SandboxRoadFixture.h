#pragma once
// The end-to-end set-up: the stand-in server over loopback with the whole sandbox (login,
// lobby, expedition and account answers), the sample tables packed into the archive it
// serves, and a client configuration pointing at it in a fresh folder. Run() plays a script
// headless in the real client and hands back its exit code and trace.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/App.h"
#include "platform/Config.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxAnswers.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"
#include "support/TraceLines.h"

namespace e2etest {

inline const std::filesystem::path kContent = SHELTER_CONTENT_DIR;

struct ScriptRun {
  int code = -1;
  /// The game's lines of the trace: the SDK call lines ("sdk ...") left out.
  std::string trace;
  /// The whole trace, the SDK call lines among the others.
  std::string full;
  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
  bool FullHas(const std::string& lines) const { return full.find(lines) != std::string::npos; }
};

class SandboxRoadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pathRoot = testsupport::MakeTempDir("e2e-road");
    platform::Config dev;
    dev.LoadFile(kContent / "config" / "dev.ini");
    standin::StandinOptions options;
    options.aesKey = dev.GetRequired("aes_key");
    options.aesIv = dev.GetRequired("aes_iv");
    options.filesDir = m_pathRoot / "files";
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "tables")) {
      entries.emplace_back(entry.path().filename().string(), testsupport::ReadFile(entry.path()));
    }
    const std::filesystem::path archive =
        m_pathRoot / "files" / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt";
    std::filesystem::create_directories(archive.parent_path());
    std::ofstream(archive, std::ios::binary) << testsupport::BuildZip(entries);
    m_pServer = std::make_unique<standin::StandinServer>(options);
    m_kAnswers.Install(*m_pServer);
    m_pServer->Start();
    std::filesystem::create_directories(m_pathRoot / "config");
    m_pathConfig = m_pathRoot / "config" / "client.ini";
    m_strConfig = "server = " + m_pServer->BaseUrl() + "\n" + "download = " + m_pServer->DownloadUrl() + "\n" +
                  "geo_service = " + m_pServer->GeoServiceUrl() + "\n" + "aes_key = " + options.aesKey + "\n" +
                  "aes_iv = " + options.aesIv + "\n" + "data_dir = " + (m_pathRoot / "data").string() + "\n";
    WriteConfig();
  }

  void TearDown() override {
    m_pServer->Stop();
    // Every end-to-end run: no request was posted twice.
    for (const standin::SandboxPost& post : m_kSandbox.DoubleSends()) {
      ADD_FAILURE() << "double send of " << post.api << " " << post.json;
    }
  }

  /// Adds "key = value" lines to the client configuration of the next runs.
  void AddConfig(const std::string& lines) {
    m_strConfig += lines;
    WriteConfig();
  }

  /// Plays `script` headless; `beforeTearDown` runs while the last scene still stands.
  /// `host` (optional) sees every frame, as a window front end would.
  ScriptRun Run(const std::string& script, std::function<void()> beforeTearDown = {},
                std::shared_ptr<IAppHost> host = nullptr) const {
    ScriptRun result;
    AppOptions options;
    options.m_pHost = std::move(host);
    options.m_strConfigPath = m_pathConfig;
    options.m_isUseEnvironment = false;
    options.m_isHeadless = true;
    options.m_strScript = script;
    options.m_fnBeforeTearDown = std::move(beforeTearDown);
    std::ostringstream trace;
    App app(std::move(options), trace);
    result.code = app.Run();
    result.full = trace.str();
    result.trace = testsupport::WithoutSdkLines(result.full);
    return result;
  }

  /// Registers a new guest with the login script and hands back its user serial; 0, with a
  /// failure recorded, when the run failed or the sandbox does not hold that one player.
  std::int64_t RegisterGuest() const {
    const ScriptRun first = Run(testsupport::ReadFile(kContent / "scripts" / "login.txt"));
    EXPECT_EQ(first.code, App::kExitOk) << first.trace;
    EXPECT_EQ(m_kSandbox.Players().size(), 1u);
    return first.code == App::kExitOk && m_kSandbox.Players().size() == 1u ? m_kSandbox.Players()[0].srl : 0;
  }

  /// The sandbox's stored state of a player (nullopt for none).
  std::optional<standin::SandboxPlayerState> State(std::int64_t playerSrl) const {
    return m_kSandbox.Store().Find(playerSrl);
  }
  /// The ids of a player's open floors as the sandbox holds them.
  std::vector<int> FloorIds(std::int64_t playerSrl) const {
    std::vector<int> ids;
    if (const auto state = State(playerSrl)) {
      for (const standin::SandboxFloorState& floor : state->floors) ids.push_back(floor.id);
    }
    return ids;
  }
  /// Sets the count of a player's active mission; false when it has none of that id.
  bool SetMissionCount(std::int64_t playerSrl, int missionId, int cnt) {
    bool found = false;
    m_kSandbox.Store().Edit(playerSrl, [&](standin::SandboxPlayerState& p) {
      for (standin::SandboxMissionState& m : p.missions) {
        if (m.id == missionId) {
          m.cnt = cnt;
          found = true;
        }
      }
    });
    return found;
  }

  /// The user serial of the sandbox's one player; 0 while it holds none or several.
  std::int64_t OnlyPlayer() const { return m_kSandbox.Players().size() == 1u ? m_kSandbox.Players()[0].srl : 0; }

  std::filesystem::path m_pathRoot;
  std::filesystem::path m_pathConfig;
  std::string m_strConfig;
  standin::Sandbox m_kSandbox;
  standin::SandboxAnswers m_kAnswers{m_kSandbox};
  standin::SandboxMarket& m_kMarket = m_kAnswers.market;
  standin::SandboxTutorial& m_kTutorial = m_kAnswers.tutorial;
  std::unique_ptr<standin::StandinServer> m_pServer;

 private:
  void WriteConfig() const { std::ofstream(m_pathConfig) << m_strConfig; }
};

}  // namespace e2etest
