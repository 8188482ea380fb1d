// The two executables as a player runs them: `shelter-standin --sandbox` on a free loopback
// port and `shelter --headless --script` against it, as separate processes, with the
// configuration in environment variables and a fresh data folder (or, for two runs in a
// row, one kept data folder as scripts/run.sh keeps it). Every wait is bounded;
// a process still running at its deadline is killed.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/TestPaths.h"

extern char** environ;

namespace {

const std::filesystem::path kBinaryDir = SHELTER_BINARY_DIR;
const std::filesystem::path kContent = SHELTER_CONTENT_DIR;

using testsupport::ReadFile;

/// A child process with its standard output (and error) in a file.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        const std::filesystem::path& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("SHELTER_", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&m_iPid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) m_iPid = -1;
  }
  ~Child() {
    if (m_iPid > 0 && !m_oStatus) {
      kill(m_iPid, SIGKILL);
      waitpid(m_iPid, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_iPid > 0; }
  /// The exit status once the process ended within `seconds`; killed and none otherwise.
  std::optional<int> Wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_oStatus) {
      int status = 0;
      if (waitpid(m_iPid, &status, WNOHANG) == m_iPid) {
        m_oStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(m_iPid, SIGKILL);
        waitpid(m_iPid, nullptr, 0);
        m_oStatus = -1;
        return std::nullopt;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_oStatus;
  }
  void Terminate() {
    if (m_iPid > 0 && !m_oStatus) kill(m_iPid, SIGTERM);
  }
  /// Ends the process at once, as a crash or a kill would.
  void Kill() {
    if (m_iPid > 0 && !m_oStatus) {
      kill(m_iPid, SIGKILL);
      waitpid(m_iPid, nullptr, 0);
      m_oStatus = 128 + SIGKILL;
    }
  }

 private:
  pid_t m_iPid = -1;
  std::optional<int> m_oStatus;
};

/// The base address the stand-in prints once it listens, read from its output file within
/// ten seconds; empty when it never says so.
std::string ListeningBase(const std::filesystem::path& out) {
  const std::regex listening("listening on (http://127\\.0\\.0\\.1:[0-9]+)");
  for (int i = 0; i < 1000; ++i) {
    std::smatch match;
    const std::string text = ReadFile(out);
    if (std::regex_search(text, match, listening)) return match[1];
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

TEST(ExecutablesTest, NewGuestThenReturningPlayerAgainstASandboxKilledAndStartedAgainOnItsDataFolder) {
  const std::filesystem::path client = kBinaryDir / "shelter";
  const std::filesystem::path standin = kBinaryDir / "shelter-standin";
  const std::filesystem::path archive = kBinaryDir / "content" / "csv_106.dravenholt";
  if (!std::filesystem::exists(client) || !std::filesystem::exists(standin) || !std::filesystem::exists(archive)) {
    GTEST_SKIP() << "build the shelter, shelter-standin and table_archive targets first";
  }
  const std::filesystem::path root = testsupport::MakeTempDir("e2e-executables");
  const std::filesystem::path files = root / "files";
  std::filesystem::create_directories(files / "Android" / "server2" / "AssetBundles");
  std::filesystem::copy_file(archive, files / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt");
  const std::string config = (kContent / "config" / "dev.ini").string();
  const std::string data = (root / "standin-data").string();
  const std::vector<std::string> serverArgs = {standin.string(), "--port", "0", "--sandbox", "--files", files.string(),
                                               "--config", config, "--data-dir", data};

  // Both programs list their options and end well (scripts/run.sh keeps the shelter only
  // when the stand-in lists --data-dir).
  for (const auto& [program, option] : {std::pair{client, "--screenshots DIR"}, std::pair{standin, "--data-dir DIR"}}) {
    const std::filesystem::path out = root / (program.filename().string() + ".help");
    Child help({program.string(), "--help"}, {}, out);
    ASSERT_TRUE(help.Started());
    EXPECT_EQ(help.Wait(10.0), 0) << ReadFile(out);
    EXPECT_NE(ReadFile(out).find(option), std::string::npos) << ReadFile(out);
  }

  const auto env = [&](const std::string& base) {
    return std::vector<std::string>{"SHELTER_SERVER=" + base, "SHELTER_DOWNLOAD=" + base + "/tovrask/",
                                    "SHELTER_GEO_SERVICE=" + base + "/geo",
                                    "SHELTER_DATA_DIR=" + (root / "data").string()};
  };
  const auto play = [&](const std::string& base, const std::filesystem::path& script, const char* out) {
    Child run({client.string(), "--config", config, "--headless", "--script", script.string()}, env(base), root / out);
    EXPECT_TRUE(run.Started());
    return run.Wait(120.0);
  };
  std::string first;
  {
    Child server(serverArgs, {}, root / "standin.out");
    ASSERT_TRUE(server.Started());
    const std::string base = ListeningBase(root / "standin.out");
    ASSERT_FALSE(base.empty()) << ReadFile(root / "standin.out");
    EXPECT_EQ(play(base, kContent / "scripts" / "login.txt", "first.out"), 0) << ReadFile(root / "first.out");
    first = ReadFile(root / "first.out");
    EXPECT_NE(first.find("reply regist ok\n"), std::string::npos) << first;
    EXPECT_NE(first.find("scene LobbyScene\n"), std::string::npos) << first;
    // The stand-in dies without a chance to tidy up.
    server.Kill();
  }
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "sandbox.sqlite"));

  // A new stand-in on the same folder knows the guest: the returning player signs in.
  Child server(serverArgs, {}, root / "standin2.out");
  ASSERT_TRUE(server.Started());
  const std::string base = ListeningBase(root / "standin2.out");
  ASSERT_FALSE(base.empty()) << ReadFile(root / "standin2.out");
  std::ofstream(root / "returning.txt") << testsupport::ReturningLogin();
  EXPECT_EQ(play(base, root / "returning.txt", "second.out"), 0) << ReadFile(root / "second.out");
  const std::string second = ReadFile(root / "second.out");
  EXPECT_NE(second.find("reply login ok\n"), std::string::npos) << second;
  EXPECT_EQ(second.find("popup "), std::string::npos) << second;
  // The key never reaches the output.
  EXPECT_EQ(first.find("devStandinKey016"), std::string::npos);

  server.Terminate();
  EXPECT_EQ(server.Wait(10.0), 0);
  // --memory and --data-dir exclude each other.
  Child both({standin.string(), "--sandbox", "--memory", "--data-dir", data, "--config", config}, {}, root / "both.out");
  EXPECT_EQ(both.Wait(10.0), 2);
  EXPECT_NE(ReadFile(root / "both.out").find("--data-dir DIR"), std::string::npos) << "the usage names the option";
}

/// The text of a traced label, the last time the run wrote it; empty when it never did.
std::string LastLabel(const std::string& out, const std::string& path) {
  const std::string mark = "label " + path + " \"";
  const std::size_t at = out.rfind(mark);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + mark.size();
  return out.substr(begin, out.find('"', begin) - begin);
}

TEST(ExecutablesTest, TwoRunsInARowOnOneDataFolderBringBackTheSameShelter) {
  // As scripts/run.sh plays: the client's data folder kept, a stand-in started for the run
  // on its data folder beside it and stopped after it.
  const std::filesystem::path client = kBinaryDir / "shelter";
  const std::filesystem::path standin = kBinaryDir / "shelter-standin";
  const std::filesystem::path archive = kBinaryDir / "content" / "csv_106.dravenholt";
  if (!std::filesystem::exists(client) || !std::filesystem::exists(standin) || !std::filesystem::exists(archive)) {
    GTEST_SKIP() << "build the shelter, shelter-standin and table_archive targets first";
  }
  const std::filesystem::path root = testsupport::MakeTempDir("e2e-two-runs");
  const std::filesystem::path files = root / "files";
  std::filesystem::create_directories(files / "Android" / "server2" / "AssetBundles");
  std::filesystem::copy_file(archive, files / "Android" / "server2" / "AssetBundles" / "csv_106.dravenholt");
  const std::string config = (kContent / "config" / "dev.ini").string();
  const std::filesystem::path data = root / "shelter";
  const auto run = [&](const std::string& script, const std::string& name) {
    Child server({standin.string(), "--port", "0", "--sandbox", "--files", files.string(), "--config", config,
                  "--data-dir", (data / "standin").string()},
                 {}, root / (name + ".standin"));
    EXPECT_TRUE(server.Started());
    const std::string base = ListeningBase(root / (name + ".standin"));
    EXPECT_FALSE(base.empty()) << ReadFile(root / (name + ".standin"));
    std::ofstream(root / (name + ".txt")) << script;
    Child game({client.string(), "--config", config, "--headless", "--script", (root / (name + ".txt")).string()},
               {"SHELTER_SERVER=" + base, "SHELTER_DOWNLOAD=" + base + "/tovrask/",
                "SHELTER_GEO_SERVICE=" + base + "/geo", "SHELTER_DATA_DIR=" + data.string()},
               root / (name + ".out"));
    EXPECT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(120.0), 0) << ReadFile(root / (name + ".out"));
    server.Terminate();
    EXPECT_EQ(server.Wait(10.0), 0) << ReadFile(root / (name + ".standin"));
    return ReadFile(root / (name + ".out"));
  };
  // What the shelter shows: its gold, its citizen count and, at the bottom of the shelter,
  // the next floor to open with its price.
  const std::string shelter =
      "wait 2\n"
      "label \"UI Root/BasicPanel/Goods/Gold\"\n"
      "label \"UI Root/BasicPanel/CitizenCount/Label\"\n"
      "drag 540 300 540 1800 10\n"
      "wait 1\n"
      "press 0 540 618\n"
      "release 0\n"
      "wait tappable \"UI Root/UnLockRoomPanel/RoomInfo/OpenBtn\"\n"
      "label \"UI Root/UnLockRoomPanel/RoomInfo/OpenBtn/Gold\"\n";

  // The first run: a new guest opens floor 5 for 1000 gold.
  const std::string first = run(ReadFile(kContent / "scripts" / "unlock.txt") + shelter, "first");
  EXPECT_NE(first.find("reply regist ok\n"), std::string::npos) << first;
  EXPECT_NE(first.find("reply shelterFloor/unlock ok\n"), std::string::npos) << first;
  EXPECT_TRUE(std::filesystem::exists(data / "standin" / "sandbox.sqlite"));

  // The second run, a new stand-in on the same folders: the same guest signs in without
  // any panel, to the same gold, citizens and floors (floor 6 is the next one).
  const std::string second = run(testsupport::ReturningLogin() + shelter, "second");
  EXPECT_NE(second.find("reply login ok\n"), std::string::npos) << second;
  EXPECT_EQ(second.find("request regist"), std::string::npos) << second;
  EXPECT_EQ(second.find("popup "), std::string::npos) << second;
  for (const char* label : {"UI Root/BasicPanel/Goods/Gold", "UI Root/BasicPanel/CitizenCount/Label",
                            "UI Root/UnLockRoomPanel/RoomInfo/OpenBtn/Gold"}) {
    EXPECT_FALSE(LastLabel(first, label).empty()) << label << "\n" << first;
    EXPECT_EQ(LastLabel(second, label), LastLabel(first, label)) << label << "\n" << second;
  }
  EXPECT_EQ(LastLabel(second, "UI Root/UnLockRoomPanel/RoomInfo/OpenBtn/Gold"), "2000") << second;
  EXPECT_NE(second.find("select-room 6\n"), std::string::npos) << second;
}

TEST(ExecutablesTest, AHeadlessRequestInFlightStillTimesOutAfterTenSecondsOfRealTime) {
  const std::filesystem::path client = kBinaryDir / "shelter";
  const std::filesystem::path standin = kBinaryDir / "shelter-standin";
  if (!std::filesystem::exists(client) || !std::filesystem::exists(standin)) {
    GTEST_SKIP() << "build the shelter and shelter-standin targets first";
  }
  const std::filesystem::path root = testsupport::MakeTempDir("e2e-time-out");
  const std::string config = (kContent / "config" / "dev.ini").string();
  std::ofstream(root / "replies.txt") << "getClientSync delay 30 {\"ret\":{}}\n";
  std::ofstream(root / "play.txt") << "wait shown \"UI Root/FeedbackPanel/OkCancelBack\" 60\n";
  Child server({standin.string(), "--port", "0", "--script", (root / "replies.txt").string(), "--config", config}, {},
               root / "standin.out");
  ASSERT_TRUE(server.Started());
  const std::string base = ListeningBase(root / "standin.out");
  ASSERT_FALSE(base.empty()) << ReadFile(root / "standin.out");

  // The handshake is answered only after 30 seconds. Headless frames run as fast as they
  // go, but not while the request is in flight: the 10-second time-out still takes 10
  // seconds of real time, then the delay popup opens.
  const auto start = std::chrono::steady_clock::now();
  Child run({client.string(), "--config", config, "--headless", "--script", (root / "play.txt").string(),
             "--screenshots", (root / "shots").string()},
            {"SHELTER_SERVER=" + base, "SHELTER_DOWNLOAD=" + base + "/tovrask/",
             "SHELTER_GEO_SERVICE=" + base + "/geo", "SHELTER_DATA_DIR=" + (root / "data").string()},
            root / "client.out");
  ASSERT_TRUE(run.Started());
  EXPECT_EQ(run.Wait(120.0), 0) << ReadFile(root / "client.out");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string out = ReadFile(root / "client.out");
  EXPECT_NE(out.find("request getClientSync\n"), std::string::npos) << out;
  EXPECT_NE(out.find("popup OkCancel 31 "), std::string::npos) << out;
  EXPECT_EQ(out.find("reply getClientSync"), std::string::npos) << out;
  EXPECT_GE(seconds, 9.9) << out;

  server.Terminate();
  EXPECT_EQ(server.Wait(10.0), 0);
}

TEST(ExecutablesTest, AMovedBuildReadsItsContentBesideItOrFromTheContentDirSetting) {
  const std::filesystem::path built = kBinaryDir / "shelter";
  if (!std::filesystem::exists(built)) GTEST_SKIP() << "build the shelter target first";
  // The client and a copy of its content in a folder of their own, as an installed game.
  const std::filesystem::path root = testsupport::MakeTempDir("e2e-moved");
  const std::filesystem::path client = root / "game" / "shelter";
  std::filesystem::create_directories(root / "game" / "content");
  std::filesystem::copy_file(built, client);
  std::filesystem::copy_file(kBinaryDir / "shelter-window.so", root / "game" / "shelter-window.so");
  for (const char* part : {"config", "lang", "mappieces", "skeletons", "sounds"}) {
    std::filesystem::copy(kContent / part, root / "game" / "content" / part, std::filesystem::copy_options::recursive);
  }
  const auto run = [&](const std::filesystem::path& content, std::vector<std::string> env) {
    env.push_back("SHELTER_DATA_DIR=" + (root / "data").string());
    Child game({client.string(), "--config", (content / "config" / "dev.ini").string(), "--headless", "--seconds",
                "1", "--screenshots", (root / "shots").string()},
               env, root / "out");
    EXPECT_TRUE(game.Started());
    EXPECT_EQ(game.Wait(60.0), 0);
    return ReadFile(root / "out");
  };
  std::string out = run(root / "game" / "content", {});
  EXPECT_NE(out.find("scene LoginScene\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("error "), std::string::npos) << out;

  const std::filesystem::path elsewhere = root / "elsewhere";
  std::filesystem::rename(root / "game" / "content", elsewhere);
  out = run(elsewhere, {"SHELTER_CONTENT_DIR=" + elsewhere.string()});
  EXPECT_NE(out.find("scene LoginScene\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("error "), std::string::npos) << out;

  // Without the built-in texts in the folder set, the run says where it looked.
  std::filesystem::remove_all(elsewhere / "lang");
  out = run(elsewhere, {"SHELTER_CONTENT_DIR=" + elsewhere.string()});
  EXPECT_NE(out.find("not found at " + (elsewhere / "lang").string()), std::string::npos) << out;

  // The window module goes with the client: without it a headless run still plays, and a run
  // that needs it (screenshots here) ends at once saying what is missing.
  std::filesystem::copy(kContent / "lang", elsewhere / "lang", std::filesystem::copy_options::recursive);
  std::filesystem::remove(root / "game" / "shelter-window.so");
  const std::vector<std::string> env = {"SHELTER_DATA_DIR=" + (root / "data").string(),
                                        "SHELTER_CONTENT_DIR=" + elsewhere.string()};
  const std::string config = (elsewhere / "config" / "dev.ini").string();
  Child headless({client.string(), "--config", config, "--headless", "--seconds", "1"}, env, root / "out-headless");
  EXPECT_EQ(headless.Wait(60.0), 0);
  EXPECT_NE(ReadFile(root / "out-headless").find("scene LoginScene\n"), std::string::npos);
  Child shots({client.string(), "--config", config, "--headless", "--seconds", "1", "--screenshots",
               (root / "shots").string()},
              env, root / "out-shots");
  EXPECT_EQ(shots.Wait(60.0), 2);
  out = ReadFile(root / "out-shots");
  EXPECT_NE(out.find("cannot load the window module " + (root / "game" / "shelter-window.so").string()),
            std::string::npos)
      << out;
}

TEST(ExecutablesTest, BadArgumentsExitWithUsage) {
  const std::filesystem::path client = kBinaryDir / "shelter";
  if (!std::filesystem::exists(client)) GTEST_SKIP() << "build the shelter target first";
  const std::filesystem::path root = testsupport::MakeTempDir("e2e-usage");
  for (const std::vector<std::string>& args : {std::vector<std::string>{client.string(), "--bogus"},
                                               {client.string(), "--script", (root / "missing.txt").string()},
                                               {client.string(), "--seconds", "-1"}}) {
    Child run(args, {}, root / "out");
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(30.0), 2) << args.back();
    EXPECT_NE(ReadFile(root / "out").find("usage: shelter"), std::string::npos);
  }
}

}  // namespace
