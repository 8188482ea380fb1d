// The OK and cancel actions of the two-button popup, by state.
//
// Sections: helpers (controllers, selection, side data, one-button popups), the lobby
// server actions, the checked actions, the market, play scene, login, tutorial, retry and
// quit actions, Install.

#include "game/OkCancelActions.h"

#include <optional>
#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "explore/AdBoxObj.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutesSupport.h"
#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/ItemManager.h"
#include "net/LoginScene_Controller.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "panels/citizens/CitizenPanels.h"
#include "panels/economy/EconomyPanels.h"
#include "panels/options/OptionPanels.h"
#include "platform/Device.h"
#include "services/AdManager.h"
#include "services/NoahManager.h"
#include "game/ServiceHooks.h"
#include "services/SocialManager.h"

namespace {

using State = UI_OkCancel::State;
using SideData = PopupActions::SideData;
using MarketState = LobbyScene_Controller::MarketPanelState;

// The controllers are looked up when an action runs, not when Install fills the table. The
// handlers therefore hold no scene pointer that a scene change could leave dangling, and the null
// check falls to the caller.
LobbyScene_Controller* Lobby() { return routes::SceneComponent<LobbyScene_Controller>(); }
PlayScene_Controller* Play() { return routes::SceneComponent<PlayScene_Controller>(); }

/// The lobby controller's server actions, or null outside the lobby.
LobbyScene_WebRequest* LobbyRequest() {
  // Null covers two cases: no lobby controller in the scene, and a lobby controller whose
  // m_pLobbyWebRequest is not set. Callers test the result once and then do nothing.
  LobbyScene_Controller* lobby = Lobby();
  return lobby != nullptr ? lobby->m_pLobbyWebRequest : nullptr;
}

/// The lobby's selected character, or null.
CharacterManager::CharacterOwn* Selected() {
  // The raw pointer is borrowed from the lobby's smart pointer. Use it within the running action
  // and do not store it, because the lobby may select another character later.
  LobbyScene_Controller* lobby = Lobby();
  return lobby != nullptr ? lobby->m_pSelectCharacter.get() : nullptr;
}

/// The side data the state needs; a missing one is an error, as a missing member is.
const TolvyJson::JsonObjectCollection& Side(const SideData& side) {
  // Throwing stops the action before its request goes out, so no request is sent with a made-up id
  // or price. GoMarketOk does not use this helper, as its side data is optional.
  if (!side) {
    throw TolvyJson::JsonError("the popup has no side data");
  }
  return *side;
}

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// One-button popup in state Normal with the text of `key`.
void OkPopup(std::string_view key) { SceneControllers::OpenOkPanel(Text(key), UI_Ok::State::Normal); }

void Hide(engine::GameObject* panel) {
  if (panel != nullptr) {
    panel->SetActive(false);
  }
}

// A null panel counts as closed, which lets BundleOk fall through to the next panel it knows.
bool IsActive(const engine::GameObject* panel) { return panel != nullptr && panel->IsActiveInHierarchy(); }

// Null stands both for a missing holder and for a holder without the component, so the callers
// need a single check before they use the panel.
template <class T>
T* ComponentOf(engine::GameObject* holder) {
  return holder != nullptr ? holder->GetComponent<T>() : nullptr;
}

/// Serials of the waiting characters of `grade`, in list order.
std::vector<int> WaitingSerials(int grade) {
  // Null entries of the list are skipped. For waiting characters with ids 10, 11 and 12 and grades
  // 2, 1 and 2, grade 2 gives {10, 12}; a grade nobody has gives an empty list.
  std::vector<int> srls;
  for (const auto& character : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (character && character->m_pData->m_iGrade == grade) {
      srls.push_back(character->m_iId);
    }
  }
  return srls;
}

// --- lobby server actions -------------------------------------------------------------

/// An action on the lobby's server actions and the selected character, when both exist.
template <class Call>
PopupActions::OkCancelHandler OnSelected(Call call) {
  // Both lookups happen at the press of the button, so the action works on the character selected
  // then. If either one is missing the press sends nothing and shows no message.
  return [call](const SideData&) {
    LobbyScene_WebRequest* request = LobbyRequest();
    CharacterManager::CharacterOwn* selected = Selected();
    if (request != nullptr && selected != nullptr) {
      call(*request, *selected);
    }
  };
}

/// An action on the lobby's server actions with the side data.
template <class Call>
PopupActions::OkCancelHandler OnLobby(Call call) {
  // The side data is passed on unchecked, since many of these actions need none. An action that
  // reads a member has to go through Side() itself.
  return [call](const SideData& side) {
    if (LobbyScene_WebRequest* request = LobbyRequest()) {
      call(*request, side);
    }
  };
}

/// The occupation RP cure for all citizens, after the gold check.
PopupActions::OkCancelHandler AllRpCure(int type) {
  // `type` is captured by value and names the panel that asked: Install passes 1 for the
  // occupation panel and 2 for its citizen list.
  return OnLobby([type](LobbyScene_WebRequest& request, const SideData& side) {
    // The price comes from the popup's side data and the gold is read at the press. With a price
    // of 500, owning 500 sends the request and owning 499 shows LACK_GOLD instead. No gold is
    // deducted here.
    if (PlayerManager::GetInst().GetGold() < TolvyJson::ReadInt(Side(side), "gold")) {
      OkPopup("LACK_GOLD");
      return;
    }
    request.AllCitizenRpCure(type);
  });
}

void MissionChangeOk() {
  LobbyScene_WebRequest* request = LobbyRequest();
  MissionManager& missions = MissionManager::GetInst();
  // A reference to the rule, which may be empty. It is tested before the call because calling an
  // empty std::function throws.
  const auto& pick = OkCancelActions::GetRules().pickNextMission;
  if (request == nullptr || !missions.m_pSelectMissionData) {
    return;
  }
  // The id of the mission to close is taken before the draw, because both the draw and the request
  // need it.
  const int closeId = missions.m_pSelectMissionData->m_iId;
  // A set pickNextMission rule replaces the manager's own draw completely; the two are not
  // combined. When the chosen source returns null there is no replacement, and the old mission
  // stays because nothing is sent.
  const std::shared_ptr<MissionManager::MissionData> next =
      pick ? pick(closeId) : missions.PickNextMission(closeId);
  if (!next) {
    return;
  }
  // Whether the change is free is asked at the moment of sending, not when the popup was opened.
  request->MissionChange(closeId, next->m_iId, missions.IsFreeChangeMission());
}

void CitizenHpAccelCureOk() {
  const auto& rules = OkCancelActions::GetRules();
  LobbyScene_WebRequest* request = LobbyRequest();
  CharacterManager::CharacterOwn* selected = Selected();
  // An unset rule ends the action like a missing selection does; without the test, calling the
  // empty function would throw.
  if (request == nullptr || selected == nullptr || !rules.getNowHp || !rules.getMaxHp) {
    return;
  }
  // HP may have filled up while the popup was open. At 80 of 100 the request is sent; at 100 of
  // 100 the popup explains that the cure was not needed and no request goes out. The kick and
  // cancel states call the same RoomSlotExit with false as the second argument, so that flag is
  // what sets this action apart.
  if (rules.getNowHp(*selected) < rules.getMaxHp(*selected)) {
    request->RoomSlotExit(false, true);
  } else {
    OkPopup("CITIZEN_HP_ACCEL_CURE_CANCEL");
  }
}

void MutationAccelCureOk() {
  const auto& rules = OkCancelActions::GetRules();
  LobbyScene_WebRequest* request = LobbyRequest();
  CharacterManager::CharacterOwn* selected = Selected();
  if (request == nullptr || selected == nullptr || !rules.getIsCure) {
    return;
  }
  // The test runs the other way round from the HP cure: true means the cure step is already done,
  // so the message is shown and the request is skipped.
  if (rules.getIsCure(*selected)) {
    OkPopup("MUTATION_POLLUTION_LEVEL_ACCEL_CURE_CANCEL");
  } else {
    request->CureMutation(true, false);
  }
}

void AccelProductItemOk() {
  LobbyScene_WebRequest* request = LobbyRequest();
  CharacterManager::CharacterOwn* selected = Selected();
  if (request == nullptr || selected == nullptr) {
    return;
  }
  // The recipe is the one the selected character is producing, not one chosen in a list. An id
  // without recipe data ends the action, since the needed time would be unknown.
  const int recipeId = selected->m_iProductItemRecipeId;
  const auto recipe = ItemManager::GetInst().GetItemRecipeData(recipeId);
  if (!recipe) {
    return;
  }
  // The production may have finished while the popup was open; then nothing is paid.
  if (SubUtill::GetServerTime() - selected->m_iSlotStartTime < recipe->m_iNeedTime) {
    // Elapsed time must be strictly below the needed time. With a start at 1000 and a need of 600,
    // server time 1599 still sends the request, while 1600 counts as finished and shows the
    // message. Server time is used so that the device clock has no say.
    request->ProductItem(true, recipeId);
  } else {
    OkPopup("PRODUCT_ITEM_ACCEL_CANCEL");
  }
}

// --- market, play scene, login and the rest -----------------------------------------------

void GoMarketOk(const SideData& side) {
  // The play scene is tried first and ignores the side data; the panels hidden further down belong
  // to the lobby.
  if (PlayScene_Controller* play = Play()) {
    play->OpenMarketPanel();
    return;
  }
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) {
    return;
  }
  // Without side data the market opens over whatever the lobby is showing, and no panel is hidden.
  if (side) {
    // The dark background goes for every kind of side data, also when the State below matches none
    // of the names.
    Hide(lobby->m_pBlackBG);
    // State names the panel the popup was opened from, which must be hidden before the market
    // opens. A new opener needs its own branch here, or its panel stays visible beside the market.
    const std::string state = TolvyJson::ReadString(*side, "State");
    if (state == "MapSelect") {
      Hide(lobby->m_pMapSelectPanel);
    } else if (state == "UnlockRoom") {
      Hide(lobby->m_pUnLockRoomPanel);
    } else if (state == "UpgradeRoom") {
      Hide(lobby->m_pRoomPanel);
    } else if (state == "RpCureInfo") {
      // The two RP cure states return early because they open the market with a MarketPanelState
      // of their own. Falling through would open it a second time with LobbyScene.
      Hide(lobby->m_pCitizenInfoPanel);
      lobby->OpenMarketPanel(MarketState::CitizenInfo);
      return;
    } else if (state == "RpCureList") {
      Hide(lobby->m_pCitizenListPanel);
      lobby->OpenMarketPanel(MarketState::CitizenList);
      return;
    } else if (state == "ProductItem") {
      Hide(lobby->m_pItemRecipeListPanel);
    }
  }
  // Reached by the remaining states, by unknown ones and by a popup without side data.
  lobby->OpenMarketPanel(MarketState::LobbyScene);
}

void DeadOk() {
  PlayScene_Controller* play = Play();
  if (play == nullptr) {
    return;
  }
  // The expedition ends without its loot.
  play->m_dGetItemList.clear();
  play->m_lGetCharacterList.clear();
  // Comes last, after both lists are empty, so that nothing read during the scene change finds
  // items or characters to bring home.
  play->GoToLobbyScene();
}

void MarketProductConfirmOk(const SideData& side) {
  // The id is read before the panel is looked up, so missing side data raises its error even when
  // no market panel exists.
  const int id = TolvyJson::ReadInt(Side(side), "id");
  // The panel is found by object name and not through the lobby controller, because the market can
  // be opened from the play scene as well.
  engine::GameObject* holder = engine::GameObject::Find(LobbyScene_MarketPanel::kObjectName);
  if (auto* market = ComponentOf<LobbyScene_MarketPanel>(holder)) {
    market->BuyProduct(MarketManager::GetInst().GetMarketSaleData(id));
  }
}

/// RareSell and RareFuel: the bundle of whichever panel is open.
void BundleOk() {
  // BundleOk takes no argument, so the open panel itself has to know whether its bundle is being
  // sold or turned into fuel. If both panels are active, the item list wins; if neither is,
  // nothing happens.
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) {
    return;
  }
  if (IsActive(lobby->m_pItemListPanel)) {
    if (auto* panel = ComponentOf<LobbyScene_InventoryPanel>(lobby->m_pItemListPanel)) panel->BundleOk();
  } else if (IsActive(lobby->m_pExploreReturnPanel)) {
    if (auto* panel = ComponentOf<LobbyScene_ExploreReturnPanel>(lobby->m_pExploreReturnPanel)) panel->BundleOk();
  }
}

void GuestLoginWarningOk() {
  if (auto* login = routes::SceneComponent<LoginScene_Controller>()) {
    // The login choice is hidden before the login starts, so that no second login type can be
    // picked while the guest login runs.
    Hide(login->m_pSelectLoginTypePanel.Get());
    login->GuestLogin();
  }
}

void AdBoxCancel() {
  // Set before the play scene is looked up, so time runs at normal speed again even if there is no
  // controller or character.
  engine::Time::SetTimeScale(1.0f);
  PlayScene_Controller* play = Play();
  if (play != nullptr && play->m_pChar != nullptr) {
    // The current speed is put back to the character's own m_fMoveSpeed; resetting the time scale
    // alone would not touch it.
    play->m_pChar->SetNowSpeed(play->m_pChar->m_fMoveSpeed);
  }
}

// Chains popups: an answer to Enjoy opens the next question in state Review or Feedback, whose own
// handlers then take over.
void Reopen(std::string_view key, State state) {
  SceneControllers::OpenOkCancelPanel(Text(key), state, true, nullptr);
}

// The two wrappers keep the table in Install readable. OK and cancel are separate entries, so a
// state listed with Ok alone gets no cancel action here.
void Ok(State state, PopupActions::OkCancelHandler handler) { PopupActions::SetOkCancelOk(state, std::move(handler)); }
void Cancel(State state, PopupActions::OkCancelHandler handler) {
  PopupActions::SetOkCancelCancel(state, std::move(handler));
}
/// Adapts an action that ignores the side data.
template <class Call>
PopupActions::OkCancelHandler Plain(Call call) {
  // The table's handlers take the side data, so a plain function has to be wrapped before it can
  // be stored.
  return [call](const SideData&) { call(); };
}

}  // namespace

// Fills the tables with handlers that look up their scene objects when they run, so no scene has
// to be loaded at this point. The order of the entries does not matter, as each is filed under its
// own state.
void OkCancelActions::Install() {
  PopupActions::Get().closeOfferWallBanner = [] { NoahManager::Instance().CloseBanner(); };
  // The banish popup's OK: the removal it decided goes out as the lobby's server action.
  PopupActions::Get().removeCharacter = [](const std::vector<int>& srls, int type) {
    if (LobbyScene_WebRequest* request = LobbyRequest()) request->RemoveCharacter(srls, type);
  };
  PopupActions::Get().selectCharacterSrl = []() -> std::optional<int> {
    // An empty optional means that no lobby or no selection exists, which keeps that case apart
    // from any real serial.
    if (const CharacterManager::CharacterOwn* selected = Selected()) return selected->m_iId;
    return std::nullopt;
  };

  // The citizen rules of the checked actions.
  Rules& rules = GetRules();
  // These assignments replace whatever was set before, so a test that wants its own rules must set
  // them after Install. pickNextMission is left alone, and an unset one means the manager's draw.
  rules.getNowHp = [](const CharacterManager::CharacterOwn& c) { return CharacterManager::GetInst().GetNowHp(c); };
  rules.getMaxHp = [](const CharacterManager::CharacterOwn& c) { return CharacterManager::GetInst().GetMaxHp(c); };
  rules.getIsCure = [](const CharacterManager::CharacterOwn& c) { return CharacterManager::GetInst().GetIsCure(c); };

  Ok(State::Revival, Plain([] {
       PlayScene_Controller* play = Play();
       if (play != nullptr && play->m_pPlayWebRequest != nullptr) play->m_pPlayWebRequest->ExploreResurrection();
     }));
  // Shares its request and both flags with ProductCancel; the two states differ in the popup, not
  // in what is sent.
  Ok(State::CureMutationKick, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.RoomSlotExit(false, false); }));
  Ok(State::Exit, Plain([] { SubUtill::Quit(); }));
  Ok(State::ProductCancel, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.RoomSlotExit(false, false); }));
  Ok(State::MissionChange, Plain(MissionChangeOk));
  Ok(State::GateRepair, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.RepairGateReq(); }));
  Ok(State::EquipItem, OnSelected([](LobbyScene_WebRequest& r, CharacterManager::CharacterOwn& c) {
       LobbyScene_Controller* lobby = Lobby();
       // The item is checked separately because OnSelected guarantees the request and the
       // character, but not that an item is chosen.
       if (lobby != nullptr && lobby->m_pSelectItem) {
         r.EquipItem(c.m_iId, lobby->m_pSelectItem->m_iType, lobby->m_pSelectItem->m_iId, false);
       }
     }));
  Ok(State::ClearItem, OnSelected([](LobbyScene_WebRequest& r, CharacterManager::CharacterOwn& c) {
       LobbyScene_Controller* lobby = Lobby();
       auto* panel = lobby != nullptr ? ComponentOf<LobbyScene_EquipItemPanel>(lobby->m_pEquipItemListPanel) : nullptr;
       // Taking an item off uses the same request as putting one on, with item id 0 and the last
       // flag true. The type comes from the equipment panel, since there need not be a selected
       // item to read it from.
       if (panel != nullptr) r.EquipItem(c.m_iId, panel->m_iItemType, 0, true);
     }));
  // The second argument tells the panels apart, 1 for the info panel and 2 for the list, matching
  // the numbers given to AllRpCure.
  Ok(State::RpCureInfo, OnSelected([](LobbyScene_WebRequest& r, CharacterManager::CharacterOwn& c) { r.RpCure(c.m_iId, 1); }));
  Ok(State::RpCureList, OnSelected([](LobbyScene_WebRequest& r, CharacterManager::CharacterOwn& c) { r.RpCure(c.m_iId, 2); }));
  Ok(State::AllRpCureOccupationPanel, AllRpCure(1));
  Ok(State::AllRpCureOccupationCitizenListPanel, AllRpCure(2));
  Ok(State::GuestLoginWarning, Plain(GuestLoginWarningOk));
  Ok(State::GoMarket, GoMarketOk);
  Ok(State::Dead, Plain(DeadOk));
  Cancel(State::Dead, Plain([] {
           if (PlayScene_Controller* play = Play()) play->GameOver(0.0f);
         }));
  Ok(State::DesireClear, OnSelected([](LobbyScene_WebRequest& r, CharacterManager::CharacterOwn& c) { r.DesireClear(c.m_iId); }));
  // Enjoy sends nothing itself. OK leads to the Review popup, whose OK opens the store page;
  // cancel leads to Feedback, whose OK opens the inquiry.
  Ok(State::Enjoy, Plain([] { Reopen("REVIEW_OK", State::Review); }));
  Cancel(State::Enjoy, Plain([] { Reopen("REVIEW_FEEDBACK", State::Feedback); }));
  Ok(State::Feedback, Plain([] { SubUtill::InQuireOpen(); }));
  Ok(State::Review, Plain([] { platform::Device::Instance().OpenURL(SubUtill::GetGameMarketLink()); }));
  Ok(State::DropOut, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.DropOut(); }));
  Ok(State::MarketProductConfirm, MarketProductConfirmOk);
  Ok(State::Mapping, OnLobby([](LobbyScene_WebRequest& r, const SideData&) {
       SocialManager& social = SocialManager::GetInst();
       // The user id is read only while signed in. If the sign-in has lapsed since the popup
       // opened, no link request is sent.
       if (social.IsSignedIn()) r.UpdateChannel(1, social.GetUserId());
     }));
  Cancel(State::Mapping, Plain([] {
           SocialManager& social = SocialManager::GetInst();
           // Refusing the link also ends the sign-in, so the social account does not stay signed
           // in beside an account it was not linked to.
           if (social.IsSignedIn()) social.SignOut();
         }));
  Ok(State::CitizenHpAccelCure, Plain(CitizenHpAccelCureOk));
  Ok(State::MutationPollutionLevelAccelCure, Plain(MutationAccelCureOk));
  Ok(State::AccelProductItem, Plain(AccelProductItemOk));
  Ok(State::StartTutorial, Plain([] { TutorialManager::Instance().StartTutorial(); }));
  // Declining is reported to the server too, through ClearTutorial, and not just dropped locally.
  Cancel(State::StartTutorial, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.ClearTutorial(true, false); }));
  Ok(State::DecomposeItem, OnLobby([](LobbyScene_WebRequest& r, const SideData& side) {
       r.DecomposeItem(TolvyJson::ReadInt(Side(side), "id"));
     }));
  // The server client's current request again, not queued anew.
  Ok(State::ReWebRequest, Plain([] { WebServer::Instance().ReWebRequest(); }));
  // There is no way to go on without the failed request: the choice is to retry it or to leave the
  // game.
  Cancel(State::ReWebRequest, Plain([] { SubUtill::Quit(); }));
  Ok(State::InventoryUp, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.InventoryLevelUp(); }));
  Ok(State::LevelUpClose, Plain([] {
       LobbyScene_Controller* lobby = Lobby();
       if (auto* panel = lobby != nullptr ? ComponentOf<LobbyScene_CitizenInfoPanel>(lobby->m_pCitizenInfoPanel) : nullptr) {
         panel->CloseLevelUp();
       }
     }));
  // The first number is the grade to collect and the second the removal type of the request, and
  // they must not be mixed up: here grade 2 goes with type 2, in the next entry grade 1 goes with
  // type 3. The serials are gathered at the press, so characters that began waiting while the
  // popup was open are included.
  Ok(State::CitizenAllRemoveOk, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.RemoveCharacter(WaitingSerials(2), 2); }));
  Ok(State::MutationAllRemoveOk, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.RemoveCharacter(WaitingSerials(1), 3); }));
  Ok(State::MappingLogin, OnLobby([](LobbyScene_WebRequest& r, const SideData& side) {
       r.MappingLogin(TolvyJson::ReadString(Side(side), "id"), TolvyJson::ReadString(Side(side), "pw"));
     }));
  Ok(State::MappingIdAllready, Plain([] {
       LobbyScene_Controller* lobby = Lobby();
       if (lobby == nullptr) return;
       // The settings panel closes before the registration panel opens. If there is no settings
       // panel the registration still opens.
       if (auto* settings = ComponentOf<LobbyScene_SettingPanel>(lobby->m_pSettingPanel)) settings->ClosePanel();
       lobby->OpenMappingRegistPanel();
     }));
  // OK merely starts the video. What follows it hangs on the end handler for the same AdState
  // below, so the two entries have to stay in step.
  Ok(State::AdBox, Plain([] { AdManager::Instance().PlayAd(AdManager::AdState::AdBox); }));
  Cancel(State::AdBox, Plain(AdBoxCancel));
  AdManager::SetEndHandler(AdManager::AdState::AdBox, [](const AdManager::RecordedAd&) { EndAdBoxAdvertisement(); });
  // This video has no popup state in this table. The controller is looked up when the video ends,
  // because the play scene may have been left by then.
  AdManager::SetEndHandler(AdManager::AdState::AdRevival, [](const AdManager::RecordedAd&) {
    if (PlayScene_Controller* play = Play()) play->AdRevivalWatched();
  });
  Ok(State::RareSell, Plain(BundleOk));
  Ok(State::RareFuel, Plain(BundleOk));
  Ok(State::PvPBattleEndRetry, OnLobby([](LobbyScene_WebRequest& r, const SideData&) { r.PvPBattleEnd(); }));
  Ok(State::AutoExploreGiveup, OnLobby([](LobbyScene_WebRequest& r, const SideData& side) {
       r.AutoExploreGiveUp(TolvyJson::ReadInt(Side(side), "characterSrl"), TolvyJson::ReadInt(Side(side), "themaId"));
     }));
  // A give-up not confirmed sends nothing: the info panel's check goes on.
  Cancel(State::AutoExploreGiveup, Plain([] {
           // The hook may be unset, for instance when nobody has installed it; the popup then just
           // closes.
           if (LobbyHooks::Get().unlockAutoExploreInfo) LobbyHooks::Get().unlockAutoExploreInfo();
         }));
  // A fully watched revival video sends the revival of the expedition it was shown for.
  AdManager::Instance().SetEndHandler(AdManager::AdState::AdAutoExploreRevival, [](const AdManager::RecordedAd& ad) {
    LobbyScene_WebRequest* request = LobbyRequest();
    // The ids come from the data recorded with the video, not from the current selection, which
    // may have changed while it played. A video without data sends nothing.
    if (request == nullptr || !ad.m_pData) return;
    request->AutoExploreRevival(TolvyJson::ReadInt(*ad.m_pData, "characterSrl"), TolvyJson::ReadInt(*ad.m_pData, "themaId"));
  });
  // CitizenKick, WaitCitizenKick, WaitMutationKick, MissionChangeFree, CitizenAllRemove,
  // MutationAllRemove and ReStart have no opener and only close.
  InstallServiceHooks();
}
