// The sandbox's raids: the search, the battle's start and end and the weekly ranking. The
// rules are the sandbox's own and simple. See SandboxPvp.h.
//
// Sections: helpers, the sandbox's own opponent, install, the answers.

#include "standin-server/SandboxPvp.h"

#include <algorithm>
#include <string>
#include <utility>

#include "json/JsonText.h"
#include "standin-server/SandboxCare.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailRule = 1;      // short of gold, no match, no raid under way
constexpr int kFailNoSearch = 2;  // no searches left today
constexpr int kSearchPrice = 20;  // gold per inside citizen ("PVP_MATCHING_BASE_PRICE")
constexpr int kMaxSearch = 5;     // "MAX_SEARCH"
// A defender who holds gains this much as well; the loser of a battle, on either side, drops
// kLossBp.
constexpr int kWinBp = 20;
constexpr int kLossBp = 10;
constexpr int kGateFloorId = 1;
constexpr std::int64_t kDay = 86400;
// Seasons are numbered by NowSeconds() / kWeek, so changing this renumbers them and makes stored
// pvpSeason values look like another week.
constexpr std::int64_t kWeek = 7 * kDay;
constexpr std::int64_t kTotalRankBattlePoint = 1;  // the one rank type of the total ranking
constexpr std::size_t kTotalRankRows = 100;
/// The tiers of the sample table "pvp_rank_rewards": upper rank, rubies, gold.
constexpr int kTiers[][3] = {{1, 100, 10000}, {2, 70, 7000}, {3, 50, 5000}, {10, 30, 3000}, {50, 10, 1000},
                             {150, 0, 500}};

// The result points into `players`, so it holds only while the vector is not resized. A missing or
// empty session is refused first, since an empty one would otherwise match a player whose stored
// sessId is empty.
SandboxPlayerState* AskerOf(std::vector<SandboxPlayerState>& players, const ReceivedRequest& request) {
  if (!request.sessId || request.sessId->empty()) return nullptr;
  for (SandboxPlayerState& p : players) {
    if (p.sessId == *request.sessId) return &p;
  }
  return nullptr;
}

// Null is an expected result: Match and BattleStart then fall back to OwnOpponent(), whose serial
// is looked up here like a player's.
SandboxPlayerState* PlayerBySrl(std::vector<SandboxPlayerState>& players, std::int64_t srl) {
  for (SandboxPlayerState& p : players) {
    if (p.srl == srl) return &p;
  }
  return nullptr;
}

// Counts grade 2 citizens alone. Match uses it for the search price and for the opponent's
// "insideCharacterCnt".
int InsideCitizens(const SandboxPlayerState& p) {
  int count = 0;
  for (const SandboxCitizenState& c : p.citizens) count += c.isInside && c.grade == 2 ? 1 : 0;
  return count;
}

// A floor the player does not have counts as level 1.
int FloorLevel(const SandboxPlayerState& p, int floorId) {
  for (const SandboxFloorState& f : p.floors) {
    if (f.id == floorId) return f.level;
  }
  return 1;
}

/// A new week: the week's battle points become last week's result, told once.
void RollSeason(SandboxPlayerState& player, const std::vector<SandboxPlayerState>& all) {
  // Seasons roll lazily, for the asker and the defender when an answer touches them, so other
  // players may still carry an older pvpSeason. WeekBp covers those when points are read.
  const std::int64_t week = NowSeconds() / kWeek;
  if (player.pvpSeason == week) return;
  // A season of 0 has no earlier week to report, and a week that ended with no points gets no
  // result.
  if (player.pvpSeason != 0 && player.bp > 0) {
    int rank = 1;
    for (const SandboxPlayerState& other : all) {
      // The rank is one more than the number of players of the same season with strictly more
      // points, so ties share it. With 40 points against 60, 40 and 10, the rank is 2.
      rank += other.srl != player.srl && other.pvpSeason == player.pvpSeason && other.bp > player.bp ? 1 : 0;
    }
    player.prevSeasonRank = rank;
    player.prevSeasonBp = player.bp;
  }
  // The points are cleared even when no result was stored. bestBp is left alone, because the total
  // ranking spans seasons.
  player.bp = 0;
  player.pvpSeason = week;
}

// Call this after RollSeason, or the change lands on last week's points and is wiped by the next
// roll. With 5 points a loss of 10 gives 0, not -5.
void AddBp(SandboxPlayerState& player, int delta) {
  player.bp = std::max(0, player.bp + delta);
  player.bestBp = std::max(player.bestBp, player.bp);
}

// Reads the week's points without changing the player: one who has not been rolled into this week
// yet counts as 0 instead of showing last week's points.
int WeekBp(const SandboxPlayerState& player) { return player.pvpSeason == NowSeconds() / kWeek ? player.bp : 0; }

}  // namespace

// ---- the sandbox's own opponent -------------------------------------------------------------------

const SandboxPlayerState& SandboxPvp::OwnOpponent() {
  // Built once on first use and then shared as a const object, so raids never wear it down: each
  // win against it meets the same gold and stock.
  static const SandboxPlayerState kOpponent = [] {
    SandboxPlayerState p = Sandbox::NewPlayer(900, 0, "", "Sandbox Raider", 1, 0);
    p.srl = kOwnOpponentSrl;
    // A win takes a tenth, so beating this opponent pays 200 gold.
    p.gold = 2000;
    for (SandboxFloorState& f : p.floors) {
      if (f.id == kGateFloorId) f.level = 3;
    }
    int gateSlot = 0;
    for (SandboxCitizenState& c : p.citizens) {
      if (c.isInside && c.grade == 2 && gateSlot < 2) {
        c.floorId = kGateFloorId;
        // Slots are numbered from 1, because Match counts a citizen as posted at the gate only
        // when its slot is above 0.
        c.slot = ++gateSlot;
      }
    }
    return p;
  }();
  return kOpponent;
}

// ---- install ---------------------------------------------------------------------------------------

void SandboxPvp::Install(StandinServer& server, Sandbox& sandbox) {
  // `answer` is captured by value since it is a parameter of this helper, while `sandbox` is
  // captured by reference and must outlive the routes.
  const auto route = [&server, &sandbox](const char* api, ScriptedReply (*answer)(Sandbox&, const ReceivedRequest&)) {
    sandbox.Route(server, api, [&sandbox, answer](const ReceivedRequest& r) { return answer(sandbox, r); });
  };
  route("pvp/match", &SandboxPvp::Match);
  route("pvp/battleStart", &SandboxPvp::BattleStart);
  route("pvp/battleEnd", &SandboxPvp::BattleEnd);
  route("pvp/getWeeklyRank", &SandboxPvp::WeeklyRank);
  route("pvp/getTotalRank", &SandboxPvp::TotalRank);
  route("post/gets", &SandboxPvp::PostGets);
  route("post/reward", &SandboxPvp::PostReward);
  route("post/removes", &SandboxPvp::PostRemoves);
}

// ---- the answers -----------------------------------------------------------------------------------

ScriptedReply SandboxPvp::Match(Sandbox& sandbox, const ReceivedRequest& request) {
  // The search needs the whole player list, so it runs in TransactAll and finds the asker itself.
  return sandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& players) {
    SandboxPlayerState* asker = AskerOf(players, request);
    if (asker == nullptr) return Fail(kFailSession);
    const std::int64_t day = NowSeconds() / kDay;
    // The search count resets on the first search of a new day, numbered by NowSeconds() / kDay,
    // so no timer is needed.
    if (asker->searchDay != day) {
      asker->searchDay = day;
      asker->pvpSearchCnt = 0;
    }
    if (asker->pvpSearchCnt >= kMaxSearch) return Fail(kFailNoSearch);
    // Three inside citizens of grade 2 make a search cost 60 gold; with none it is free, though it
    // still uses up one of the day's searches.
    const int price = InsideCitizens(*asker) * kSearchPrice;
    if (asker->gold < price) return Fail(kFailRule);
    std::vector<std::int64_t> others;
    for (const SandboxPlayerState& p : players) {
      // A player without floors has no shelter to raid and is left out.
      if (p.srl != asker->srl && !p.floors.empty()) others.push_back(p.srl);
    }
    // The order lets the loop below take the first serial above the last match and fall back to
    // the lowest. With others 3, 5 and 9, a last match of 5 gives 9, and the search after that
    // wraps round to 3.
    std::sort(others.begin(), others.end());
    std::int64_t matched = kOwnOpponentSrl;
    if (!others.empty()) {
      matched = others.front();
      for (const std::int64_t srl : others) {
        if (srl > asker->matchedSrl) {
          matched = srl;
          break;
        }
      }
    }
    // The charge comes after both refusals, so a failed search costs neither gold nor a search.
    asker->gold -= price;
    ++asker->pvpSearchCnt;
    asker->matchedSrl = matched;
    // The lookup gives null when `matched` is the sandbox's own serial, which relies on no stored
    // player having serial 0.
    const SandboxPlayerState* found = PlayerBySrl(players, matched);
    const SandboxPlayerState& opponent = found != nullptr ? *found : OwnOpponent();
    int atGate = 0;
    for (const SandboxCitizenState& c : opponent.citizens) {
      atGate += c.isInside && c.floorId == kGateFloorId && c.slot > 0 ? 1 : 0;
    }
    PlainMap user{{"srl", matched},
                  {"name", opponent.name},
                  {"gold", opponent.gold},
                  {"bp", WeekBp(opponent)},
                  {"insideCharacterCnt", InsideCitizens(opponent)}};
    PlainMap entry{{"user", std::move(user)},
                   {"shelterRoomGateLevel", FloorLevel(opponent, kGateFloorId)},
                   {"shelterRoomGateEntryCharacterCnt", atGate},
                   {"roomCnt", static_cast<int>(opponent.floors.size())}};
    return Reply(PlainMap{{"matched", std::move(entry)}},
                 PlainMap{{"gold", asker->gold}, {"pvpSearchCnt", asker->pvpSearchCnt}});
  });
}

ScriptedReply SandboxPvp::BattleStart(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  // `srls` points into `map`, and the transaction below reads it, so `map` must stay alive until
  // then.
  const PlainValue* srls = map ? map->Find("characterSrls") : nullptr;
  if (srls == nullptr || !srls->IsList() || !srls->GetList()) return Fail(kFailBadRequest);
  return sandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& players) {
    SandboxPlayerState* asker = AskerOf(players, request);
    if (asker == nullptr) return Fail(kFailSession);
    // A negative serial means no match. Serial 0 passes, as it names the sandbox's own opponent.
    if (asker->matchedSrl < 0) return Fail(kFailRule);
    std::vector<std::int64_t> squad;
    PlainList updates;
    for (const PlainValue& value : *srls->GetList()) {
      const std::optional<std::int64_t> srl = value.GetInteger();
      const SandboxCitizenState* citizen = srl ? asker->FindCitizen(*srl) : nullptr;
      // A citizen out exploring, by hand or automatically, cannot raid. A single unfit member
      // refuses the whole squad, and nothing has been stored by then.
      if (citizen == nullptr || !citizen->isInside || citizen->isExplore || asker->IsOnAutoExplore(*srl)) {
        return Fail(kFailRule);
      }
      squad.push_back(*srl);
      updates.Add(PlainMap{{"srl", *srl}, {"hp", citizen->hp}});
    }
    if (squad.empty()) return Fail(kFailRule);
    // The opponent is looked up afresh, so the reply shows its present floors and citizens rather
    // than those at the time of the match. If that player is no longer found, the sandbox's own
    // opponent stands in.
    const SandboxPlayerState* found = PlayerBySrl(players, asker->matchedSrl);
    const SandboxPlayerState& opponent = found != nullptr ? *found : OwnOpponent();
    PlainList floors;
    for (const SandboxFloorState& f : opponent.floors) floors.Add(PlainMap{{"shelterFloorId", f.id}, {"level", f.level}});
    PlainList characters;
    for (const SandboxCitizenState& c : opponent.citizens) {
      if (c.isInside) characters.Add(Sandbox::CitizenObject(c));
    }
    asker->raidDefenderSrl = found != nullptr ? found->srl : kOwnOpponentSrl;
    asker->raidSquad = std::move(squad);
    PlainMap enemy{{"shelterFloors", std::move(floors)}, {"characters", std::move(characters)}};
    return Reply(PlainMap{{"enemy", std::move(enemy)}, {"updateCharacters", std::move(updates)}});
  });
}

ScriptedReply SandboxPvp::BattleEnd(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const PlainValue* isWinValue = map ? map->Find("isWin") : nullptr;
  const PlainValue* perSrl = map ? map->Find("characterPerSrl") : nullptr;
  const PlainValue* report = map ? map->Find("report") : nullptr;
  // The shape of the whole body is checked before the transaction, so the code inside can
  // dereference these pointers without testing them again.
  if (isWinValue == nullptr || isWinValue->GetBool() == nullptr || perSrl == nullptr || !perSrl->IsMap() ||
      !perSrl->GetMap() || report == nullptr || !report->IsMap() || !report->GetMap()) {
    return Fail(kFailBadRequest);
  }
  const bool isWin = *isWinValue->GetBool();
  return sandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& players) {
    SandboxPlayerState* asker = AskerOf(players, request);
    if (asker == nullptr) return Fail(kFailSession);
    // -1 marks that no raid is under way; BattleStart sets the serial and the end of this method
    // clears it.
    if (asker->raidDefenderSrl < 0) return Fail(kFailRule);
    // `defender` is null for the sandbox's own opponent and for a player no longer found. Each
    // write to the defender below is guarded by that.
    SandboxPlayerState* defender =
        asker->raidDefenderSrl == kOwnOpponentSrl ? nullptr : PlayerBySrl(players, asker->raidDefenderSrl);
    // Both sides move into the current week before points change; otherwise this battle's points
    // would be added to last week's and cleared at the next roll.
    RollSeason(*asker, players);
    if (defender != nullptr) RollSeason(*defender, players);
    // The squad keeps the HP and RP it came home with, never below 0 nor above the
    // citizen's maximum (or what it had, when that was more).
    for (const std::int64_t srl : asker->raidSquad) {
      // The members are named by the serial in decimal text. Looping over the stored squad, not
      // over the request, means citizens who were not in the raid are passed over.
      const PlainValue* values = perSrl->GetMap()->Find(std::to_string(srl));
      SandboxCitizenState* citizen = asker->FindCitizen(srl);
      // A squad member without an entry keeps the HP and RP it has.
      if (values == nullptr || !values->IsMap() || !values->GetMap() || citizen == nullptr) continue;
      // The larger of the two is the ceiling: with a maximum of 100, a citizen who held 120 may
      // keep up to 120, while one who held 80 may report up to 100.
      const std::int64_t maxHp = std::max(SandboxCare::MaxHp(*citizen), citizen->hp);
      const std::int64_t maxRp = std::max(SandboxCare::MaxRp(*citizen), citizen->rp);
      // The clamp is done in 64 bits before the cast, so a huge reported number cannot wrap. HP
      // and RP are read separately, and either may be missing.
      if (const auto hp = IntMember(*values->GetMap(), "hp")) citizen->hp = static_cast<int>(std::clamp<std::int64_t>(*hp, 0, maxHp));
      if (const auto rp = IntMember(*values->GetMap(), "rp")) citizen->rp = static_cast<int>(std::clamp<std::int64_t>(*rp, 0, maxRp));
    }
    std::int64_t gold = 0;
    PlainList taken;
    if (isWin) {
      // With no stored defender the spoils are worked out from the sandbox's own opponent, which
      // is not reduced.
      const SandboxPlayerState& loser = defender != nullptr ? *defender : OwnOpponent();
      // Integer division rounds down: 1999 gold gives 199, and fewer than 10 gives nothing.
      gold = loser.gold / 10;
      const auto item = std::find_if(loser.inventory.begin(), loser.inventory.end(),
                                     [](const auto& entry) { return entry.second > 0; });
      if (item != loser.inventory.end() && !asker->raidSquad.empty()) {
        // The id is copied because `item` points into the defender's inventory, and the erase
        // below may invalidate it.
        const int itemId = item->first;
        taken.Add(PlainMap{{"itemId", itemId}, {"cnt", 1}, {"characterSrl", asker->raidSquad.front()}});
        asker->inventory[itemId] += 1;
        // An entry that reaches zero is removed rather than kept as an empty stock line.
        if (defender != nullptr && --defender->inventory[itemId] <= 0) defender->inventory.erase(itemId);
      }
      asker->gold += gold;
      ++asker->pvpWinCnt;
      if (defender != nullptr) {
        defender->gold -= gold;
        ++defender->pvpLoseCnt;
      }
    } else {
      ++asker->pvpLoseCnt;
      if (defender != nullptr) ++defender->pvpWinCnt;
    }
    const int attackerDelta = isWin ? kWinBp : -kLossBp;
    // The defender's change mirrors the outcome, not the amount: an attacker's win is +20 and -10,
    // an attacker's loss is -10 and +20.
    const int defenderDelta = isWin ? -kLossBp : kWinBp;
    AddBp(*asker, attackerDelta);
    if (defender != nullptr) {
      AddBp(*defender, defenderDelta);
      // The report starts as a copy of what the attacker's client sent. The three members set
      // below replace values of the same name, so the defender reads the server's figures.
      PlainMap record = *report->GetMap();
      record.Set("deltaBP", defenderDelta);
      record.Set("rewardGold", gold);
      record.Set("takeItems", taken);
      SandboxMailState post;
      // Serials come from the defender's own counter, so they tell posts apart within one mailbox,
      // not across players.
      post.srl = defender->nextPostSrl++;
      post.type = 3;
      post.sendUserSrl = asker->srl;
      post.sendUserName = asker->name;
      post.sendTs = NowSeconds();
      // The report is kept as JSON text; PostObject parses it again when the mailbox is listed.
      post.report = TolvyJson::WritePlainJson(PlainValue(std::move(record)));
      defender->AddPost(std::move(post));
    }
    // Clearing the raid makes a repeated end fail at the check above, so gold, items and points
    // are not settled twice.
    asker->raidDefenderSrl = -1;
    asker->raidSquad.clear();
    PlainMap ret{{"deltaBP", attackerDelta}, {"rewardGold", gold}, {"takeItems", std::move(taken)}};
    return Reply(std::move(ret), PlainMap{{"gold", asker->gold},
                                           {"pvpWinCnt", asker->pvpWinCnt},
                                           {"pvpLoseCnt", asker->pvpLoseCnt},
                                           {"bp", asker->bp}});
  });
}

ScriptedReply SandboxPvp::WeeklyRank(Sandbox& sandbox, const ReceivedRequest& request) {
  return sandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& players) {
    SandboxPlayerState* asker = AskerOf(players, request);
    if (asker == nullptr) return Fail(kFailSession);
    // Rolling the asker here also produces the last-season result that is paid further down. Other
    // players are not rolled; WeekBp gives 0 for their stale points.
    RollSeason(*asker, players);
    std::vector<const SandboxPlayerState*> order;
    for (const SandboxPlayerState& p : players) order.push_back(&p);
    // Ranks are places in this list, so equal points get different ranks, in stored order.
    std::stable_sort(order.begin(), order.end(),
                     [](const SandboxPlayerState* a, const SandboxPlayerState* b) { return WeekBp(*a) > WeekBp(*b); });
    PlainList top;
    PlainMap mine;
    for (std::size_t i = 0; i < order.size(); ++i) {
      PlainMap row{{"userSrl", order[i]->srl},
                   {"rank", static_cast<int>(i + 1)},
                   {"bp", WeekBp(*order[i])},
                   {"name", order[i]->name}};
      // `mine` is copied before `row` may be moved into `top`, and the asker gets a row even
      // outside the top five.
      if (order[i] == asker) {
        mine = row;
        mine.Add("bestBp", asker->bestBp);
      }
      if (i < 5) top.Add(std::move(row));
    }
    const std::int64_t week = NowSeconds() / kWeek;
    PlainMap ret{{"endTs", (week + 1) * kWeek}, {"top5Ranks", std::move(top)}, {"myRanks", std::move(mine)}};
    // A rank above 0 is a result not yet told; RollSeason leaves it and this block clears it.
    if (asker->prevSeasonRank > 0) {
      PlainList rewards;
      for (const auto& tier : kTiers) {
        // Picks the first tier whose upper rank reaches the player's. Rank 7 passes 1, 2 and 3 and
        // stops at 10, for 30 rubies and 3000 gold. Beyond 150 no tier fits, and the result is
        // told with an empty reward list.
        if (tier[0] < asker->prevSeasonRank) continue;
        // A tier without rubies lists gold alone: rank 100 falls in the 150 tier and shows just
        // 500 gold.
        if (tier[1] > 0) rewards.Add(PlainMap{{"type", 2}, {"refId", 0}, {"ref", tier[1]}});
        rewards.Add(PlainMap{{"type", 1}, {"refId", 0}, {"ref", tier[2]}});
        asker->ruby += tier[1];
        asker->gold += tier[2];
        break;
      }
      ret.Add("prevSeasonRewards",
              PlainMap{{"rank", asker->prevSeasonRank}, {"bp", asker->prevSeasonBp}, {"rewards", std::move(rewards)}});
      // Set back to 0 in the transaction that pays, so the next request neither shows nor pays it
      // again.
      asker->prevSeasonRank = 0;
      asker->prevSeasonBp = 0;
    }
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxPvp::TotalRank(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const std::optional<std::int64_t> type = map ? IntMember(*map, "type") : std::nullopt;
  if (!type || *type != kTotalRankBattlePoint) return Fail(kFailBadRequest);
  return sandbox.Store().TransactAll([&](std::vector<SandboxPlayerState>& players) {
    // No season is rolled here, because bestBp does not depend on the week; this answer changes no
    // player.
    const SandboxPlayerState* asker = AskerOf(players, request);
    if (asker == nullptr) return Fail(kFailSession);
    std::vector<const SandboxPlayerState*> order;
    for (const SandboxPlayerState& p : players) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const SandboxPlayerState* a, const SandboxPlayerState* b) { return a->bestBp > b->bestBp; });
    PlainList top;
    PlainMap mine;
    for (std::size_t i = 0; i < order.size(); ++i) {
      PlainMap row{{"rank", static_cast<int>(i + 1)}, {"name", order[i]->name}, {"value", order[i]->bestBp}};
      // The copy has to come before the move below; an asker beyond the hundredth place still gets
      // a row.
      if (order[i] == asker) mine = row;
      if (i < kTotalRankRows) top.Add(std::move(row));
    }
    return Reply(PlainMap{{"top100Ranks", std::move(top)}, {"myRanks", std::move(mine)}});
  });
}

}  // namespace standin
