// The stand-in sandbox under load: 50 clients at once over loopback, each a player of its
// own, play the expedition road (start, exit, sale, report, mission counts) and post bodies
// at the form cap. Reports the requests per second, the peak resident memory (the server's
// record and the sandbox's post record are bounded, so it stays flat however many big bodies
// arrive) and checks every player's state whole at the end. BM_FiftyClientsAtOnce runs the
// server in this process (its peak counts the clients too); BM_StandinProcessUnderLoad
// starts the stand-in executable on its own and reads that process's peak alone.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "platform/crypto/Aes.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"
#include "standin-server/StandinServer.h"

namespace {

constexpr int kClients = 50;
constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "fedcba9876543210";

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Rig {
  standin::StandinOptions Options() const {
    standin::StandinOptions options;
    options.aesKey = kKey;
    options.aesIv = kIv;
    return options;
  }
  standin::StandinServer server{Options()};
  standin::Sandbox sandbox;
  standin::SandboxLobby lobby{sandbox};
  standin::SandboxExplore explore{sandbox};

  Rig() {
    sandbox.Install(server);
    lobby.Install(server);
    explore.Install(server);
    server.Start();
  }
  ~Rig() { server.Stop(); }
};

/// The wire of a server on loopback: its port and the cipher it shares with its clients.
struct Wire {
  int port = 0;
  platform::Aes128Key cipher = platform::Aes128Key::FromText(kKey, kIv);
  std::string Hex(const std::string& json) const {
    return platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(json), cipher));
  }
  std::string Open(const std::string& hex) const {
    const platform::Bytes plain = platform::Aes128CbcDecrypt(platform::HexDecode(hex), cipher);
    return std::string(plain.begin(), plain.end());
  }
};

/// One client: registers, then plays `rounds` runs; false when any reply was not a success.
bool PlayClient(const Wire& rig, int index, int rounds, const std::string& bigJson, std::atomic<long>& requests,
                std::atomic<long>& retries) {
  httplib::Client client("127.0.0.1", rig.port);
  client.set_read_timeout(30, 0);
  std::string session;
  const auto post = [&](const std::string& type, const std::string& api, const std::string& json) -> std::string {
    httplib::Params form{{"p", rig.Hex(json)}};
    if (!session.empty()) form.emplace("sessId", session);
    // A connection the loaded machine drops is tried again, as the game's retry popup does
    // (a request the server took is answered with its first reply).
    for (int attempt = 0; attempt < 4; ++attempt) {
      const httplib::Result result = client.Post(("/" + type + "/" + api).c_str(), form);
      ++requests;
      if (result) return result->status == 200 ? rig.Open(result->body) : std::string();
      ++retries;
    }
    return std::string();
  };
  const std::string name = "p" + std::to_string(index);
  const std::string reply =
      post("auth", "regist", R"({"channel":[0,"dev-)" + name + R"("],"name":")" + name + R"("})");
  const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(reply);
  if (!value || !value->IsMap()) return false;
  const TolvyJson::PlainValue* ret = value->GetMap()->Find("ret");
  if (ret == nullptr || !ret->IsMap()) return false;
  const TolvyJson::PlainValue* sessId = ret->GetMap()->Find("sessId");
  const TolvyJson::PlainValue* user = ret->GetMap()->Find("user");
  if (sessId == nullptr || sessId->GetString() == nullptr || user == nullptr || !user->IsMap()) return false;
  const TolvyJson::PlainValue* srlValue = user->GetMap()->Find("srl");
  const std::string* sessText = sessId->GetString();
  const std::string* srlText = srlValue != nullptr ? srlValue->GetString() : nullptr;
  if (sessText == nullptr || srlText == nullptr) return false;
  session = *sessText;
  const std::int64_t srl = std::stoll(*srlText);
  const std::string citizen = std::to_string(srl * 10 + 2);
  bool ok = true;
  for (int round = 0; round < rounds; ++round) {
    ok &= post("play", "explore/start",
               R"({"characterSrl":)" + citizen + R"(,"mapId":100,"prepareBuffIds":[],"playType":1})")
              .rfind(R"({"ret")", 0) == 0;
    ok &= post("play", "explore/exit",
               R"({"characterSrl":)" + citizen + R"(,"hp":50,"rp":20,"exp":)" + std::to_string(round) +
                   R"(,"isWatchableAd":false,"pickupGold":10,"pickupItems":[{"itemId":101,"cnt":1}]})")
              .rfind(R"({"ret")", 0) == 0;
    ok &= post("play", "character/reportExplore", R"({"srl":)" + citizen + "}").rfind(R"({"ret")", 0) == 0;
    ok &= post("play", "item/sells", R"({"items":[[101,1]]})").rfind(R"({"ret")", 0) == 0;
    // A body at the form cap: every member but the counts is left alone.
    post("play", "mission/progress", bigJson);
  }
  return ok;
}

/// The form-cap body every client posts once a round.
std::string BigJson() {
  // The largest payload whose form still fits the 4 MiB cap (hex doubles it, the cipher
  // pads it to a block).
  const std::size_t padding = (standin::StandinOptions{}.maxFormBytes - 64) / 2 - 64;
  return R"({"cntPerId":{"10000":1},"pad":")" + std::string(padding, 'x') + R"("})";
}

/// Runs the clients against `wire` at once; false when any of them saw a failure.
bool RunClients(const Wire& wire, int rounds, std::atomic<long>& requests, std::atomic<long>& retries) {
  const std::string bigJson = BigJson();
  std::atomic<bool> ok{true};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      if (!PlayClient(wire, i, rounds, bigJson, requests, retries)) ok = false;
    });
  }
  for (std::thread& t : clients) t.join();
  return ok;
}

void BM_FiftyClientsAtOnce(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  double peak = 0.0;
  long total = 0;
  bool whole = true;
  std::string problem;
  long dropped = 0;
  for (auto _ : state) {
    Rig rig;
    Wire wire;
    wire.port = rig.server.Port();
    std::atomic<long> requests{0};
    std::atomic<long> retries{0};
    const bool ok = RunClients(wire, rounds, requests, retries);
    total += requests;
    dropped += retries;
    // Every player whole: home, paid each run once, no negative count.
    const std::vector<standin::SandboxPlayerState> players = rig.sandbox.Players();
    if (!ok) problem = "a reply was not a success";
    if (players.size() != static_cast<std::size_t>(kClients)) problem = "players missing";
    for (const standin::SandboxPlayerState& p : players) {
      const standin::SandboxCitizenState* c = p.FindCitizen(p.srl * 10 + 2);
      if (c == nullptr || c->isExplore || c->isOnStage) problem = "a citizen is not home";
      if (p.gold != 1000 + rounds * (10 + standin::SandboxExplore::SellGoldOf(101))) problem = "a wallet is off";
      if (p.inventory != std::map<int, int>(standin::kStartInventory.begin(), standin::kStartInventory.end())) {
        problem = "an inventory is off";
      }
      if (p.missions.empty() || p.missions[0].cnt != 1) problem = "a mission count is off";
    }
    whole = problem.empty();
    peak = PeakResidentMiB();
  }
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = peak;
  state.counters["big_bodies"] = static_cast<double>(kClients * rounds);
  state.counters["connections_retried"] = static_cast<double>(dropped);
  state.counters["players_whole"] = whole ? 1.0 : 0.0;
  if (!whole) state.SkipWithError(problem.c_str());
}
BENCHMARK(BM_FiftyClientsAtOnce)->Arg(2)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The stand-in executable started on its own (sandbox, players in memory) on a free port.
class StandinProcess {
 public:
  StandinProcess() {
    m_pathConfig = std::filesystem::current_path() / "standin_load_bench.ini";
    std::ofstream(m_pathConfig) << "aes_key = " << kKey << "\naes_iv = " << kIv << "\n";
    // A port of its own: the bench's process id keeps parallel runs apart.
    m_iPort = 20000 + static_cast<int>(getpid() % 20000);
    const std::string exe = SHELTER_STANDIN_EXE;
    const std::string port = std::to_string(m_iPort);
    const std::string config = m_pathConfig.string();
    std::vector<std::string> args{exe, "--sandbox", "--memory", "--port", port, "--config", config};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&m_iPid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_iPid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~StandinProcess() {
    if (m_iPid > 0) {
      kill(m_iPid, SIGTERM);
      int status = 0;
      waitpid(m_iPid, &status, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(m_pathConfig, ignored);
  }
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  /// Waits until the server answers on its port; false when it never does.
  bool WaitListening() const {
    if (m_iPid <= 0) return false;
    httplib::Client client("127.0.0.1", m_iPort);
    for (int i = 0; i < 100; ++i) {
      if (client.Get("/")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  int Port() const { return m_iPort; }
  /// A memory figure of the process's status ("VmHWM:" its peak, "VmRSS:" now), in MiB;
  /// -1 when unreadable.
  double StatusMiB(const std::string& field) const {
    std::ifstream status("/proc/" + std::to_string(m_iPid) + "/status");
    std::string key;
    while (status >> key) {
      if (key == field) {
        double kib = -1.0;
        status >> kib;
        return kib / 1024.0;
      }
      status.ignore(1 << 20, '\n');
    }
    return -1.0;
  }

 private:
  std::filesystem::path m_pathConfig;
  int m_iPort = 0;
  pid_t m_iPid = -1;
};

void BM_StandinProcessUnderLoad(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  double peak = 0.0;
  double idle = 0.0;
  double after = 0.0;
  long total = 0;
  long dropped = 0;
  bool ok = true;
  for (auto _ : state) {
    StandinProcess standin;
    if (!standin.WaitListening()) {
      state.SkipWithError("the stand-in did not start");
      return;
    }
    idle = standin.StatusMiB("VmHWM:");
    Wire wire;
    wire.port = standin.Port();
    std::atomic<long> requests{0};
    std::atomic<long> retries{0};
    ok = RunClients(wire, rounds, requests, retries);
    total += requests;
    dropped += retries;
    peak = standin.StatusMiB("VmHWM:");
    after = standin.StatusMiB("VmRSS:");
  }
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.counters["standin_peak_rss_MiB"] = peak;
  state.counters["standin_started_rss_MiB"] = idle;
  state.counters["standin_rss_after_MiB"] = after;
  state.counters["big_bodies"] = static_cast<double>(kClients * rounds);
  state.counters["connections_retried"] = static_cast<double>(dropped);
  if (!ok) state.SkipWithError("a reply was not a success");
}
BENCHMARK(BM_StandinProcessUnderLoad)->Arg(2)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
