// Fuzzes the stand-in sandbox's request handlers: each input is one decrypted request (the
// api path on the first line, the JSON payload after it) of one player, answered by the
// handlers the stand-in registers; the player's stored state is then checked for its
// invariants (a wallet within 0 and the 32-bit range, no citizen both waiting outside and
// out on an expedition, none on the stage that is not out, no two citizens in one slot, no
// negative count, unique serials, an automatic expedition only for a citizen who is there
// and free, a bounded mailbox). The state lives
// on from input to input, one second apart, so sequences of requests are reached.
// The account answers are left out: their slow password hash would make every run crawl.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxAnswers.h"
#include "standin-server/StandinServer.h"

namespace {

struct World {
  standin::StandinServer server{[] {
    standin::StandinOptions options;
    options.aesKey = "0123456789abcdef";
    options.aesIv = "fedcba9876543210";
    return options;
  }()};
  standin::Sandbox sandbox;
  standin::SandboxAnswers answers{sandbox};
  platform::ManualClock* clock = nullptr;
  std::int64_t player = 0;

  World() {
    clock = &platform::InstallManualClock(1'800'000'000'000);
    answers.Install(server, false);
    player = sandbox.AddPlayer(0, "guest", "Rin").srl;
    sandbox.Store().Edit(player, [](standin::SandboxPlayerState& p) { p.sessId = "s1"; });
  }
};

bool InRange(std::int64_t value) { return value >= 0 && value <= std::numeric_limits<std::int32_t>::max(); }

void Check(const standin::SandboxPlayerState& p) {
  if (!InRange(p.gold) || !InRange(p.ruby) || !InRange(p.payRuby) || !InRange(p.fuel)) std::abort();
  std::set<std::int64_t> serials;
  std::set<std::pair<int, int>> slots;
  for (const standin::SandboxCitizenState& c : p.citizens) {
    if (!serials.insert(c.srl).second) std::abort();
    if (c.isExplore && (!c.isInside || c.ownerSrl != 0 || c.grade != 2)) std::abort();
    if (c.isOnStage && !c.isExplore) std::abort();
    if (c.floorId != 0 && !slots.insert({c.floorId, c.slot}).second) std::abort();
    if (c.hp < 0 || c.rp < 0 || c.exp < 0) std::abort();
    for (const auto& [id, count] : c.items) {
      if (count < 0) std::abort();
    }
  }
  for (const auto& [id, count] : p.inventory) {
    if (count < 0) std::abort();
  }
  for (const auto& [id, count] : p.prepareBuffs) {
    if (count < 0) std::abort();
  }
  // An automatic expedition holds a citizen of the shelter, out of every room and off the
  // stage; no citizen and no theme has two.
  std::set<std::int64_t> travellers;
  std::set<int> themes;
  for (const standin::SandboxAutoExploreState& a : p.autoExplores) {
    const standin::SandboxCitizenState* c = p.FindCitizen(a.characterSrl);
    if (c == nullptr || c->isExplore || c->floorId != 0) std::abort();
    if (!travellers.insert(a.characterSrl).second || !themes.insert(a.themaId).second) std::abort();
  }
  if (p.banishPoint < 0 || p.levelUpFailCnt < 0) std::abort();
  // A room rises through its three levels only; the guide steps only move on.
  for (const standin::SandboxFloorState& f : p.floors) {
    if (f.level < 1 || f.level > 3) std::abort();
  }
  if (p.guideStep < 1) std::abort();
  if (p.posts.size() > standin::SandboxPlayerState::kMaxPosts) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  standin::ReceivedRequest request;
  request.method = "POST";
  request.type = "play";
  request.api = input.substr(0, newline);
  request.json = newline == std::string::npos ? std::string() : input.substr(newline + 1);
  request.decrypted = true;
  request.sessId = "s1";
  world.clock->Advance(1000);
  if (const standin::ApiHandler handler = world.server.GetApiHandler(request.api)) {
    handler(request);
  }
  const std::optional<standin::SandboxPlayerState> state = world.sandbox.Store().Find(world.player);
  if (!state) std::abort();
  Check(*state);
  return 0;
}
