// The sandbox's automatic expeditions on its own clock: the start, the checks that bring
// an expedition up to the clock, and the steps of its way home.
//
// Sections: the sample themes, the expedition record, the answers.

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "json/PlainValue.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

// ---- the sample themes ---------------------------------------------------------------------

/// "map_themas" as automatic expeditions read it, and the theme's boss maps ("maps" rows
/// with a boss rate), all of which must be cleared.
struct Thema {
  // Key the client sends as "themaId"; FindThema looks the row up by it.
  int id;
  // Job ids that may go; a citizen whose jobId is not in the list is refused at the start.
  std::vector<int> jobs;
  // Seconds between two events. Advance ignores a theme whose delay is zero or less.
  int eventDelay;
  // Taken from RP, then HP, at each event. It also divides the start price, so it must not be
  // zero.
  int damage;
  // Fuel and gold below are prices per expected event, not per expedition.
  int fuel;
  int gold;
  // An empty list leaves the theme open from the beginning, since nothing has to be cleared.
  std::vector<int> bossMaps;
};
const std::vector<Thema>& Themas() {
  static const std::vector<Thema> kThemas{{1, {1, 3}, 300, 10, 5, 300, {100, 2}}, {2, {2, 4, 5}, 600, 100, 5, 300, {}}};
  return kThemas;
}
// The id stays 64 bits wide, so a huge number from a request can't be narrowed into a valid theme.
// The pointer leads into a static table and stays valid for good.
const Thema* FindThema(std::int64_t id) {
  for (const Thema& t : Themas()) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

/// The way home takes this long; the fast return costs 2 rubies a started stretch of it
/// ("AUTO_FASE_RETURN_RUBY", "AUTO_FASE_RETURN_SECOND").
constexpr std::int64_t kReturnSeconds = 600;
// Any remainder counts as a whole stretch: with 599 seconds left the price is 2 * (599 / 600 + 1)
// = 2.
constexpr std::int64_t kFastReturnRuby = 2;
constexpr int kFoundItem = 101;
constexpr int kGiveupHp = 1;
constexpr int kFailRefused = 1;
// Also the answer when the rubies for a fast return are lacking.
constexpr int kFailLackFuel = 2;
constexpr int kFailLackGold = 3;

// Stored as a plain number in the player's state and sent to the client as "characterState", so
// the values must not be renumbered.
enum State { kExploring = 1, kReturning = 2, kDead = 3, kStopped = 4 };

// ---- the expedition record -------------------------------------------------------------------

PlainMap Block(const SandboxAutoExploreState& a) {
  // Shared by the start, check and step answers and by AutoExploreList, so the client reads the
  // same shape everywhere.
  PlainMap m;
  m.Add("themaId", a.themaId);
  m.Add("characterSrl", a.characterSrl);
  m.Add("characterState", a.state);
  m.Add("autoExploreStartTs", a.startTs);
  m.Add("autoExploreRefreshTs", a.refreshTs);
  m.Add("autoExploreReturnCompleteTs", a.returnCompleteTs);
  m.Add("autoExploreTotalTs", a.totalTs);
  return m;
}

PlainMap CharacterPart(const SandboxCitizenState& c) {
  return PlainMap({{"hp", c.hp}, {"rp", c.rp}, {"exp", c.exp}});
}

// Both the citizen and the theme must match. The pointer leads into player.autoExplores, so adding
// or erasing an expedition invalidates it.
SandboxAutoExploreState* FindExpedition(SandboxPlayerState& player, std::int64_t srl, std::int64_t themaId) {
  for (SandboxAutoExploreState& a : player.autoExplores) {
    if (a.characterSrl == srl && a.themaId == themaId) return &a;
  }
  return nullptr;
}

// Counts pieces, not kinds: three of one item and one of another fill four places.
int BagCount(const SandboxCitizenState& c) {
  int sum = 0;
  for (const auto& [id, count] : c.items) sum += count;
  return sum;
}

/// The expedition ends: the citizen waits at the door with what it carries.
void ComeHome(SandboxPlayerState& player, const SandboxAutoExploreState& a) {
  // The serial is copied first because `a` is usually an element of the very list being erased
  // from, and erasing shifts other entries into its place. Callers must not touch `a` afterwards.
  const std::int64_t srl = a.characterSrl;
  std::erase_if(player.autoExplores, [&](const SandboxAutoExploreState& e) { return e.characterSrl == srl; });
}

}  // namespace

// Replays the events due since refreshTs. With a delay of 300, refreshTs 1000 and now 1700, events
// run at 1300 and 1600; refreshTs ends at 1600 and the other 100 seconds count towards the next
// call.
void SandboxCare::Advance(SandboxPlayerState& player, SandboxAutoExploreState& a, std::int64_t now,
                          std::vector<std::pair<int, int>>* found) {
  const Thema* thema = FindThema(a.themaId);
  SandboxCitizenState* c = player.FindCitizen(a.characterSrl);
  if (a.state != kExploring || thema == nullptr || c == nullptr || thema->eventDelay <= 0) return;
  // Each event costs RP first, then HP, and finds an item while the bag has room.
  constexpr int kMaxEvents = 10000;
  // The cap bounds the work of one call after a long absence. Events beyond it aren't lost:
  // refreshTs has moved only past those handled, so the next call goes on from there.
  for (int events = 0; events < kMaxEvents && now - a.refreshTs >= thema->eventDelay; ++events) {
    a.refreshTs += thema->eventDelay;
    int damage = thema->damage;
    // With 4 RP left and damage 10, RP drops to 0 and HP loses the other 6.
    const int fromRp = std::min(damage, c->rp);
    c->rp -= fromRp;
    damage -= fromRp;
    c->hp = std::max(0, c->hp - damage);
    // A full bag stops the finds but not the damage. The event that kills still adds its item.
    if (BagCount(*c) < AutoItemMax(*c)) {
      ++c->items[kFoundItem];
      // One entry of count 1 per event, never merged; callers that don't report finds pass null.
      if (found != nullptr) found->emplace_back(kFoundItem, 1);
    }
    if (c->hp == 0) {
      a.state = kDead;
      // Only the time up to the fatal event counts, not up to `now`: a start at 1000 and a death
      // at 1600 add 600 however late the check comes.
      a.totalTs += a.refreshTs - a.startTs;
      return;
    }
  }
}

TolvyJson::PlainList SandboxCare::AutoExploreList(const SandboxPlayerState& player) {
  // Lists the expeditions as last stored, without bringing them up to the clock; that needs a call
  // to Advance.
  PlainList list;
  for (const SandboxAutoExploreState& a : player.autoExplores) list.Add(Block(a));
  return list;
}

// ---- the answers ---------------------------------------------------------------------------------

ScriptedReply SandboxCare::AutoExploreStart(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const auto srl = body ? IntMember(*body, "characterSrl") : std::nullopt;
  const auto themaId = body ? IntMember(*body, "themaId") : std::nullopt;
  const Thema* thema = themaId ? FindThema(*themaId) : nullptr;
  // "type" only has to be present; its value plays no part here.
  if (!srl || thema == nullptr || !IntMember(*body, "type")) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (c == nullptr || c->grade != 2) return Fail(kFailBadRequest);
    // A map the player has no record of counts as not cleared. Theme 2 has no boss maps, and
    // all_of over nothing is true.
    const bool isCleared = std::all_of(thema->bossMaps.begin(), thema->bossMaps.end(), [&](int mapId) {
      const SandboxMapState* map = player.FindMap(mapId);
      return map != nullptr && map->isClear;
    });
    // One expedition per theme and one per citizen, whatever state the existing one is in.
    const bool isBusy = std::any_of(player.autoExplores.begin(), player.autoExplores.end(), [&](const auto& a) {
      return a.themaId == thema->id || a.characterSrl == *srl;
    });
    const bool isJob = std::find(thema->jobs.begin(), thema->jobs.end(), c->jobId) != thema->jobs.end();
    if (!isCleared || isBusy || !isJob || !c->isInside || c->isExplore || c->ownerSrl != 0 || c->hp < MaxHp(*c)) {
      return Fail(kFailRefused);
    }
    // Events the citizen can take before HP runs out, rounded up. With 100 HP, 50 RP and damage 10
    // that is 15 runs, so theme 1 costs 75 fuel and 4500 gold.
    const std::int64_t runs = (c->hp + c->rp + thema->damage - 1) / thema->damage;
    // Both prices are checked before either is taken, so a refusal costs nothing.
    if (player.fuel < runs * thema->fuel) return Fail(kFailLackFuel);
    if (player.gold < runs * thema->gold) return Fail(kFailLackGold);
    player.fuel -= runs * thema->fuel;
    player.gold -= runs * thema->gold;
    // The citizen gives up its place in the building, but isInside stays set. Code that must skip
    // travellers therefore asks IsOnAutoExplore, as CureAllRp does.
    c->floorId = 0;
    c->slot = 0;
    const std::int64_t now = NowSeconds();
    SandboxAutoExploreState a;
    a.themaId = thema->id;
    a.characterSrl = *srl;
    a.state = kExploring;
    a.startTs = now;
    a.refreshTs = now;
    player.autoExplores.push_back(a);
    PlainMap ret;
    ret.Add("autoExplore", Block(a));
    ret.Add("character", CharacterPart(*c));
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    onUser.Add("fuel", player.fuel);
    return Reply(std::move(ret), std::move(onUser));
  });
}

ScriptedReply SandboxCare::AutoExploreCheck(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const PlainValue* datas = body ? body->Find("autoExploreDatas") : nullptr;
  if (datas == nullptr || !datas->IsList() || !IntMember(*body, "type")) return Fail(kFailBadRequest);
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  // All entries are checked before the transaction, so one bad pair fails the whole request and no
  // expedition moves.
  for (const PlainValue& entry : *datas->GetList()) {
    const auto srl = entry.IsMap() ? IntMember(*entry.GetMap(), "characterSrl") : std::nullopt;
    const auto themaId = entry.IsMap() ? IntMember(*entry.GetMap(), "themaId") : std::nullopt;
    if (!srl || !themaId || FindThema(*themaId) == nullptr) return Fail(kFailBadRequest);
    pairs.emplace_back(*srl, *themaId);
  }
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    const std::int64_t now = NowSeconds();
    PlainList list;
    for (const auto& [srl, themaId] : pairs) {
      // A pair sent twice does no harm: the second pass finds refreshTs already moved and reports
      // only events that are newly due.
      SandboxAutoExploreState* a = FindExpedition(player, srl, themaId);
      PlainMap element;
      if (a == nullptr) {
        // Over already: the theme is free.
        SandboxAutoExploreState none;
        // The narrowing keeps the value, since FindThema has matched this id above.
        none.themaId = static_cast<int>(themaId);
        element.Add("autoExplore", Block(none));
      } else {
        std::vector<std::pair<int, int>> found;
        Advance(player, *a, now, &found);
        element.Add("autoExplore", Block(*a));
        if (const SandboxCitizenState* c = player.FindCitizen(srl)) element.Add("character", CharacterPart(*c));
        PlainList items;
        for (const auto& [id, count] : found) items.Add(PlainMap({{"id", id}, {"cnt", count}}));
        element.Add("items", std::move(items));
      }
      list.Add(std::move(element));
    }
    PlainMap ret;
    ret.Add("autoExplores", std::move(list));
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxCare::AutoExploreStep(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const auto srl = body ? IntMember(*body, "characterSrl") : std::nullopt;
  const auto themaId = body ? IntMember(*body, "themaId") : std::nullopt;
  if (!srl || !themaId) return Fail(kFailBadRequest);
  // One handler serves six routes, and the api name picks the branch below.
  const std::string api = request.api;
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxAutoExploreState* a = FindExpedition(player, *srl, *themaId);
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (a == nullptr || c == nullptr) return Fail(kFailBadRequest);
    const std::int64_t now = NowSeconds();
    // Comes before the state checks, so an expedition that died in the meantime is judged as dead:
    // its return is refused and it can be resurrected. Finds go into the bag without being
    // reported.
    Advance(player, *a, now, nullptr);
    PlainMap ret;
    std::optional<PlainMap> onUser;
    if (api == "autoExplore/return") {
      if (a->state != kExploring && a->state != kStopped) return Fail(kFailRefused);
      // Only a running stretch adds to the total; a stopped expedition has none to add.
      if (a->state == kExploring) a->totalTs += now - a->startTs;
      a->state = kReturning;
      a->returnCompleteTs = now + kReturnSeconds;
      ret.Add("autoExplore", Block(*a));
    } else if (api == "autoExplore/reExplore") {
      // Turning back needs room for at least one more find.
      if (a->state != kReturning || BagCount(*c) >= AutoItemMax(*c)) return Fail(kFailRefused);
      a->state = kExploring;
      // A new stretch begins here; the total keeps the earlier one, which was added on the return.
      a->startTs = now;
      a->refreshTs = now;
      a->returnCompleteTs = 0;
      ret.Add("autoExplore", Block(*a));
    } else if (api == "autoExplore/resurrection") {
      if (a->state != kDead) return Fail(kFailRefused);
      // HP is filled but RP stays as it was. Setting refreshTs to now keeps the time spent dead
      // from being replayed as events.
      c->hp = MaxHp(*c);
      a->state = kExploring;
      a->startTs = now;
      a->refreshTs = now;
      ret.Add("autoExplore", Block(*a));
      ret.Add("character", CharacterPart(*c));
    } else if (api == "autoExplore/end") {
      // Arriving exactly at returnCompleteTs is enough.
      if (a->state != kReturning || now < a->returnCompleteTs) return Fail(kFailRefused);
      ComeHome(player, *a);
    } else if (api == "autoExplore/fastReturn") {
      if (a->state != kReturning) return Fail(kFailRefused);
      // Long after the arrival time the sum turns negative, so it is held at 0: 1200 seconds late
      // gives 2 * (-2 + 1) = -2.
      const std::int64_t price = std::max<std::int64_t>(0, kFastReturnRuby * ((a->returnCompleteTs - now) / kReturnSeconds + 1));
      if (!SpendRubies(player, price)) return Fail(kFailLackFuel);
      ComeHome(player, *a);
      onUser = RubyTotals(player);
    } else {  // autoExplore/giveup
      // Giving up works in every state, even dead, and costs the whole bag and all HP but one.
      c->hp = kGiveupHp;
      c->items.clear();
      ComeHome(player, *a);
    }
    return Reply(std::move(ret), std::move(onUser));
  });
}

}  // namespace standin
