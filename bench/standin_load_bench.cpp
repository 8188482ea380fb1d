// The stand-in sandbox under load: 50 clients at once over loopback, each a player of its
// own, play the expedition road (start, exit, sale, report, mission counts) and post bodies
// at the form cap. Reports the requests per second, the peak resident memory of the process
// (the server's record and the sandbox's post record are bounded, so it stays flat however
// many big bodies arrive) and checks every player's state whole at the end.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdint>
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
  platform::Aes128Key cipher = platform::Aes128Key::FromText(kKey, kIv);

  Rig() {
    sandbox.Install(server);
    lobby.Install(server);
    explore.Install(server);
    server.Start();
  }
  ~Rig() { server.Stop(); }

  std::string Hex(const std::string& json) const {
    return platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(json), cipher));
  }
  std::string Open(const std::string& hex) const {
    const platform::Bytes plain = platform::Aes128CbcDecrypt(platform::HexDecode(hex), cipher);
    return std::string(plain.begin(), plain.end());
  }
};

/// One client: registers, then plays `rounds` runs; false when any reply was not a success.
bool PlayClient(const Rig& rig, int index, int rounds, const std::string& bigJson, std::atomic<long>& requests,
                std::atomic<long>& retries) {
  httplib::Client client("127.0.0.1", rig.server.Port());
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

void BM_FiftyClientsAtOnce(benchmark::State& state) {
  const int rounds = static_cast<int>(state.range(0));
  // The largest payload whose form still fits the 4 MiB cap (hex doubles it, the cipher
  // pads it to a block).
  const std::size_t padding = (standin::StandinOptions{}.maxFormBytes - 64) / 2 - 64;
  const std::string bigJson = R"({"cntPerId":{"10000":1},"pad":")" + std::string(padding, 'x') + R"("})";
  double peak = 0.0;
  long total = 0;
  bool whole = true;
  std::string problem;
  long dropped = 0;
  for (auto _ : state) {
    Rig rig;
    std::atomic<long> requests{0};
    std::atomic<long> retries{0};
    std::atomic<bool> ok{true};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        if (!PlayClient(rig, i, rounds, bigJson, requests, retries)) ok = false;
      });
    }
    for (std::thread& t : clients) t.join();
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

}  // namespace
