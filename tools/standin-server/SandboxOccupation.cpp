// The sandbox's occupation answers: the battle's start (fuel and gold) and its end (the
// clear with its rewards, or the penalties).

#include "standin-server/SandboxOccupation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "json/PlainValue.h"
#include "standin-server/SandboxState.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailFuel = 1;
constexpr int kFailGold = 2;
constexpr int kFailNotOpen = 3;
constexpr int kFailNoBattle = 4;
constexpr int kRewardGold = 1;
constexpr int kRewardRuby = 2;
constexpr int kRewardGacha = 5;
constexpr int kRewardItem = 7;
/// What one gacha box of the rewards gives in the sandbox: a material.
constexpr int kBoxMaterialId = 101;

/// The sample table "occupations".
const SandboxOccupationTarget kTargets[] = {
    {1, 100, 3, {{kRewardGold, 0, 1000}, {kRewardGacha, 27, 1}}},
    {2, 150, 5, {{kRewardGold, 0, 2000}, {kRewardItem, 103, 2}}},
    {3, 250, 12, {{kRewardRuby, 0, 30}, {kRewardGacha, 25, 1}}},
};

// Keeps a wallet total within a signed 32-bit number: 2147483000 plus 1000 stays at 2147483647.
std::int64_t Capped(std::int64_t value) { return std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()); }

}  // namespace

// Targets are found by id in a static table, so the pointer outlives the call. No row has id 0,
// which lets CaptureEnd read null as "no battle under way".
const SandboxOccupationTarget* SandboxOccupation::SampleTarget(int id) {
  for (const SandboxOccupationTarget& target : kTargets) {
    if (target.id == id) return &target;
  }
  return nullptr;
}

void SandboxOccupation::Install(StandinServer& server) {
  m_rSandbox.Route(server, "occupation/captureStart", [this](const ReceivedRequest& r) { return CaptureStart(r); });
  m_rSandbox.Route(server, "occupation/captureEnd", [this](const ReceivedRequest& r) { return CaptureEnd(r); });
}

// Starts a battle: the target must be the next one in order, and its fuel and gold are taken at
// once, not at the end.
ScriptedReply SandboxOccupation::CaptureStart(const ReceivedRequest& request) {
  const std::optional<std::int64_t> id = RequestInt(request, "id");
  // The range is checked before the cast to int, as 4294967297 would otherwise shrink to 1 and
  // pass for the first target.
  if (!id || *id <= 0 || *id > std::numeric_limits<std::int32_t>::max()) return Fail(kFailBadRequest);
  const SandboxOccupationTarget* target = SampleTarget(static_cast<int>(*id));
  if (target == nullptr) return Fail(kFailBadRequest);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    PlainMap onUser;
    // Stands before the order and fund checks, so a repeated start succeeds even when the first
    // one used up the player's last fuel.
    if (player.occupationBattleId == target->id) {
      // This battle is under way already (a start sent again): answered, not paid again.
      onUser.Add("fuel", player.fuel);
      onUser.Add("gold", player.gold);
      return Reply(PlainMap{}, std::move(onUser));
    }
    // Targets open one after another, and the last entry is the newest clear. No clears open
    // target 1, and clears of 1 and 2 open target 3. After target 3 the next would be 4, which has
    // no row, so nothing more can start.
    const int open = player.occupations.empty() ? 1 : player.occupations.back() + 1;
    if (target->id != open) return Fail(kFailNotOpen);
    std::int64_t citizens = 0;
    // Only citizens of grade 2 who are inside count; mutants and waiting citizens cost nothing.
    for (const SandboxCitizenState& c : player.citizens) citizens += c.grade == 2 && c.isInside ? 1 : 0;
    // The gold is a price per citizen: at 100 gold, four citizens cost 400 and none cost nothing.
    // The product is made in 64 bits so that it can't overflow an int.
    const std::int64_t gold = static_cast<std::int64_t>(target->gold) * citizens;
    // Both funds are tested before either is taken, so a lack of gold doesn't cost fuel.
    if (player.fuel < target->fuel) return Fail(kFailFuel);
    if (player.gold < gold) return Fail(kFailGold);
    player.fuel -= target->fuel;
    player.gold -= gold;
    // This id is the only sign of a running battle: it answers a repeated start and lets
    // CaptureEnd through.
    player.occupationBattleId = target->id;
    onUser.Add("fuel", player.fuel);
    onUser.Add("gold", player.gold);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

// Ends the running battle. The request doesn't name the target; it comes from the id that
// CaptureStart stored.
ScriptedReply SandboxOccupation::CaptureEnd(const ReceivedRequest& request) {
  // The whole request is read before anything changes.
  const std::optional<PlainMap> body = RequestMap(request);
  const PlainValue* isClearValue = body ? body->Find("isClear") : nullptr;
  if (isClearValue == nullptr || isClearValue->GetBool() == nullptr) return Fail(kFailBadRequest);
  const bool isClear = *isClearValue->GetBool();
  std::vector<std::int64_t> srls;
  // The penalty list is needed only for a lost battle; on a clear it isn't even looked at.
  if (!isClear) {
    const PlainValue* list = body->Find("penaltySrls");
    if (list == nullptr || !list->IsList() || !list->GetList()) return Fail(kFailBadRequest);
    for (const PlainValue& srl : *list->GetList()) {
      const std::optional<std::int64_t> value = srl.GetInteger();
      if (!value) return Fail(kFailBadRequest);
      srls.push_back(*value);
    }
  }
  const std::string digest = BodyDigest(request.json);
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    const SandboxOccupationTarget* target = SampleTarget(player.occupationBattleId);
    // The digest is compared only when no battle runs. Two lost battles can send the same body,
    // and while a new one is under way that body has to count as its real end, not as a repeat.
    if (target == nullptr) {
      // The last end sent again (its reply was lost): the same reply, nothing changes.
      if (!player.occupationEndDigest.empty() && player.occupationEndDigest == digest) {
        return ScriptedReply::Envelope(player.occupationEndReply);
      }
      return Fail(kFailNoBattle);
    }
    // Cleared for a win and a loss alike, so a second end can't pay the rewards again.
    player.occupationBattleId = 0;
    const ScriptedReply reply = EndBattle(player, *target, isClear, srls);
    // Digest and reply are stored as a pair and replace those of the battle before, so only the
    // latest end can be repeated.
    player.occupationEndDigest = digest;
    player.occupationEndReply = reply.envelope;
    return reply;
  });
}

// Applies the outcome to the player and builds the reply that CaptureEnd stores. A loss adds
// nothing to the cleared targets, so the same target stays open and a new try is paid for again.
ScriptedReply SandboxOccupation::EndBattle(SandboxPlayerState& player, const SandboxOccupationTarget& target,
                                           bool isClear, const std::vector<std::int64_t>& srls) {
  if (!isClear) {
    for (const std::int64_t srl : srls) {
      SandboxCitizenState* citizen = player.FindCitizen(srl);
      // Unknown ids and mutants are skipped, so one stale id doesn't stop the penalties of the
      // others.
      if (citizen == nullptr || citizen->grade != 2) continue;
      citizen->hp = 1;
      citizen->rp = 0;
    }
    return Reply(PlainMap{});
  }
  // Keeps each target in the list once, with the newest clear last, as CaptureStart relies on the
  // last entry.
  if (std::find(player.occupations.begin(), player.occupations.end(), target.id) == player.occupations.end()) {
    player.occupations.push_back(target.id);
  }
  PlainList rewards;
  for (const SandboxReward& reward : target.rewards) {
    // Type and id are copied because a gacha box is rewritten below while the table row is
    // constant.
    int type = reward.type;
    int refId = reward.refId;
    if (type == kRewardGold) player.gold = Capped(player.gold + reward.ref);
    if (type == kRewardRuby) player.ruby = Capped(player.ruby + reward.ref);
    // Has to come before the item branch, which then stocks the result. The box {5, 27, 1} becomes
    // {7, 101, 1}: one material 101 in the inventory, and the reply names that item instead of the
    // box.
    if (type == kRewardGacha) {
      type = kRewardItem;
      refId = kBoxMaterialId;
    }
    if (type == kRewardItem) player.inventory[refId] += reward.ref;
    rewards.Add(PlainMap({{"type", type}, {"refId", refId}, {"ref", reward.ref}}));
  }
  PlainMap ret;
  ret.Add("rewards", std::move(rewards));
  // Only the wallet totals are sent here; items gained appear in the rewards list alone.
  PlainMap onUser;
  onUser.Add("gold", player.gold);
  onUser.Add("ruby", player.ruby);
  return Reply(std::move(ret), std::move(onUser));
}

}  // namespace standin
