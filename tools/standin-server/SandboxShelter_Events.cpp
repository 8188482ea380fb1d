// The sandbox's answers for map unlocks, the guide steps' rewards, the lobby's random ad box
// and the cross promotion.
//
// Sections: sample rows, maps, guide steps, ad box and promotion.

#include "standin-server/SandboxShelter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "json/PlainValue.h"
#include "standin-server/SandboxWire.h"

namespace standin {

namespace {

using namespace wire;

constexpr int kFailCondition = 1;
constexpr int kFailGold = 2;
constexpr int kFailDone = 3;
constexpr int kFailUnknown = 4;
constexpr std::size_t kMaxPromoCode = 64;

/// The chain of content/tables/maps.txt: each map's next map (0 for the last) and unlock gold.
struct MapRow {
  int id;
  int nextId;
  int unlockGold;
};
constexpr std::array<MapRow, 5> kMaps{{{100, 1, 0}, {1, 2, 500}, {2, 3, 1500}, {3, 4, 3000}, {4, 0, 6000}}};
constexpr int kFirstMapId = 100;

/// The rewards of content/tables/guide_steps.txt by step id 1..5: {reward type, amount}.
constexpr std::array<std::array<int, 2>, 5> kGuideSteps{{{1, 300}, {1, 500}, {2, 10}, {1, 800}, {2, 20}}};

const MapRow* FindMapRow(int mapId) {
  const auto row = std::find_if(kMaps.begin(), kMaps.end(), [&](const MapRow& r) { return r.id == mapId; });
  return row != kMaps.end() ? &*row : nullptr;
}

/// The map the chain from map 100 opens next for the player (0 when every map is open).
int NextLockedMap(SandboxPlayerState& player) {
  const MapRow* row = FindMapRow(kFirstMapId);
  while (row != nullptr && row->nextId != 0 && player.FindMap(row->nextId) != nullptr) row = FindMapRow(row->nextId);
  return row != nullptr ? row->nextId : 0;
}

}  // namespace

int SandboxShelter::GuideStepCount() { return static_cast<int>(kGuideSteps.size()); }

// ---- maps ----------------------------------------------------------------------------------------

ScriptedReply SandboxShelter::UnlockMap(Sandbox& sandbox, const ReceivedRequest& request) {
  const auto mapId = RequestInt(request, "mapId");
  if (!mapId) return Fail(kFailBadRequest);
  const MapRow* row = FindMapRow(static_cast<int>(*mapId));
  if (row == nullptr) return Fail(kFailUnknown);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (player.FindMap(row->id) != nullptr) return Fail(kFailDone);
    if (NextLockedMap(player) != row->id) return Fail(kFailCondition);
    if (player.gold < row->unlockGold) return Fail(kFailGold);
    player.gold -= row->unlockGold;
    player.maps.push_back({row->id, false, 0, 0});
    PlainMap onUser;
    onUser.Add("gold", player.gold);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

// ---- guide steps ---------------------------------------------------------------------------------

ScriptedReply SandboxShelter::RewardTutorial(Sandbox& sandbox, const ReceivedRequest& request) {
  const auto depth = RequestInt(request, "tutorialDepth");
  if (!depth) return Fail(kFailBadRequest);
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (*depth != player.guideStep || player.guideStep < 1 || player.guideStep > GuideStepCount()) {
      return Fail(kFailCondition);
    }
    const auto& [type, amount] = kGuideSteps[static_cast<std::size_t>(player.guideStep - 1)];
    if (type == 1) {
      player.gold = WalletAdd(player.gold, amount);
    } else {
      player.ruby = WalletAdd(player.ruby, amount);
    }
    ++player.guideStep;
    PlainList reward;
    reward.Add(PlainMap({{"type", type}, {"refId", 0}, {"ref", amount}}));
    PlainMap ret;
    ret.Add("reward", std::move(reward));
    // The wallet reaches the client through the reward card.
    PlainMap onUser;
    onUser.Add("tutorialDepth", player.guideStep);
    onUser.Add("tutorialReward", player.guideStep <= GuideStepCount() ? 1 : 0);
    return Reply(std::move(ret), std::move(onUser));
  });
}

// ---- ad box and promotion ------------------------------------------------------------------------

ScriptedReply SandboxShelter::RefreshRandomAdTs(Sandbox& sandbox, const ReceivedRequest& request) {
  return sandbox.Store().Transact(request, [](SandboxPlayerState& player) {
    player.lastLobbyRandomAdTs = NowSeconds();
    PlainMap onUser;
    onUser.Add("lastLobbyRandomAdTs", player.lastLobbyRandomAdTs);
    return Reply(PlainMap{}, std::move(onUser));
  });
}

ScriptedReply SandboxShelter::Promo(Sandbox& sandbox, const ReceivedRequest& request) {
  const std::optional<PlainMap> map = RequestMap(request);
  const PlainValue* code = map ? map->Find("userCode") : nullptr;
  const std::string* text = code != nullptr ? code->GetString() : nullptr;
  if (text == nullptr) return Fail(kFailBadRequest);
  const bool isValid = !text->empty() && text->size() <= kMaxPromoCode;
  return sandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!isValid) return Fail(kFailCondition);
    if (player.isPromoTaken) return Fail(kFailDone);
    player.isPromoTaken = true;
    return Reply(PlainMap{});
  });
}

}  // namespace standin
