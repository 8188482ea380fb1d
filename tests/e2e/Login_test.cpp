// The login from end to end: the real client application (configuration, server client,
// route table, table download, login scene, headless script and trace) against the
// stand-in server in sandbox mode over loopback, on a fresh data folder, driven by the
// sample scripts in content/scripts.
//
// Sections: the fixture (stand-in, archives, configuration, one client run), the roads.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/GlobalManager.h"
#include "frame/ErrorExceptionManager.h"
#include "frame/LanguageManager.h"
#include "game/App.h"
#include "json/Json.h"
#include "net/PlayerManager.h"
#include "platform/Config.h"
#include "platform/Settings.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/Sandbox.h"
#include "standin-server/StandinServer.h"
#include "support/TraceLines.h"
#include "support/TestPaths.h"

namespace {

const std::filesystem::path kContent = SHELTER_CONTENT_DIR;

using testsupport::ReadFile;

/// What one run of the client left behind.
struct RunResult {
  int code = -1;
  std::string trace;
  /// Read just before the client tore down.
  std::string nickName;
  std::string loginType;
  std::string guestId;
  bool hasDownloadedText = false;
  bool isCrashPopup = false;
  std::size_t globalCount = 0;

  bool Has(const std::string& line) const { return trace.find(line) != std::string::npos; }
};

class LoginRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pathRoot = testsupport::MakeTempDir("e2e-login");
    const std::filesystem::path configDir = m_pathRoot / "config";
    std::filesystem::create_directories(configDir);

    platform::Config dev;
    dev.LoadFile(kContent / "config" / "dev.ini");
    standin::StandinOptions options;
    options.aesKey = dev.GetRequired("aes_key");
    options.aesIv = dev.GetRequired("aes_iv");
    options.filesDir = m_pathRoot / "files";
    WriteArchive(106, "");
    m_pServer = std::make_unique<standin::StandinServer>(options);
    m_kSandbox.Install(*m_pServer);
    m_pServer->Start();

    m_pathConfig = configDir / "client.ini";
    std::ofstream(m_pathConfig) << "server = " << m_pServer->BaseUrl() << "\n"
                                << "download = " << m_pServer->DownloadUrl() << "\n"
                                << "geo_service = " << m_pServer->GeoServiceUrl() << "\n"
                                << "aes_key = " << options.aesKey << "\n"
                                << "aes_iv = " << options.aesIv << "\n"
                                << "data_dir = " << (m_pathRoot / "data").string() << "\n";
  }

  void TearDown() override { m_pServer->Stop(); }

  /// The sample tables packed as the archive of `version`, with `globalExtra` appended to
  /// the "global" table.
  void WriteArchive(int version, const std::string& globalExtra) const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "tables")) {
      std::string text = ReadFile(entry.path());
      if (entry.path().stem() == "global") {
        text += globalExtra;
      }
      entries.emplace_back(entry.path().filename().string(), std::move(text));
    }
    const std::filesystem::path file = m_pathRoot / "files" / "Android" / "server2" / "AssetBundles" /
                                       ("csv_" + std::to_string(version) + ".dravenholt");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << testsupport::BuildZip(entries);
  }

  /// Runs the client headless with `script` to its end (in `dataDir` when given).
  RunResult Run(const std::string& script, const std::filesystem::path& dataDir = {}) const {
    RunResult result;
    AppOptions options;
    if (!dataDir.empty()) options.m_lOverrides.emplace_back("data_dir", dataDir.string());
    options.m_strConfigPath = m_pathConfig;
    options.m_isUseEnvironment = false;
    options.m_isHeadless = true;
    options.m_strScript = script;
    options.m_fnBeforeTearDown = [&result] {
      const platform::Settings& settings = platform::Settings::Get();
      result.nickName = PlayerManager::GetInst().m_strNickName.value_or("");
      result.loginType = settings.GetString("LoginType");
      result.guestId = settings.GetString("GuestLoginID");
      result.hasDownloadedText = LanguageManager::GetInst().HasText("MAP_100");
      result.isCrashPopup = ErrorExceptionManager::HasInstance() && ErrorExceptionManager::Instance().m_isError;
      result.globalCount = GlobalManager::GetInst().m_dGlobalMap.size();
    };
    std::ostringstream trace;
    App app(std::move(options), trace);
    result.code = app.Run();
    result.trace = testsupport::WithoutSdkLines(trace.str());
    return result;
  }

  std::size_t ArchiveDownloads() const {
    std::size_t count = 0;
    for (const auto& request : m_pServer->Requests()) {
      count += request.method == "GET" && request.api.find("AssetBundles") != std::string::npos ? 1 : 0;
    }
    return count;
  }

  static std::string SampleScript(const char* name) { return ReadFile(kContent / "scripts" / name); }

  /// Waits for the one-button popup and writes its text to the trace.
  static constexpr const char* kWaitForOkPopup =
      "wait shown \"UI Root/FeedbackPanel/OkBack\" 60\n"
      "label \"UI Root/FeedbackPanel/OkBack/Label\"\n";
  /// The same, then the player answers it with a tap on OK.
  static constexpr const char* kAnswerOkPopup =
      "wait shown \"UI Root/FeedbackPanel/OkBack\" 60\n"
      "label \"UI Root/FeedbackPanel/OkBack/Label\"\n"
      "tap \"UI Root/FeedbackPanel/OkBack/OkBtn\"\n";

  std::filesystem::path m_pathRoot;
  std::filesystem::path m_pathConfig;
  standin::Sandbox m_kSandbox;
  std::unique_ptr<standin::StandinServer> m_pServer;
};

TEST_F(LoginRoadTest, NewGuestRegistersAndReachesTheLobbyThenSignsInAgainFromTheCache) {
  const RunResult first = Run(SampleScript("login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  for (const char* line : {"scene LoginScene\nrequest getClientSync\nreply getClientSync ok\nrequest downAssetBundle\n"
                           "tables csv_106.dravenholt download\nreply downAssetBundle ok\n",
                           "popup OkCancel 16 ", "request login\nreply login fail 1\nrequest regist\nreply regist ok\n",
                           "scene LobbyScene\n", "script-done"}) {
    EXPECT_TRUE(first.Has(line)) << line << "\n---\n" << first.trace;
  }
  EXPECT_FALSE(first.Has("error ")) << first.trace;
  EXPECT_EQ(first.nickName, "Rin");
  EXPECT_EQ(first.loginType, "GUEST");
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  EXPECT_EQ(first.guestId, m_kSandbox.Players()[0].channelId);
  EXPECT_EQ(ArchiveDownloads(), 1u);

  // Same data folder: the stored guest signs in without any panel; the archive comes from
  // the cache.
  const RunResult second = Run(testsupport::ReturningLogin());
  ASSERT_EQ(second.code, App::kExitOk) << second.trace;
  EXPECT_TRUE(second.Has("tables csv_106.dravenholt cache\nreply downAssetBundle ok\nrequest login\nreply login ok\n"))
      << second.trace;
  EXPECT_TRUE(second.Has("scene LobbyScene\n")) << second.trace;
  EXPECT_FALSE(second.Has("popup ")) << second.trace;
  EXPECT_FALSE(second.Has("request regist")) << second.trace;
  EXPECT_EQ(second.nickName, "Rin");
  EXPECT_EQ(ArchiveDownloads(), 1u);
  EXPECT_EQ(m_kSandbox.Players().size(), 1u);
}

TEST_F(LoginRoadTest, TheReturningScriptMakesItsGuestThenRestartsIntoASignInWithoutAnyPanel) {
  // returning.txt on a fresh data folder: a new guest, then the game's restart.
  const RunResult run = Run(SampleScript("returning.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  const std::size_t restart = run.trace.find("scene LobbyScene\nscene LoginScene\n");
  ASSERT_NE(restart, std::string::npos) << run.trace;
  const std::string after = run.trace.substr(restart);
  EXPECT_NE(after.find("request login\nreply login ok\n"), std::string::npos) << after;
  EXPECT_EQ(after.find("popup "), std::string::npos) << after;
  EXPECT_EQ(after.find("request regist"), std::string::npos) << after;
  EXPECT_NE(after.find("scene LobbyScene\n"), std::string::npos) << after;
  EXPECT_TRUE(run.Has("script-done")) << run.trace;
  EXPECT_EQ(m_kSandbox.Players().size(), 1u);
  EXPECT_EQ(run.nickName, "Rin");
}

TEST_F(LoginRoadTest, ArchiveWithABadCellStopsAtTheCrashPopupWithTheEarlierTablesLoaded) {
  // A repeated constant: the "global" table (the fifth) fails at that row.
  WriteArchive(107, "MAX_HAPPINESS;1\r\n");
  m_kSandbox.SetVersions({51, 51, 107, 107});
  const RunResult run = Run(kAnswerOkPopup);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("tables csv_107.dravenholt download\nerror ")) << run.trace;
  EXPECT_TRUE(run.Has("popup Ok GameExit ")) << run.trace;
  EXPECT_FALSE(run.Has("reply downAssetBundle ok")) << run.trace;
  EXPECT_FALSE(run.Has("request login")) << run.trace;
  EXPECT_TRUE(run.isCrashPopup);
  // The tap reached OK above the error overlay, and OK quits.
  EXPECT_TRUE(run.Has("quit")) << run.trace;
  // The language tables before "global" are loaded; "global" holds the rows before the bad one.
  EXPECT_TRUE(run.hasDownloadedText);
  EXPECT_GT(run.globalCount, 0u);
}

TEST_F(LoginRoadTest, EachDataFolderSendsItsOwnDeviceAndOfferWallIds) {
  // Two fresh data folders, then the first one again; "login" carries the ids.
  std::string second = SampleScript("login.txt");
  second.replace(second.find("Rin"), 3, "Mio");  // nicknames are unique on the server
  for (const auto& [folder, script] : {std::pair{"a", SampleScript("login.txt")}, std::pair{"b", second},
                                        std::pair{"a", testsupport::ReturningLogin()}}) {
    SCOPED_TRACE(folder);
    const RunResult run = Run(script, m_pathRoot / "devices" / folder);
    ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  }
  std::vector<std::pair<std::string, std::string>> ids;
  for (const standin::ReceivedRequest& request : m_pServer->ApiRequests()) {
    if (request.api != "login") continue;
    const auto object = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(request.json));
    ASSERT_NE(object, nullptr);
    ids.emplace_back(TolvyJson::ReadString(*object, "deviceId"), TolvyJson::ReadString(*object, "noahId"));
  }
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0].first.size(), 32u);
  EXPECT_NE(ids[0].first, ids[1].first) << "two fresh folders";
  EXPECT_EQ(ids[0], ids[2]) << "the first folder again";
  for (const auto& [device, noah] : ids) {
    EXPECT_NE(device, noah);
    EXPECT_FALSE(noah.empty());
  }
}

TEST_F(LoginRoadTest, ServerDemandingANewerClientStopsAtTheUpdatePopup) {
  m_kSandbox.SetVersions({52, 51, 106, 106});
  const RunResult run = Run(std::string(kWaitForOkPopup) + "wait 2\n");
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("reply getClientSync ok\npopup Ok Update ")) << run.trace;
  EXPECT_FALSE(run.Has("request downAssetBundle")) << run.trace;
  EXPECT_FALSE(run.Has("request login")) << run.trace;
  EXPECT_EQ(ArchiveDownloads(), 0u);
}

TEST_F(LoginRoadTest, DownloadThatIsNoArchiveStopsAtTheCrashPopup) {
  // Version 108 has no file: the download route answers 404, so no archive can be taken.
  m_kSandbox.SetVersions({51, 51, 108, 108});
  const RunResult run = Run(kAnswerOkPopup);
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("request downAssetBundle\nerror ")) << run.trace;
  EXPECT_TRUE(run.Has("popup Ok GameExit ")) << run.trace;
  EXPECT_FALSE(run.Has("tables ")) << run.trace;
  EXPECT_FALSE(run.Has("request login")) << run.trace;
  EXPECT_TRUE(run.isCrashPopup);
  // The tap reached OK above the error overlay, and OK quits.
  EXPECT_TRUE(run.Has("quit")) << run.trace;
}

TEST_F(LoginRoadTest, AnUnwritableDataFolderStopsTheRegistrationAndMarksTheRun) {
  // A folder stands where the settings file should be: no write can take.
  std::filesystem::create_directories(m_pathRoot / "data" / platform::Settings::kFileName);
  const std::string script =
      "wait shown \"UI Root/LoginPanel/Main/ProvisionBack\" 60\n"
      "tap \"UI Root/LoginPanel/Main/ProvisionBack/Provision1\"\n"
      "tap \"UI Root/LoginPanel/Main/ProvisionBack/Provision2\"\n"
      "tap \"UI Root/LoginPanel/Main/ProvisionBack/OkBtn\"\n"
      "wait tappable \"UI Root/LoginPanel/SelectLoginTypePanel/GuestBtn\"\n"
      "tap \"UI Root/LoginPanel/SelectLoginTypePanel/GuestBtn\"\n"
      "wait tappable \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
      "tap \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
      "wait shown \"UI Root/LoginPanel/RegistPanel\"\n"
      "type \"UI Root/LoginPanel/RegistPanel/NickNameInput\" \"Rin\"\n"
      "tap \"UI Root/LoginPanel/RegistPanel/OkBtn\"\n" +
      std::string(kWaitForOkPopup) + "wait 1\n";
  const RunResult run = Run(script);
  EXPECT_EQ(run.code, App::kExitStorageFailed) << run.trace;
  EXPECT_TRUE(run.Has("error \"stored settings cannot be written: ")) << run.trace;
  EXPECT_FALSE(run.Has("popup Ok GameExit")) << run.trace;
  EXPECT_TRUE(run.Has("request login\nreply login fail 1\n")) << run.trace;
  EXPECT_FALSE(run.Has("request regist")) << run.trace;
  EXPECT_TRUE(m_kSandbox.Players().empty());
}

/// A host that notes, frame by frame, when it was asked to draw and to show.
class PaceRecordingHost final : public IAppHost {
 public:
  void BeforeFrame() override { m_lCalls.push_back('b'); }
  void AfterFrame() override { m_lCalls.push_back('d'); }
  void ShowFrame() override {
    m_lCalls.push_back('s');
    m_lShown.push_back(std::chrono::steady_clock::now());
  }
  std::string m_lCalls;
  std::vector<std::chrono::steady_clock::time_point> m_lShown;
};

TEST_F(LoginRoadTest, AtRealTimeEachDrawnFrameIsShownAtItsTurnOneFrameTimeApart) {
  for (const bool isHeadless : {false, true}) {
    auto host = std::make_shared<PaceRecordingHost>();
    AppOptions options;
    options.m_strConfigPath = m_pathConfig;
    options.m_isUseEnvironment = false;
    options.m_isHeadless = isHeadless;
    options.m_fMaxSeconds = 0.26;  // 15 frames
    options.m_pHost = host;
    std::ostringstream trace;
    const auto start = std::chrono::steady_clock::now();
    App app(std::move(options), trace);
    ASSERT_EQ(app.Run(), App::kExitOk) << app.GetError();
    std::string expected;
    for (int i = 0; i < 15; ++i) expected += "bds";
    EXPECT_EQ(host->m_lCalls, expected) << (isHeadless ? "headless" : "real time");
    if (isHeadless) continue;
    // Frame k is shown no sooner than k + 1 frame times after the run's first frame began:
    // the wait comes after the drawing, not before the next frame.
    const auto frame = std::chrono::duration<double>(1.0 / 60.0);
    for (std::size_t k = 0; k < host->m_lShown.size(); ++k) {
      EXPECT_GE(std::chrono::duration<double>(host->m_lShown[k] - start).count(),
                frame.count() * static_cast<double>(k + 1) - 1e-4)
          << "frame " << k;
    }
  }
}

TEST_F(LoginRoadTest, ScriptThatCannotGoOnFailsWithItsLine) {
  const RunResult run = Run("wait 1\ntap \"UI Root/LoginPanel/RegistPanel/OkBtn\"\n");
  EXPECT_EQ(run.code, App::kExitScriptFailed);
  EXPECT_TRUE(run.Has("script-failed \"line 2: tap ")) << run.trace;
}

}  // namespace
