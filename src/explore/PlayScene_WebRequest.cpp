// Sections: helpers, requests (exit, resurrection, market, tutorial), replies, failures.
#include "explore/PlayScene_WebRequest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/RewardManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "frame/AutoFade.h"
#include "net/LoginScene_Controller.h"
#include "net/PendingExploreExit.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "model/BonusEventManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "data/RewardResultKinds.h"
#include "services/InAppManager.h"
#include "services/AnalyticsManager.h"

using TolvyJson::PlainList;
using TolvyJson::PlainMap;

namespace {

// --- helpers -------------------------------------------------------------------------------------

/// A count of the run as the body reports it: never below 0.
int Count(int value) { return std::max(value, 0); }

// The running character's own record comes first, and the player's selected one stands in when the
// scene has none; 0 means neither exists.
int CitizenSrl(const PlayScene_Controller& scene) {
  if (scene.m_pChar != nullptr && scene.m_pChar->m_pCharacterOwn) return scene.m_pChar->m_pCharacterOwn->m_iId;
  const auto& selected = PlayerManager::GetInst().m_pSelectCharacter;
  return selected ? selected->m_iId : 0;
}

int SelectedMapId() {
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  return map ? map->m_iId : 0;
}

/// Every stage of the run is clear.
bool AllStagesClear(const PlayScene_Controller& scene) {
  // An empty stage map has to be ruled out here, since the loop below would find nothing uncleared
  // and report a full clear.
  if (scene.m_dStageMap.empty()) return false;
  for (const auto& [n, stage] : scene.m_dStageMap) {
    if (!stage || !stage->m_isClear) return false;
  }
  return true;
}

/// One rescued survivor as the server reads it.
PlainMap SurvivorObject(const CharacterManager::CharacterOwn& own) {
  const CharacterManager::CharacterBaseData& data = *own.m_pData;
  PlainMap object;
  object.Add("name", data.m_strName);
  object.Add("grade", data.m_iGrade);
  object.Add("rareType", data.m_iRareType);
  object.Add("sexType", data.m_iSexType);
  object.Add("skinColorId", data.m_iSkinColorId);
  object.Add("hairId", data.m_iHairId);
  object.Add("faceId", data.m_iFaceId);
  object.Add("jobId", data.m_iJobId);
  object.Add("pollutionLevel", data.m_iStartPollutionLevel);
  // 0 stands for not found yet, so the first item of each type wins and a key is left out when its
  // type is absent. With equipped types 2, 2, 3 and ids 11, 12, 20 the object gets itemSuitId 11
  // and itemMaskId 20.
  int suit = 0;
  int mask = 0;
  for (const ItemManager::Item& item : own.m_lEquipItem) {
    const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(item.m_iId);
    // An item id the tables lack has no type to test and is passed over.
    if (!row) continue;
    if (row->m_iType == 2 && suit == 0) suit = item.m_iId;
    if (row->m_iType == 3 && mask == 0) mask = item.m_iId;
  }
  if (suit != 0) object.Add("itemSuitId", suit);
  if (mask != 0) object.Add("itemMaskId", mask);
  return object;
}

// Puts the detail text on the line below the request's code; with a null scene nothing is shown.
void OpenError(PlayScene_Controller* scene, const std::string& api, const std::string& detail) {
  const std::string text = SubUtill::GetApiCode(api) + "\n" + detail;
  if (scene != nullptr) {
    scene->OpenOkPanel(text, UI_Ok::State::Normal);
  }
}

std::string Text(const std::string& key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

PlayScene_WebRequest::~PlayScene_WebRequest() = default;

void PlayScene_WebRequest::SendRequest(std::string api, Request data) {
  WebServer::Instance().StartWebRequest(std::move(api), std::move(data), true, WebServer::RequestData::Type::Play);
}

// --- requests -----------------------------------------------------------------------------------------

PlayScene_WebRequest::Request PlayScene_WebRequest::BuildExploreExitBody(const PlayScene_Controller& scene) {
  const Character* c = scene.m_pChar;
  // Taken from the character's own record, not from the unit's running value, and 0 when either is
  // missing. This hp also decides below whether the finds are reported.
  const int hp = c != nullptr && c->m_pCharacterOwn ? c->m_pCharacterOwn->m_iHp : 0;
  const float rpValue = c != nullptr ? c->GetRp() : 0.0f;
  // Casting a float outside the int range is undefined, so NaN and infinity become 0 and the rest
  // is clamped. 2147483520 is the largest float below 2^31; INT_MAX itself would round up to 2^31.
  // For example, 37.8 is sent as 37 and -2.0 as 0.
  const int rp = std::isfinite(rpValue) ? static_cast<int>(std::clamp(rpValue, 0.0f, 2147483520.0f)) : 0;
  // Guards the challenge time only; the finds below go by hp.
  const bool dead = c == nullptr || c->GetUnitState() == UnitBase::UnitState::Dead || hp == 0;

  Request body;
  body.Add("characterSrl", CitizenSrl(scene));
  body.Add("hp", hp);
  body.Add("rp", rp);
  body.Add("exp", Count(scene.m_iGetExp));
  body.Add("isWatchableAd", scene.m_isGetAdBox);
  // A challenge time is sent only for a living character with every stage clear. The cast drops
  // the fraction, so 83.9 goes out as 83.
  if (PlayerManager::GetInst().m_isChallengeExplore && !dead && AllStagesClear(scene)) {
    body.Add("challengeTime", static_cast<int>(scene.m_fGameTimer));
  }
  if (scene.m_iGetRuby != 0) body.Add("pickupRuby", Count(scene.m_iGetRuby));
  if (scene.m_iGetGold != 0) {
    // Clamped before the event bonus, so that the bonus works on a count of at least 0, and
    // clamped again on its result.
    body.Add("pickupGold",
             Count(BonusEventManager::Instance().CalcEventApplyValue(BonusEventType::EXPLORE_GOLD, Count(scene.m_iGetGold))));
  }
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  // The key is left out on a map already marked clear and when no map is selected.
  if (map && !map->m_isClear) body.Add("isClear", scene.m_isClear);
  // A run that ends at hp 0 leaves out survivors, items and killed monsters; the gold, ruby and
  // experience above are reported either way.
  if (hp != 0) {
    if (!scene.m_lGetCharacterList.empty()) {
      PlainList survivors;
      for (const auto& own : scene.m_lGetCharacterList) {
        if (own) survivors.Add(SurvivorObject(*own));
      }
      body.Add("pickupCharacters", std::move(survivors));
    }
    if (!scene.m_dGetItemList.empty()) {
      PlainList items;
      for (const auto& [id, count] : scene.m_dGetItemList) {
        PlainMap item;
        item.Add("itemId", id);
        item.Add("cnt", Count(count));
        items.Add(std::move(item));
      }
      body.Add("pickupItems", std::move(items));
    }
    if (!scene.m_lKillMonsterList.empty()) {
      PlainList ids;
      for (const int id : scene.m_lKillMonsterList) ids.Add(id);
      body.Add("killMonsterIds", std::move(ids));
    }
  }
  return body;
}

void PlayScene_WebRequest::ExploreExit() {
  // Falls back to the controller on the same object when the pointer has not been set; the replies
  // find the scene the same way.
  PlayScene_Controller* scene = m_pPlayScene != nullptr ? m_pPlayScene : GetComponent<PlayScene_Controller>();
  // The tutorial's run never reaches the server: the tutorial applies it on the device.
  if (scene == nullptr || TutorialGate::IsEnable()) return;
  const Character* c = scene->m_pChar;
  // Reads the record's hp, the same value the body reports, so the recorded outcome and the sent
  // hp agree.
  const bool alive = c != nullptr && c->m_pCharacterOwn && c->m_pCharacterOwn->m_iHp != 0;
  AnalyticsManager& analytics = AnalyticsManager::GetInst();
  if (alive) {
    analytics.FirstExploreArriveEnd();
  } else {
    analytics.FirstExploreDeadEnd();
    analytics.CharacterDead(SelectedMapId(), scene->m_iNowStage);
  }
  analytics.ExploreTimeCheck(static_cast<int>(scene->m_fGameTimer));
  analytics.ExploreEndGetGold(scene->m_iGetGold);
  // Kept until the reply is in, so that no crash or lost reply loses the finished run.
  Request body = BuildExploreExitBody(*scene);
  PendingExploreExit::Store(body);
  // Has to come after the store: the body is moved into the request and must not be read here
  // afterwards.
  SendRequest("explore/exit", std::move(body));
}

void PlayScene_WebRequest::ExploreResurrection() {
  PlayScene_Controller* scene = m_pPlayScene != nullptr ? m_pPlayScene : GetComponent<PlayScene_Controller>();
  if (scene == nullptr) return;
  AnalyticsManager::GetInst().CharacterRevival(SelectedMapId(), scene->m_iNowStage);
  Request body;
  body.Add("characterSrl", CitizenSrl(*scene));
  body.Add("stageId", scene->GetNowStage() != nullptr ? scene->GetNowStage()->m_iId : 0);
  SendRequest("explore/resurrection", std::move(body));
}

void PlayScene_WebRequest::MarketBuy(int marketId) {
  // Recorded before the reply, so it counts attempts and not completed purchases.
  AnalyticsManager::GetInst().MarketBuy(marketId);
  Request body;
  body.Add("id", marketId);
  SendRequest("lobby/buyMarketSale", std::move(body));
}

void PlayScene_WebRequest::MarketBuy(int marketId, const std::string& verify) {
  Request body;
  body.Add("id", marketId);
  body.Add("inAppPaidObj", verify);
  body.Add("platformType", 1);
  SendRequest("lobby/buyMarketSale", std::move(body));
}

void PlayScene_WebRequest::ClearTutorial(bool isSkip) {
  Request body;
  body.Add("tutorialProcType", isSkip ? 1 : 2);
  SendRequest("user/updateTutorialProcType", std::move(body));
}

// --- replies ---------------------------------------------------------------------------------------------

void PlayScene_WebRequest::ExploreExitComplete(bool isDropout) {
  // Stopped ahead of the branch, so that the sound ends for the dropout popup as well as for a
  // scene change.
  if (SoundManager::HasInstance()) SoundManager::Instance().Stop("dh_snd_heartbeat");
  // A dropped expedition loads no scene here: the popup opens in the GameExit state and the
  // handler ends.
  if (isDropout) {
    PlayScene_Controller* scene = m_pPlayScene != nullptr ? m_pPlayScene : GetComponent<PlayScene_Controller>();
    if (scene != nullptr) scene->OpenOkPanel(Text("EXPLORE_EXIT_ERROR_5"), UI_Ok::State::GameExit);
    return;
  }
  AutoFade::LoadLevel(PlayerManager::GetInst().m_isAllClear ? "EndingScene" : "LobbyScene");
}

void PlayScene_WebRequest::ExploreResurrectionComplete() {
  PlayScene_Controller* scene = m_pPlayScene != nullptr ? m_pPlayScene : GetComponent<PlayScene_Controller>();
  // Done on the reply and not on the request, so a refused revival leaves the character as it is.
  if (scene != nullptr) scene->ReviveFull();
}

void PlayScene_WebRequest::ClearTutorialComplete() { TutorialGate::SkipTutorial(); }


void PlayScene_WebRequest::MarketBuyComplete(int marketId, bool isInApp) {
  PlayScene_Controller* scene = m_pPlayScene != nullptr ? m_pPlayScene : GetComponent<PlayScene_Controller>();
  // A sale id the tables lack has no product to confirm and no reward type: the market
  // closes and the reward popup shows its default box.
  const std::shared_ptr<MarketManager::MarketSaleData> sale = MarketManager::GetInst().GetMarketSaleData(marketId);
  // Confirmed before the scene check, so that a store purchase is settled even when the scene is
  // gone by the time the reply arrives.
  if (isInApp && sale) InAppManager::Instance().ConfirmPendingPurchase(sale->m_strInAppName);
  if (scene == nullptr) return;
  scene->CloseMarketPanel();
  scene->RefreshResultGoods();
  scene->OpenRewardResultPanel(static_cast<int>(rewardresult::State::PlayMarket),
                              static_cast<int>(rewardresult::BoxTypeOfSale(sale.get())));
}

// --- failures ---------------------------------------------------------------------------------------------

void PlayScene_WebRequest::ExploreExitFail(int failType) {
  if (failType == kExitFailNotOut) {
    // The server holds the citizen home already (it took an earlier send of this run): the
    // result screen gives way to the lobby as a fresh start reads it from the server.
    PendingExploreExit::Clear();
    if (SoundManager::HasInstance()) SoundManager::Instance().Stop("dh_snd_heartbeat");
    // Called before the load, so that the way on to the lobby is already chosen when the login
    // scene starts.
    LoginScene_Controller::StartLobbyAfterLogin();
    AutoFade::LoadLevel("LoginScene");
    return;
  }
  // The stored exit is left in place on this path. Type 3, for instance, shows the text of
  // EXPLORE_EXIT_ERROR_3.
  OpenError(m_pPlayScene, "explore/exit", Text("EXPLORE_EXIT_ERROR_" + std::to_string(failType)));
}

void PlayScene_WebRequest::ExploreResurrectionFail(int failType) {
  OpenError(m_pPlayScene, "explore/resurrection", std::to_string(failType));
}

void PlayScene_WebRequest::MarketBuyFail(int failType) {
  OpenError(m_pPlayScene, "lobby/buyMarketSale", Text("MARKET_BUY_ERROR_" + std::to_string(failType)));
}

void PlayScene_WebRequest::ClearTutorialFail(int failType) {
  OpenError(m_pPlayScene, "user/updateTutorialProcType", std::to_string(failType));
  // Runs whether or not a popup could be shown, so the tutorial gate learns of the failure even
  // without a scene.
  TutorialGate::ClearTutorialFailed();
}
