// The "global" block of a reply. Sections: the per-api exceptions, the check of the whole
// block, the top-level keys, the "onUser" keys in their fixed order.

#include "game/GlobalSync.h"

#include <array>
#include <cstdint>
#include <string>

#include "data/RewardManager.h"
#include "data/StorageManager.h"
#include "frame/LanguageManager.h"
#include "game/ApiRoutesSupport.h"
#include "json/JsonRead.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/BuffManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "services/AnalyticsManager.h"
#include "services/LocalPushManager.h"
#include "services/SocialManager.h"

namespace {

using TolvyJson::JsonObjectCollection;

// ApplyGold compares these paths with the request's m_strApi to decide which reports a gold change
// raises. A path that matches none of the four still gets its gold set, without a report.
constexpr std::string_view kProcProduction = "shelterFloor/procProduction";
constexpr std::string_view kRewardRandomEvent = "lobby/rewardRandomEvent";
constexpr std::string_view kRewardAd = "lobby/rewardAd";
constexpr std::string_view kWeeklyRank = "pvp/getWeeklyRank";

// "post/reward" stands in this list and in the ruby list below, so its reply changes neither
// currency through the sync. "lobby/rewardAd" is in the ruby list alone, so its gold is applied
// and its rubies are not.
constexpr std::array<std::string_view, 1> kGoldKeptApis{"post/reward"};
// A market purchase is not among them: its totals are what the client shows, and the
// price is never taken on the device.
constexpr std::array<std::string_view, 6> kRubyKeptApis{
    "lobby/rewardAd",     "post/reward",       "occupation/captureEnd",
    "lobby/rewardBanish", "pvp/getWeeklyRank", "lobby/rewardTutorial",
};

/// A gold gain of at least this much from one collection earns "Achievement_1".
constexpr std::int64_t kBigCollectionGold = 1000;

// Selects the reader in CheckKey. A new value needs its own case there, since a Kind without one
// would let its key pass unchecked.
enum class Kind { Int, Int64, Bool, Text };

// Pairs a key with the reader that ApplyOnUser uses for it. If the two drift apart, a bad value
// gets past Check and throws halfway through applying.
struct KeyKind {
  std::string_view m_strKey;
  Kind m_eKind;
};

// Every "onUser" key the sync applies, with the reader it is applied with.
constexpr std::array<KeyKind, 25> kOnUserKeys{{
    {"gold", Kind::Int},
    {"lastProcDailyRewardDay", Kind::Int},
    {"ruby", Kind::Int},
    {"pay_ruby", Kind::Int},
    {"fuel", Kind::Int},
    {"lastProductTs", Kind::Int64},
    {"lastRefreshMissionTs", Kind::Int64},
    {"productCnt", Kind::Int},
    {"countryCode", Kind::Text},
    {"inventoryLevel", Kind::Int},
    {"pvpWinCnt", Kind::Int},
    {"pvpLoseCnt", Kind::Int},
    {"bp", Kind::Int},
    {"isSkipAdMovie", Kind::Bool},
    {"isSkipAdForward", Kind::Bool},
    {"expireProtectTs", Kind::Int64},
    {"missionClearCnt", Kind::Int},
    {"tutorialProcType", Kind::Int},
    {"shelterUpgradeCnt", Kind::Int},
    {"lastLobbyRandomAdTs", Kind::Int64},
    {"isMatchAllow", Kind::Int},
    {"tutorialDepth", Kind::Int},
    {"tutorialReward", Kind::Int},
    {"banishPoint", Kind::Int},
    {"pvpSearchCnt", Kind::Int},
}};

// Reads the key for the sake of the exception alone; the value is dropped. An absent key is
// accepted, because a reply carries just the keys that changed or matter to it.
void CheckKey(const JsonObjectCollection& obj, const KeyKind& key) {
  if (!obj.Item(key.m_strKey)) {
    return;
  }
  switch (key.m_eKind) {
    case Kind::Int: TolvyJson::ReadInt(obj, key.m_strKey); break;
    case Kind::Int64: TolvyJson::ReadInt64(obj, key.m_strKey); break;
    case Kind::Bool: TolvyJson::ReadBool(obj, key.m_strKey); break;
    case Kind::Text: TolvyJson::ReadString(obj, key.m_strKey); break;
  }
}

// The template lets one search serve lists of different lengths, here 1 and 6 entries. The whole
// path must match, including its case and its part before the slash.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view api) {
  for (std::string_view entry : list) {
    if (entry == api) {
      return true;
    }
  }
  return false;
}

// Looked up afresh on each call and tested for null by its callers, since replies can also arrive
// while another scene is shown.
LobbyScene_Controller* LobbyController() { return routes::SceneComponent<LobbyScene_Controller>(); }

}  // namespace

bool GlobalSync::IsGoldKept(std::string_view api) { return Contains(kGoldKeptApis, api); }

bool GlobalSync::IsRubyKept(std::string_view api) { return Contains(kRubyKeptApis, api); }

// Runs the throwing reads up front and stores nothing, so that ParseGlobalData can apply the block
// without stopping in the middle. A key added to the apply code belongs here too, with the same
// reader.
void GlobalSync::Check(const WebServer::RequestData& request, const JsonObjectCollection& global) {
  CheckKey(global, {"postCnt", Kind::Int});
  // At the top level this key is a boolean, while the key of the same name inside "onUser" is read
  // as an integer.
  CheckKey(global, {"isMatchAllow", Kind::Bool});
  if (!global.Item("onUser")) {
    return;
  }
  const TolvyJson::JsonObjectCollectionPtr onUser = TolvyJson::ReadObject(global, "onUser");
  for (const KeyKind& key : kOnUserKeys) {
    CheckKey(*onUser, key);
  }
  // This object has no fixed keys, so the table can't cover it. Each member's name must itself be
  // integer text and its value an integer: {"3": 2} passes, {"x": 2} throws. Null entries are
  // skipped.
  if (const TolvyJson::JsonObjectCollectionPtr stock = TolvyJson::ReadOptObject(*onUser, "prepareBuffCntPerId")) {
    for (const auto& member : *stock) {
      if (member) {
        TolvyJson::ParseIntText(member->GetName(), "prepareBuffCntPerId member name");
        TolvyJson::ToInt(member->GetValue(), member->GetName());
      }
    }
  }
  // ApplyGold needs "adType" from the request for this api. Asking for it now makes a missing one
  // fail before the storage count or any other value has been changed.
  if (onUser->Item("gold") && request.m_strApi == kRewardAd && !IsGoldKept(request.m_strApi)) {
    routes::ReqInt(request.m_dData, "adType");
  }
}

void GlobalSync::ParseGlobalData(WebServer::RequestData& request, const JsonObjectCollection& global) {
  // Has to stay first: from the next statement on, values go straight into the managers and
  // nothing rolls them back.
  Check(request, global);

  PlayerManager& player = PlayerManager::GetInst();
  // The count is stored before the lobby is told to update, and it is stored even when no lobby
  // controller exists.
  if (const auto postCnt = TolvyJson::ReadOptInt(global, "postCnt")) {
    StorageManager::GetInst().m_iNowStorageCount = *postCnt;
    if (LobbyScene_Controller* lobby = LobbyController()) {
      lobby->StorageCountUpdate();
    }
  }
  // Matching is only ever switched on here; false changes nothing.
  if (TolvyJson::ReadOptBool(global, "isMatchAllow").value_or(false)) {
    player.m_isPvPMatch = true;
  }
  // The presence of the key is the signal; its value is not read.
  if (global.Item("onProcDailyRewardDay")) {
    player.m_isGetDailyReward = true;
  }
  if (const TolvyJson::JsonObjectCollectionPtr onUser = TolvyJson::ReadOptObject(global, "onUser")) {
    ApplyOnUser(request, *onUser);
  }
}

// Works out the gain from the balance still held, sends the reports that belong to the api, and
// sets the new balance last. Setting it earlier would make the gain 0 in every report.
void GlobalSync::ApplyGold(const WebServer::RequestData& request, int gold) {
  PlayerManager& player = PlayerManager::GetInst();
  // Subtracts in 64 bits so that the difference of two ints can't overflow. With 500 held and 1700
  // in the reply the gain is 1200, which passes the threshold of 1000 below.
  const std::int64_t wideGain = static_cast<std::int64_t>(gold) - player.GetGold();
  const int gain = static_cast<int>(wideGain);
  const std::string_view api = request.m_strApi;
  if (api == kProcProduction) {
    AnalyticsManager& analytics = AnalyticsManager::GetInst();
    analytics.FirstCreateGold();
    analytics.CreateGold(gain);
    if (wideGain >= kBigCollectionGold) {
      SocialManager::GetInst().ReportProgress("Achievement_1", 100.0f);
    }
    SocialManager::GetInst().ReportScore(gain, "Leaderboard_1");
  } else if (api == kRewardRandomEvent) {
    player.m_iRandomEventGold = gain;
    AnalyticsManager::GetInst().RandomEventReward(player.m_iRandomEventGold);
  } else if (api == kRewardAd) {
    const int adType = routes::ReqInt(request.m_dData, "adType");
    // Other ad types raise no report, but their gold is still set below.
    if (adType == 2) {
      AnalyticsManager::GetInst().LobbyAdReward(gain);
    } else if (adType == 3) {
      AnalyticsManager::GetInst().ExploreRetrunAdReward(gain);
    }
  }
  // For the weekly rank the balance stays as it is and the synced flag is not raised. Its path is
  // also in the ruby list, so that reply leaves both currencies alone.
  if (api != kWeeklyRank) {
    player.SetGold(gold);
    RewardManager::GetInst().m_isGoldSynced = true;
  }
}

// Applies the keys one by one, each independent of the others being present. Order matters in
// places: the notification uses the old production count, and the gold reports use the old
// balance.
void GlobalSync::ApplyOnUser(const WebServer::RequestData& request, const JsonObjectCollection& onUser) {
  using TolvyJson::ReadOptInt;
  using TolvyJson::ReadOptInt64;
  PlayerManager& player = PlayerManager::GetInst();
  const std::string_view api = request.m_strApi;

  if (const auto gold = ReadOptInt(onUser, "gold"); gold && !IsGoldKept(api)) {
    ApplyGold(request, *gold);
    if (const auto day = ReadOptInt(onUser, "lastProcDailyRewardDay")) {
      player.m_iLastDailyRewardDay = *day;
    }
  }
  // One test covers both ruby balances. The synced flags are set per balance, so a reply with just
  // "ruby" leaves m_isPayRubySynced untouched.
  if (!IsRubyKept(api)) {
    if (const auto ruby = ReadOptInt(onUser, "ruby")) {
      player.SetRuby(*ruby);
      RewardManager::GetInst().m_isRubySynced = true;
    }
    if (const auto payRuby = ReadOptInt(onUser, "pay_ruby")) {
      player.SetPayRuby(*payRuby);
      RewardManager::GetInst().m_isPayRubySynced = true;
    }
  }
  if (const auto fuel = ReadOptInt(onUser, "fuel")) player.SetFuel(*fuel);
  if (const auto lastProductTs = ReadOptInt64(onUser, "lastProductTs")) {
    // The wait of the next production follows the count held before "productCnt" below.
    LocalPushManager::Instance().SetNotification(LocalPushManager::NotificationType::CreateGold,
                                                 LanguageManager::GetInst().GetText("PUSH_CREATE_GOLD"),
                                                 RoomManager::GetInst().GetCreateGoldTime(player.m_iCreateGoldCount));
    player.m_iLastCreateTime = *lastProductTs;
  }
  if (const auto ts = ReadOptInt64(onUser, "lastRefreshMissionTs")) {
    MissionManager::GetInst().m_iLastFreeMissionChangeTs = *ts;
  }
  // Must stay after the "lastProductTs" step, which reads m_iCreateGoldCount for the wait time.
  // With a held count of 4 and a "productCnt" of 5, the notification is timed by 4.
  if (const auto productCnt = ReadOptInt(onUser, "productCnt")) {
    SocialManager::GetInst().ReportProgress("Achievement_2", 100.0f);
    player.m_iCreateGoldCount = *productCnt;
  }
  if (const auto countryCode = TolvyJson::ReadOptString(onUser, "countryCode")) {
    player.m_strNationCode = *countryCode;
  }
  if (const auto level = ReadOptInt(onUser, "inventoryLevel")) {
    InventoryManager::GetInst().m_iNowInventoryLevel = *level;
  }
  if (const auto win = ReadOptInt(onUser, "pvpWinCnt")) player.m_iPvPWin = *win;
  if (const auto lose = ReadOptInt(onUser, "pvpLoseCnt")) player.m_iPvPLose = *lose;
  if (const auto bp = ReadOptInt(onUser, "bp")) {
    player.m_iPvPBP = *bp;
    SocialManager::GetInst().ReportScore(*bp, "Leaderboard_2");
  }
  if (const auto skip = TolvyJson::ReadOptBool(onUser, "isSkipAdMovie")) player.m_isSkipAdVideo = *skip;
  // "isSkipAdForward" is checked with the block and not kept.
  if (const auto protect = ReadOptInt64(onUser, "expireProtectTs")) player.m_iProtectTime = *protect;
  if (const auto clearCnt = ReadOptInt(onUser, "missionClearCnt")) player.m_iMissionClearCnt = *clearCnt;
  // Detects the change from not cleared to cleared. A first nonzero value raises
  // m_isTutorialFirstClear; the same value in a later reply finds wasClear true and leaves the
  // flag alone.
  if (const auto procType = ReadOptInt(onUser, "tutorialProcType")) {
    const bool wasClear = player.m_isClearTutorial;
    player.m_isClearTutorial = *procType != 0;
    if (!wasClear && player.m_isClearTutorial) {
      player.m_isTutorialFirstClear = true;
    }
  }
  if (const auto upgradeCnt = ReadOptInt(onUser, "shelterUpgradeCnt")) player.m_iShelterUpgradeCnt = *upgradeCnt;
  // Stands outside the gold branch, so the day is also stored when "gold" is absent or kept, as
  // for "post/reward".
  if (const auto day = ReadOptInt(onUser, "lastProcDailyRewardDay")) player.m_iLastDailyRewardDay = *day;
  if (const auto adTs = ReadOptInt64(onUser, "lastLobbyRandomAdTs")) player.m_iLastLobbyRandomAdBoxTs = *adTs;
  // An absent key gives an empty optional, which never equals 1. As at the top level, matching can
  // be switched on here but not off.
  if (ReadOptInt(onUser, "isMatchAllow") == 1) {
    player.m_isPvPMatch = true;
  }
  // Tests for the key itself, because an absent key must leave the stock alone while a present one
  // clears it first.
  if (onUser.Item("prepareBuffCntPerId")) {
    // The server's object replaces the whole stock; null empties it.
    BuffManager& buffs = BuffManager::GetInst();
    buffs.ParsePrepareBuffClear();
    if (const TolvyJson::JsonObjectCollectionPtr stock = TolvyJson::ReadOptObject(onUser, "prepareBuffCntPerId")) {
      buffs.ParsePrepareBuff(*stock);
    }
  }
  // The step is stored before the alarm checks it. When "tutorialReward" comes too, the check runs
  // again after that value is stored.
  if (const auto depth = ReadOptInt(onUser, "tutorialDepth")) {
    player.m_iGuideStep = *depth;
    GuideStepClearCheck();
  }
  if (const auto reward = ReadOptInt(onUser, "tutorialReward")) {
    player.m_isGuideClear = *reward != 0;
    GuideStepClearCheck();
  }
  if (const auto banish = ReadOptInt(onUser, "banishPoint")) player.SetBanishPoint(*banish);
  if (const auto search = ReadOptInt(onUser, "pvpSearchCnt")) player.m_pvpSearchCnt = *search;
}

void GlobalSync::GuideStepClearCheck() {
  LobbyScene_Controller* lobby = LobbyController();
  if (lobby != nullptr && lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->GuideStepClearCheck();
  }
}
