// The sandbox's citizen care: gold level-ups, names, RP refills, desires, banishments and
// their points and draw, and the challenge rewards.
//
// Sections: the sample values, install, care, banish points, challenge rewards.

#include "standin-server/SandboxCare.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>

#include "json/PlainValue.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

// ---- the sample values ------------------------------------------------------------------------

/// "character_citizen_levels": next experience, gold of an attempt and first rate by level.
constexpr std::array<int, 10> kNextExp{100, 400, 900, 1600, 2500, 3600, 4900, 6400, 8100, 10000};
// Indexed by level - 1, like the tables beside it; charged for each attempt, won or lost.
constexpr std::array<int, 10> kLevelUpGold{200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000};
// Percent before the bonus for earlier failures.
constexpr std::array<int, 10> kFirstRate{93, 86, 79, 72, 65, 58, 51, 44, 37, 30};
/// "global": "LEVEL_UP_PLUS_RATE", "RP_CURE_BY_GOLD", "GACHA_BANISH_POINT", "DEFAULT_MAX_HP",
/// "DEFAULT_MAX_RP", "AUTO_DEFAULT_MAX_ITEM".
constexpr int kPlusRate = 10;
// Gold for each missing point of RP.
constexpr int kRpGold = 5;
constexpr int kGachaBanishPoint = 100;
constexpr int kDefaultMaxHp = 100;
constexpr int kDefaultMaxRp = 50;
constexpr int kAutoDefaultMaxItem = 5;
/// The longest name, in characters.
constexpr std::size_t kMaxNameLength = 16;

/// "item_suits" and "item_masks": the con and str the equipment adds.
int EquipCon(const SandboxCitizenState& c) {
  // Suit and mask add up: suit 203 with mask 303 gives 3 + 2 = 5. Other ids add nothing.
  const int suit = c.itemSuitId == 201 ? 1 : c.itemSuitId == 202 ? 2 : c.itemSuitId == 203 ? 3 : 0;
  const int mask = c.itemMaskId == 301 || c.itemMaskId == 302 ? 1 : c.itemMaskId == 303 ? 2 : 0;
  return suit + mask;
}
int EquipStr(const SandboxCitizenState& c) {
  // Only suits 202 and 203 and mask 303 add str, at most 3 together.
  return (c.itemSuitId == 202 ? 1 : c.itemSuitId == 203 ? 2 : 0) + (c.itemMaskId == 303 ? 1 : 0);
}
int SuitRp(int itemId) { return itemId == 201 ? 5 : itemId == 202 ? 10 : itemId == 203 ? 20 : 0; }
int MaskRp(int itemId) { return itemId == 302 ? 5 : itemId == 303 ? 10 : 0; }
// A rare type other than 2 or 3 is worth the base 10.
int RareBanishPoint(int rareType) { return rareType == 2 ? 30 : rareType == 3 ? 100 : 10; }
/// "character_citizen_happiness_desire": rubies of clearing each desire.
int DesireRuby(int desireId) { return desireId == 3 || desireId == 5 ? 8 : 5; }

/// Challenge rewards of "map_themas": {theme, id, star points, reward type, ref id, ref}.
struct ChallengeReward {
  // The order matters, as the table below fills the fields by position.
  int themaId, id, star, type, refId, ref;
};
// Ids are unique across both themes, which lets challengeRewardIds record a claim by id alone. A
// row of type 5 is turned into items by Pay.
constexpr std::array<ChallengeReward, 6> kChallengeRewards{{{1, 1, 2, 1, 0, 500},
                                                            {1, 2, 4, 2, 0, 10},
                                                            {1, 3, 6, 5, 5, 1},
                                                            {2, 4, 2, 1, 0, 1000},
                                                            {2, 5, 4, 7, 302, 1},
                                                            {2, 6, 6, 5, 25, 1}}};
/// The theme of each sample map.
int ThemaOfMap(int mapId) { return mapId == 3 ? 2 : 1; }

constexpr int kFailRefused = 1;
// Means a lack of gold, rubies, points or stars, but also a name that is too long.
constexpr int kFailShort = 2;
constexpr int kFailTaken = 3;

// Counts the bytes that don't continue a UTF-8 character, so a two-byte letter counts once. The
// cast to unsigned keeps the mask independent of whether char is signed.
std::size_t CodePoints(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

/// Pays one reward into the player's state; a gacha opens into its item here.
PlainMap Pay(SandboxPlayerState& player, int type, int refId, int ref) {
  // The returned map names what was really paid: type 5 with ref 1 is changed to type 7, item 101,
  // count 2, and then falls through to the inventory. An unknown type pays nothing and is returned
  // as it came.
  switch (type) {
    case 1: player.gold = WalletAdd(player.gold, ref); break;
    case 2: player.ruby = WalletAdd(player.ruby, ref); break;
    case 5:
      type = 7;
      refId = 101;
      ref *= 2;
      [[fallthrough]];
    case 7: player.inventory[refId] += ref; break;
    default: break;
  }
  return PlainMap({{"type", type}, {"refId", refId}, {"ref", ref}});
}

}  // namespace

// An entry of the table is the first experience of the next level: 99 is level 1 and 100 is level
// 2. From 8100 on the level is 10, and more experience doesn't raise it.
int SandboxCare::LevelOf(std::int64_t exp) {
  for (std::size_t i = 0; i < kNextExp.size(); ++i) {
    if (exp < kNextExp[i]) return static_cast<int>(i) + 1;
  }
  return static_cast<int>(kNextExp.size());
}

std::int64_t SandboxCare::NextExp(int level) {
  // Ties kMaxLevel to the length of the table, so changing one without the other fails to build.
  static_assert(kNextExp.size() == static_cast<std::size_t>(kMaxLevel));
  // Levels outside the table are clamped: 0 reads as level 1, and 11 as level 10.
  return kNextExp[static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(kNextExp.size())) - 1)];
}

int SandboxCare::MaxHp(const SandboxCitizenState& c) {
  // Con and equipment share one cap of 15, worth 75 HP. With experience 150 (level 2), con 4 and
  // suit 203 the result is 100 + 5 + (4 + 3) * 5 = 140.
  return kDefaultMaxHp + (LevelOf(c.exp) - 1) * 5 + std::min(15, c.con + EquipCon(c)) * 5;
}

int SandboxCare::MaxRp(const SandboxCitizenState& c) {
  // Level 2 with suit 202 and mask 302 gives 50 + 3 + 10 + 5 = 68. No attribute counts here.
  return kDefaultMaxRp + (LevelOf(c.exp) - 1) * 3 + SuitRp(c.itemSuitId) + MaskRp(c.itemMaskId);
}

int SandboxCare::BanishPointOf(const SandboxCitizenState& c) {
  // Uses the bare attributes without equipment: rare type 2 with 3, 2, 1 and 4 is worth 30 + 10 =
  // 40.
  return RareBanishPoint(c.rareType) + c.con + c.dex + c.str + c.luck;
}

int SandboxCare::AutoItemMax(const SandboxCitizenState& c) {
  // Each full 3 str adds a place: str 7 with suit 202 makes 8, and 8 / 3 = 2 gives 7 places. The
  // cap of 15 limits a bag to 10.
  return kAutoDefaultMaxItem + std::min(15, c.str + EquipStr(c)) / 3;
}

// ---- install ----------------------------------------------------------------------------------

void SandboxCare::Install(StandinServer& server) {
  // Wraps a member function as a route. The inner handler keeps `this`, so this object must live
  // as long as the server may call it.
  const auto route = [this, &server](const char* api, ScriptedReply (SandboxCare::*answer)(const ReceivedRequest&)) {
    m_rSandbox.Route(server, api, [this, answer](const ReceivedRequest& r) { return (this->*answer)(r); });
  };
  route("character/lvUpByGold", &SandboxCare::GoldLevelUp);
  route("character/updateName", &SandboxCare::UpdateName);
  route("character/cureRp", &SandboxCare::CureRp);
  route("character/cureAllRp", &SandboxCare::CureAllRp);
  route("character/desireReset", &SandboxCare::DesireReset);
  route("lobby/rewardBanish", &SandboxCare::RewardBanish);
  route("lobby/rewardChallenge", &SandboxCare::RewardChallenge);
  route("autoExplore/start", &SandboxCare::AutoExploreStart);
  route("autoExplore/check", &SandboxCare::AutoExploreCheck);
  // These six share AutoExploreStep, which tells them apart by the request's api name. A name
  // added here without a branch there would run the give-up branch.
  for (const char* api : {"autoExplore/return", "autoExplore/reExplore", "autoExplore/end", "autoExplore/fastReturn",
                          "autoExplore/resurrection", "autoExplore/giveup"}) {
    route(api, &SandboxCare::AutoExploreStep);
  }
}

// ---- care ---------------------------------------------------------------------------------------

ScriptedReply SandboxCare::GoldLevelUp(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const auto srl = body ? IntMember(*body, "characterSrl") : std::nullopt;
  const auto sentFails = body ? IntMember(*body, "failCount") : std::nullopt;
  if (!srl || !sentFails) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (c == nullptr || c->grade != 2 || !c->isInside) return Fail(kFailBadRequest);
    const int level = LevelOf(c->exp);
    // Level 10 is the end even while its experience is still below 10000.
    if (level >= static_cast<int>(kNextExp.size())) return Fail(kFailRefused);
    const int price = kLevelUpGold[static_cast<std::size_t>(level - 1)];
    if (player.gold < price) return Fail(kFailShort);
    // Taken before the roll, so a failed attempt costs the same.
    player.gold -= price;
    // The player's own roll: the same player and attempt number always draw the same.
    std::mt19937 roll(static_cast<std::uint32_t>(player.srl * 7919 + player.levelUpRollCnt++));
    // The client's count is believed only up to the stored one: 5 sent with 2 stored counts as 2,
    // while a smaller number stands.
    const std::int64_t fails = std::clamp<std::int64_t>(*sentFails, 0, player.levelUpFailCnt);
    // Level 3 after two failures has 79 + 20 = 99 percent. At 100 or more the attempt can't fail,
    // because the roll is 0 to 99.
    const std::int64_t rate = kFirstRate[static_cast<std::size_t>(level - 1)] + fails * kPlusRate;
    if (static_cast<std::int64_t>(roll() % 100) < rate) {
      // Lifts the experience to the exact start of the next level, so 150 becomes 400. It must
      // come before the two refills, since MaxHp and MaxRp derive the level from it.
      c->exp = kNextExp[static_cast<std::size_t>(level - 1)];
      c->hp = MaxHp(*c);
      c->rp = MaxRp(*c);
      player.levelUpFailCnt = 0;
    } else {
      ++player.levelUpFailCnt;
    }
    PlainMap ret;
    // The answer has no success flag: unchanged experience means the attempt failed.
    ret.Add("exp", c->exp);
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    return Reply(std::move(ret), std::move(onUser));
  });
}

ScriptedReply SandboxCare::UpdateName(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const auto srl = body ? IntMember(*body, "srl") : std::nullopt;
  const PlainValue* nameValue = body ? body->Find("name") : nullptr;
  // Points into `body`, which therefore has to outlive the transaction below.
  const std::string* name = nameValue != nullptr ? nameValue->GetString() : nullptr;
  if (!srl || name == nullptr) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (c == nullptr || c->grade != 2) return Fail(kFailBadRequest);
    if (name->empty()) return Fail(kFailRefused);
    // Measured in characters, not bytes, so a name in a multi-byte script gets the same 16.
    if (CodePoints(*name) > kMaxNameLength) return Fail(kFailShort);
    for (const SandboxCitizenState& other : player.citizens) {
      // The citizen itself is left out, so sending its present name again succeeds. Citizens of
      // every grade count as holders of a name.
      if (other.srl != *srl && other.name == *name) return Fail(kFailTaken);
    }
    c->name = *name;
    return Reply(PlainMap{});
  });
}

ScriptedReply SandboxCare::CureRp(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "srl");
  if (!srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    if (c == nullptr || c->grade != 2 || !c->isInside) return Fail(kFailBadRequest);
    // Can be zero or negative if RP is at or above the present maximum; both are refused without
    // charge.
    const int missing = MaxRp(*c) - c->rp;
    if (missing <= 0) return Fail(kFailRefused);
    // 12 missing points cost 60 gold.
    const std::int64_t cost = std::int64_t{missing} * kRpGold;
    if (player.gold < cost) return Fail(kFailShort);
    player.gold -= cost;
    c->rp = MaxRp(*c);
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

ScriptedReply SandboxCare::CureAllRp(const ReceivedRequest& request) {
  // "type" has to be present, but its value isn't used.
  if (!RequestInt(request, "type")) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // A citizen on an automatic expedition still has isInside set, so it must be left out by this
    // test in both passes.
    const auto isOut = [&](const SandboxCitizenState& c) { return player.IsOnAutoExplore(c.srl); };
    std::int64_t cost = 0;
    for (const SandboxCitizenState& c : player.citizens) {
      // The floor of 0 keeps a citizen above its maximum from lowering the bill for the others.
      if (c.grade == 2 && c.isInside && !isOut(c)) cost += std::int64_t{std::max(0, MaxRp(c) - c.rp)} * kRpGold;
    }
    if (cost == 0) return Fail(kFailRefused);
    // The whole bill is compared before anyone is filled, so either all are cured or none.
    if (player.gold < cost) return Fail(kFailShort);
    player.gold -= cost;
    for (SandboxCitizenState& c : player.citizens) {
      // Must select the same citizens as the pass that priced them. The maximum with the present
      // RP keeps a higher value from being cut.
      if (c.grade == 2 && c.isInside && !isOut(c)) c.rp = std::max(c.rp, MaxRp(c));
    }
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

ScriptedReply SandboxCare::DesireReset(const ReceivedRequest& request) {
  const auto srl = RequestInt(request, "srl");
  if (!srl) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    SandboxCitizenState* c = player.FindCitizen(*srl);
    // Unlike the other care actions this one accepts any grade.
    if (c == nullptr || !c->isInside) return Fail(kFailBadRequest);
    if (c->desireId == 0) return Fail(kFailRefused);
    // Priced while desireId is still set: desires 3 and 5 cost 8 rubies, the others 5. A failed
    // payment leaves the desire in place.
    if (!SpendRubies(player, DesireRuby(c->desireId))) return Fail(kFailShort);
    c->desireId = 0;
    c->desireCnt = 0;
    return Reply(PlainMap{}, RubyTotals(player));
  });
}

// ---- banish points --------------------------------------------------------------------------

ScriptedReply SandboxCare::Banish(SandboxPlayerState& player, int type, const std::vector<std::int64_t>& srls) {
  // Types 1 and 5 banish citizens living inside, any other type those outside; one citizen on the
  // wrong side fails the whole request.
  const bool isInside = type == 1 || type == 5;
  int points = 0;
  // The loop only checks and sums. Nothing is erased until the whole list has passed, so a refusal
  // leaves the citizens as they were.
  for (const std::int64_t srl : srls) {
    const SandboxCitizenState* c = player.FindCitizen(srl);
    if (c == nullptr || c->grade != 2 || c->isInside != isInside || c->ownerSrl != 0 || c->isExplore) {
      return Fail(kFailBadRequest);
    }
    points += BanishPointOf(*c);
  }
  if (isInside) {
    // At least one grade 2 citizen must stay inside: with three there, two may go but not all
    // three.
    const auto inside = std::count_if(player.citizens.begin(), player.citizens.end(),
                                      [](const SandboxCitizenState& c) { return c.grade == 2 && c.isInside; });
    if (inside - static_cast<std::int64_t>(srls.size()) < 1) return Fail(kFailRefused);
  }
  std::erase_if(player.citizens,
                [&](const SandboxCitizenState& c) { return std::find(srls.begin(), srls.end(), c.srl) != srls.end(); });
  // Travellers keep isInside and can be banished, so their expeditions go with them; otherwise an
  // entry would name a citizen that no longer exists and keep its theme busy.
  std::erase_if(player.autoExplores, [&](const SandboxAutoExploreState& a) {
    return std::find(srls.begin(), srls.end(), a.characterSrl) != srls.end();
  });
  player.banishPoint = static_cast<int>(WalletAdd(player.banishPoint, points));
  PlainMap onUser;
  onUser.Add("banishPoint", player.banishPoint);
  return Reply(PlainMap{}, std::move(onUser));
}

ScriptedReply SandboxCare::RewardBanish(const ReceivedRequest& request) {
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (player.banishPoint < kGachaBanishPoint) return Fail(kFailRefused);
    // Only the price is taken and the rest is kept: 250 points leave 150.
    player.banishPoint -= kGachaBanishPoint;
    // The draws go round: gold, rubies, materials.
    static constexpr std::array<std::array<int, 3>, 3> kDraws{{{1, 0, 500}, {2, 0, 5}, {7, 101, 3}}};
    // The count before the increment picks the row, so draws 0, 1, 2 and 3 give 500 gold, 5
    // rubies, three of item 101 and 500 gold again.
    const auto& draw = kDraws[static_cast<std::size_t>(player.banishDrawCnt++ % 3)];
    PlainList rewards;
    rewards.Add(Pay(player, draw[0], draw[1], draw[2]));
    PlainMap ret;
    ret.Add("rewards", std::move(rewards));
    // Gold and rubies reach the client's wallet through the reward cards.
    PlainMap onUser;
    onUser.Add("banishPoint", player.banishPoint);
    return Reply(std::move(ret), std::move(onUser));
  });
}

// ---- challenge rewards ------------------------------------------------------------------------

ScriptedReply SandboxCare::RewardChallenge(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const auto themaId = body ? IntMember(*body, "themaId") : std::nullopt;
  const auto rewardId = body ? IntMember(*body, "challengeReward") : std::nullopt;
  if (!themaId || !rewardId) return Fail(kFailBadRequest);
  // Theme and id must both match, so a valid id sent with the other theme is a bad request. The
  // result points into the constant table and can be used inside the transaction.
  const auto reward = std::find_if(kChallengeRewards.begin(), kChallengeRewards.end(), [&](const ChallengeReward& r) {
    return r.themaId == *themaId && r.id == *rewardId;
  });
  if (reward == kChallengeRewards.end()) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    auto& got = player.challengeRewardIds;
    // Each reward is paid once; this check and the push_back below run in the same transaction.
    if (std::find(got.begin(), got.end(), reward->id) != got.end()) return Fail(kFailRefused);
    int points = 0;
    for (const SandboxMapState& map : player.maps) {
      // Map 100 adds no stars. With 3 stars on map 1 and 2 on map 2, theme 1 has 5 points: enough
      // for the reward at 4, not for the one at 6.
      if (map.mapId != 100 && ThemaOfMap(map.mapId) == reward->themaId) points += map.star;
    }
    if (points < reward->star) return Fail(kFailShort);
    got.push_back(reward->id);
    PlainList rewards;
    rewards.Add(Pay(player, reward->type, reward->refId, reward->ref));
    PlainMap ret;
    ret.Add("rewards", std::move(rewards));
    return Reply(std::move(ret));
  });
}

TolvyJson::PlainList SandboxCare::ChallengeList(const SandboxPlayerState& player) {
  PlainList list;
  // The themes are listed by hand, so a theme added to kChallengeRewards must be added here too or
  // its claims are not listed.
  for (const int thema : {1, 2}) {
    PlainList ids;
    for (const ChallengeReward& r : kChallengeRewards) {
      const auto& got = player.challengeRewardIds;
      // Walking the reward table rather than the claims gives the ids in table order, whatever
      // order they were claimed in.
      if (r.themaId == thema && std::find(got.begin(), got.end(), r.id) != got.end()) ids.Add(r.id);
    }
    // A theme without a claimed reward is left out instead of being sent with an empty list.
    if (ids.Size() > 0) list.Add(PlainMap({{"themaId", thema}, {"challengeReward", std::move(ids)}}));
  }
  return list;
}

}  // namespace standin
