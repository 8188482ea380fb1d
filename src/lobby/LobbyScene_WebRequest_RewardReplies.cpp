// Reply handlers of rewards, the mailbox, missions, the market, the PvP and occupation
// screens, the tutorial's end and the promotion code. The parsers have filled the reward
// queue, the mailbox, the market and the raid state; most handlers close the panel the
// player acted in and open the reward result panel with a panel state and a box type.
//
// Sections: helpers, rewards and mailbox, missions, market, PvP and occupation, tutorial and
// promotion.

#include <string>

#include "data/GlobalManager.h"
#include "data/GuideManager.h"
#include "data/MarketManager.h"
#include "data/RewardResultKinds.h"
#include "engine/core/GameObject.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"

namespace {

// Reward result panel states and box types, as the router passes them.
constexpr int State(rewardresult::State state) { return static_cast<int>(state); }
// State and Box turn the enums into the plain ints that OpenRewardResultPanel takes. Both
// arguments then have the same type, so the compiler will not notice if they are swapped: the
// state goes first, the box second.
constexpr int Box(rewardresult::BoxType box) { return static_cast<int>(box); }
constexpr int kStorage = State(rewardresult::State::Storage);
constexpr int kExploreReturnBox = State(rewardresult::State::ExploreReturnBox);
constexpr int kLobbyRandomAdBox = State(rewardresult::State::LobbyRandomAdBox);
constexpr int kLobbyMarket = State(rewardresult::State::LobbyMarket);
constexpr int kGuideMissionReward = State(rewardresult::State::GuideMissionReward);
constexpr int kBanishPointGacha = State(rewardresult::State::BanishPointGacha);
constexpr int kChallengeReward = State(rewardresult::State::ChallengeReward);
constexpr int kGold = Box(rewardresult::BoxType::Gold);
constexpr int kRuby = Box(rewardresult::BoxType::Ruby);
constexpr int kDefault = Box(rewardresult::BoxType::Default);
constexpr int kAdBox = Box(rewardresult::BoxType::AdBox);

// Does nothing when no sound manager exists, so a handler can run without one.
void Sound(const char* name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Reads a key of the request that was sent, not of the reply. A missing key throws a JsonError
// that names it, so the keys in the request methods and in these handlers must stay the same. The
// reference points into the request and is valid only as long as that map is.
const TolvyJson::PlainValue& Member(const TolvyJson::PlainMap& request, const char* key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) throw TolvyJson::JsonError(std::string("request member \"") + key + "\" is missing");
  return *value;
}

/// Hides a panel without its close steps (the backdrop stays as it is).
void HideOnly(engine::GameObject* panel) {
  if (panel != nullptr) panel->SetActive(false);
}

}  // namespace

// --- rewards and mailbox --------------------------------------------------------------------------

void LobbyScene_WebRequest::UnlockMapComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The map id comes from the request, as UnlockMap sent it. It is read before any panel is
  // touched, so a missing key leaves the lobby as it was.
  const int mapId = TolvyJson::ToInt(Member(request, "mapId"), "mapId");
  // One map, named by a constant, also unlocks the occupation mode, and unlocking it brings up an
  // extra notice. The map panel is opened afterwards in either case.
  if (mapId == GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID")) {
    lobby->OpenOkPanel(Text("INVASION_UNLOCK_SHOW"), UI_Ok::State::UnlockOccupation);
  }
  lobby->SetGoodsUI();
  lobby->OpenMapSelectPanel();
}

void LobbyScene_WebRequest::StorageGetComplete() {
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenStorageListPanel();
}

void LobbyScene_WebRequest::StorageRewardComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Mailbox rewards can change the goods and add citizens, so the goods display and both alarm
  // checks are brought up to date before the panels change. The alarm object is optional.
  lobby->SetGoodsUI();
  if (lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->WaitMutationCheck();
    lobby->m_pAlarm->WaitCitizenCheck();
  }
  // The mailbox closes before the result panel opens, the order used by the other reward handlers
  // here.
  lobby->CloseStorageListPanel();
  lobby->OpenRewardResultPanel(kStorage, kDefault);
}

void LobbyScene_WebRequest::StorageDeleteComplete() {
  if (m_pLobbyScene != nullptr) m_pLobbyScene->CloseStorageListPanel();
}

// The info panel is closed first for any type. Type 1 is the lobby's random box, and types 2 and 3
// are expedition return boxes; another value closes the info panel and shows no result.
void LobbyScene_WebRequest::RewardAdExploreEndComplete(int adType) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The hook replaces the plain hide when it is installed; exactly one of the two runs.
  // BanishPointGachaComplete uses the same pattern.
  if (LobbyHooks::Get().closeOnlyBoxRewardInfo) {
    LobbyHooks::Get().closeOnlyBoxRewardInfo();
  } else {
    HideOnly(lobby->m_pBoxRewardInfoPanel);
  }
  if (adType == 1) {
    // The box may already be gone, in which case there is nothing to destroy and the result panel
    // still opens. After the destroy the handle is emptied, so that it no longer refers to the
    // removed object.
    if (engine::GameObject* box = lobby->m_pLobbyRandomAdBoxObj.Get()) {
      engine::DestroyImmediate(*box);
      lobby->m_pLobbyRandomAdBoxObj = engine::Ref<engine::GameObject>();
    }
    lobby->OpenRewardResultPanel(kLobbyRandomAdBox, kAdBox);
  } else if (adType == 2 || adType == 3) {
    lobby->OpenRewardResultPanel(kExploreReturnBox, kAdBox);
  }
}

void LobbyScene_WebRequest::LobbyRandomAdReNewComplete() {
  if (m_pLobbyScene != nullptr) m_pLobbyScene->MakeLobbyRandomAdBox();
}

// Finds the guide step through the "tutorialDepth" that was sent and picks the box from its reward
// type: 1 gives gold, 2 gives ruby. For another type, or a step the tables lack, the mission panel
// is closed and no result is shown.
void LobbyScene_WebRequest::GetGuideMissionRewardComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->CloseMissionPanel();
  const auto step =
      GuideManager::GetInst().GetGuideStepData(TolvyJson::ToInt(Member(request, "tutorialDepth"), "tutorialDepth"));
  if (!step) return;
  if (step->m_iRewardType == 1) {
    lobby->OpenRewardResultPanel(kGuideMissionReward, kGold);
  } else if (step->m_iRewardType == 2) {
    lobby->OpenRewardResultPanel(kGuideMissionReward, kRuby);
  }
}

void LobbyScene_WebRequest::BanishPointGachaComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // Same refresh as after a mailbox reward: goods first, then the two alarm checks, as the draw
  // may have added citizens.
  lobby->SetGoodsUI();
  if (lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->WaitMutationCheck();
    lobby->m_pAlarm->WaitCitizenCheck();
  }
  if (LobbyHooks::Get().onlyCloseBanishPoint) {
    LobbyHooks::Get().onlyCloseBanishPoint();
  } else {
    HideOnly(lobby->m_pBanishPointPanel);
  }
  lobby->OpenRewardResultPanel(kBanishPointGacha, kDefault);
}

void LobbyScene_WebRequest::ChallengeRewardGetComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->CloseMapSelectPanel();
  lobby->OpenRewardResultPanel(kChallengeReward, kDefault);
}

// --- missions -------------------------------------------------------------------------------------

void LobbyScene_WebRequest::MissionChangeComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  Sound("etc-sound0016");
  lobby->SetGoodsUI();
  lobby->OpenMissionPanel(true);
}

void LobbyScene_WebRequest::MissionCompleteComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The effect needs a non-empty list, the hook and a position found by it. The hook fills in the
  // position and returns whether it is usable. Only the first id is looked at, which fits
  // MissionComplete sending one. If any part is missing the effect is skipped and the rest of the
  // handler still runs.
  const TolvyJson::PlainListPtr& ids = Member(request, "completeIds").GetList();
  if (ids && ids->Size() > 0 && LobbyHooks::Get().missionRewardPosition) {
    engine::Vector3 from{};
    if (LobbyHooks::Get().missionRewardPosition(TolvyJson::ToInt(ids->At(0), "completeIds"), from)) {
      lobby->GettingGoldEffect(from, 0.0f, 360.0f, 50.0f, 80.0f, 10);
    }
  }
  // The alarm check and the panel refresh run for each completed mission, whether or not the gold
  // effect was played.
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->CompleteMissionCheck();
  lobby->OpenMissionPanel(true);
}

// --- market -----------------------------------------------------------------------------------------

void LobbyScene_WebRequest::MarketBuyComplete(int marketId, bool isInApp) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // A sale the tables lack has no row: nothing to confirm by name, and the default box.
  const auto sale = MarketManager::GetInst().GetMarketSaleData(marketId);
  // Confirmation needs an in-app purchase, a known sale row for the product name, and an installed
  // hook. It comes before the panel work, and the remaining steps run even when it is skipped.
  if (isInApp && sale && LobbyHooks::Get().confirmPendingPurchase) {
    LobbyHooks::Get().confirmPendingPurchase(sale->m_strInAppName);
  }
  lobby->SetGoodsUI();
  if (lobby->m_pAlarm != nullptr) {
    lobby->m_pAlarm->WaitMutationCheck();
    lobby->m_pAlarm->WaitCitizenCheck();
  }
  lobby->CloseMarketPanel();
  // sale.get() may be null here; the lookup takes the pointer and not a reference so that an
  // unknown sale can still be given a box.
  const int boxType = static_cast<int>(rewardresult::BoxTypeOfSale(sale.get()));
  lobby->OpenRewardResultPanel(kLobbyMarket, boxType);
}

// --- PvP and occupation -------------------------------------------------------------------------------

void LobbyScene_WebRequest::GetPvPRankComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr || lobby->m_pLobbyPvP == nullptr) return;
  // An uninstalled hook counts as no previous season, so the ordinary PvP panel opens. When there
  // is one, that panel is closed first and the season's reward panel is shown in its place.
  const bool hasPrevSeason = LobbyHooks::Get().hasPrevSeasonRank && LobbyHooks::Get().hasPrevSeasonRank();
  if (!hasPrevSeason) {
    lobby->m_pLobbyPvP->OpenPvPPanel();
  } else {
    lobby->m_pLobbyPvP->ClosePvPPanel();
    lobby->m_pLobbyPvP->OpenPvPRewardPanel();
  }
}

// A first request opens the rank panel for the type. A refresh instead finds the panel that
// already exists and passes the type to it directly, without going through the lobby's open
// method; if no panel is found, nothing happens.
void LobbyScene_WebRequest::GetTotalRankComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  const int type = TolvyJson::ToInt(Member(request, "type"), "type");
  if (!TolvyJson::ToBool(Member(request, "isRefresh"), "isRefresh")) {
    lobby->OpenTotalRankPanel(type);
  } else if (LobbyPanel* panel = LobbyScene_Controller::PanelOf(lobby->m_pTotalRankPanel)) {
    LobbyPanelArgs args;
    args.type = type;
    panel->OpenPanel(args);
  }
}

// Needs no lobby pointer, as it leaves the lobby for another scene.
void LobbyScene_WebRequest::InvasionStartComplete() { AutoFade::LoadLevel("InvasionScene"); }

// --- tutorial and promotion -------------------------------------------------------------------------

void LobbyScene_WebRequest::ClearTutorialComplete(bool isOnGoing) {
  // The ongoing case goes to the tutorial manager and works without a lobby. Otherwise the player
  // gets a notice, which does need one.
  if (isOnGoing) {
    TutorialManager::Instance().SkipTutorial();
  } else if (m_pLobbyScene != nullptr) {
    m_pLobbyScene->OpenOkPanel(Text("TUTORIAL_FIRST_CANCEL"), UI_Ok::State::Normal);
  }
}

void LobbyScene_WebRequest::PromoWithTolvyComplete() {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  // The input panel is closed before the notice opens, so the player is not returned to the code
  // field after confirming.
  lobby->ClosePromoCodeInputPanel();
  lobby->OpenOkPanel(Text("TOLVY_PROMO_COMPLETE"), UI_Ok::State::Normal);
}
