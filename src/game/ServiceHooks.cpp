// The platform services' reach into the scenes.

#include "game/ServiceHooks.h"

#include "data/MarketManager.h"
#include "engine/core/GameObject.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"
#include "frame/UI_FeedbackPanel.h"
#include "frame/UI_Popups.h"
#include "game/ApiRoutesSupport.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/InAppManager.h"

namespace {

// Looks the lobby up afresh on each call instead of keeping a pointer, so a callback still works
// after a scene change. The result is null without a lobby or while its request object is unset,
// so callers test it first.
LobbyScene_WebRequest* LobbyRequest() {
  LobbyScene_Controller* lobby = routes::SceneComponent<LobbyScene_Controller>();
  return lobby != nullptr ? lobby->m_pLobbyWebRequest : nullptr;
}

/// An integer member of a video's side data; a missing one is an error, as a missing member
/// of a reply is.
int SideInt(const AdManager::RecordedAd& ad, const char* key) {
  if (!ad.m_pData) throw TolvyJson::JsonError("the video has no side data");
  return TolvyJson::ReadInt(*ad.m_pData, key);
}

std::vector<InAppManager::StoreSale> StoreSales() {
  std::vector<InAppManager::StoreSale> sales;
  for (const auto& sale : MarketManager::GetInst().m_lMarketSaleDataList) {
    // Skips null entries and any sale whose buy type is not 1. The price travels as decimal text,
    // so an m_iJpPrice of 120 becomes "120".
    if (sale && sale->m_iBuyType == 1) {
      sales.push_back({sale->m_iId, sale->m_strInAppName, sale->m_isConsumable, std::to_string(sale->m_iJpPrice)});
    }
  }
  return sales;
}

// The result tells whether a lobby was there to take the link, not whether a panel opened: a type
// other than 1 still closes the open panels below and returns true.
bool DeeplinkInLobby(int type) {
  LobbyScene_Controller* lobby = routes::SceneComponent<LobbyScene_Controller>();
  if (lobby == nullptr) return false;
  if (lobby->m_pDailyRewardPanel != nullptr && lobby->m_pDailyRewardPanel->IsActiveInHierarchy()) {
    lobby->CloseDailyRewardPanel();
  }
  if (UI_FeedbackPanel* feedback = UI_FeedbackPanel::FindInScene()) {
    engine::GameObject* popup = feedback->GetGameObject().FindChild(UI_FeedbackPanel::kOkCancelName);
    if (popup != nullptr && popup->IsActiveInHierarchy()) {
      if (UI_OkCancel* okCancel = feedback->m_pOkCancelPanel.Get()) okCancel->ClosePanel();
    }
  }
  if (type == 1) lobby->OpenMarketPanel(LobbyScene_Controller::MarketPanelState::LobbyScene);
  return true;
}

}  // namespace

// The callbacks capture nothing and find their scene when they run, so no scene has to exist at
// installation.
void InstallServiceHooks() {
  AdManager::SetEndHandler(AdManager::AdState::VideoRandom, [](const AdManager::RecordedAd&) {
    if (LobbyScene_WebRequest* request = LobbyRequest()) request->RewardAd(1);
  });
  AdManager::SetEndHandler(AdManager::AdState::AdAutoExploreRevival, [](const AdManager::RecordedAd& ad) {
    if (LobbyScene_WebRequest* request = LobbyRequest()) {
      // The side data is read only once a lobby request object is found, so a missing member
      // throws only in that case.
      request->AutoExploreRevival(SideInt(ad, "characterSrl"), SideInt(ad, "themaId"));
    }
  });
  // Held by reference, so the assignments below change the manager's own hooks and not a copy.
  InAppManager::Hooks& inApp = InAppManager::GetHooks();
  inApp.storeSales = &StoreSales;
  // Tries the lobby first, then the play scene. True means that MarketBuy was called on one of
  // them, not that the purchase succeeded; false means neither had a request object.
  inApp.webRequestBuy = [](int saleId, const std::string& encoded) {
    if (LobbyScene_WebRequest* request = LobbyRequest()) {
      request->MarketBuy(saleId, encoded);
      return true;
    }
    if (PlayScene_Controller* play = routes::SceneComponent<PlayScene_Controller>();
        play != nullptr && play->m_pPlayWebRequest != nullptr) {
      play->m_pPlayWebRequest->MarketBuy(saleId, encoded);
      return true;
    }
    return false;
  };
  LobbyHooks::Get().confirmPendingPurchase = [](const std::string& inAppName) {
    InAppManager::Instance().ConfirmPendingPurchase(inAppName);
  };
  AdbrixManager::GetHooks().deeplinkInLobby = &DeeplinkInLobby;
}

void ResetServiceHooks() {
  AdManager::ResetHandlers();
  InAppManager::ResetHooks();
  AdbrixManager::ResetHooks();
}
