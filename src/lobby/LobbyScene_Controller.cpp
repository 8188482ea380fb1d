// The lobby scene driver: scene start, the frame step (back key, touch, elevator, tick),
// the one-second tick, the goods bar, the citizen count, the floor unlock markers, the
// mailbox button, the citizen-touch setting, the bottom menu and the post-entry chain.
//
// Sections: lookup and construction, scene start, frame step, HUD refreshes, touch
// setting and bottom menu, post-entry chain, back-key chain.

#include "lobby/LobbyScene_Controller.h"

#include <string>

#include "data/MapManager.h"
#include "data/StorageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "services/AdbrixManager.h"
#include "services/InAppManager.h"
#include "platform/sdk/Sdks.h"
#include "platform/Settings.h"

namespace {

// Runs the lobby from entry to exit prompt. Start fills the HUD, sets up rooms, units and the
// elevator, and then enters either the tutorial or the chain of post-entry popups. Update handles
// the back key and touch, steps the elevator and fires a tick about once a second. The popup chain
// keeps its place in m_iLobbySceneStep, so each call to LobbySceneStepCheck resumes after the last
// step taken. BackKeyCheck closes what is open in a fixed priority, one thing per press.
bool IsShown(const engine::GameObject* object) { return object != nullptr && object->IsActiveSelf(); }

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

void SetLabel(engine::ui::Label* label, int value) {
  if (label != nullptr) label->SetText(std::to_string(value));
}

/// The first guide step's pointer: on the bottom menu's "MenuGrid/MapSelectBtn" while the
/// menu is open, on its "MenuPopupBtn" while it is closed (the other one's is taken off).
void PointMenuGuide(LobbyScene_Controller& lobby, bool isMenuOpen) {
  if (lobby.m_pBelowMenus == nullptr) return;
  engine::GameObject* popupBtn = lobby.m_pBelowMenus->FindChild("MenuPopupBtn");
  engine::GameObject* mapSelectBtn = lobby.m_pBelowMenus->FindChild("MenuGrid/MapSelectBtn");
  // The pointer is taken off the other button before it is put on the new one, so the two are not
  // marked together.
  lobby.GuideFocusOff(isMenuOpen ? popupBtn : mapSelectBtn);
  lobby.GuideFocusOn(isMenuOpen ? mapSelectBtn : popupBtn, true);
}

}  // namespace

// --- lookup and construction ---------------------------------------------------------------

LobbyScene_Controller::LobbyScene_Controller()
    : m_pGoldIcon(MakeGoldIconPrefab()), m_pGoldCount(MakeGoldCountPrefab()) {}
LobbyScene_Controller::~LobbyScene_Controller() = default;

// Returns the first component of this type on the shared holder object that reports itself alive.
// The result is null when the holder does not exist or carries no live lobby, so callers have to
// check it.
LobbyScene_Controller* LobbyScene_Controller::Find() {
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) return nullptr;
  for (LobbyScene_Controller* lobby : holder->GetComponents<LobbyScene_Controller>()) {
    if (lobby->IsAlive()) return lobby;
  }
  return nullptr;
}

bool LobbyScene_Controller::IsPlayerView() const {
  return SceneTransManager::GetInst().GetLobbyViewPoint() == SceneTransManager::ViewPoint::ePlayerView;
}

// --- scene start --------------------------------------------------------------------------------

void LobbyScene_Controller::Start() {
  const bool isPlayerView = IsPlayerView();
  if (m_pBasicPanel != nullptr) {
    const struct {
      const char* name;
      float x, y;
    } kPlaces[] = {{"Goods", 56, 590}, {"CitizenCount", -261, 590}, {"SettingBtn", 312, 590},
                   {"CitizenTouchAbleBtn", -300, 510}};
    // Groups are looked up by name and a missing one is skipped, so a panel without one of these
    // children still gets the others placed.
    for (const auto& place : kPlaces) {
      if (engine::GameObject* group = m_pBasicPanel->FindChild(place.name)) {
        group->GetTransform().SetLocalPosition({place.x, place.y, 0.0f});
      }
    }
  }
  // The first start after a login shows the live-ops notices once.
  PlayerManager& profile = PlayerManager::GetInst();
  if (profile.m_isShowIgaworksPopup) {
    // Cleared before the notice is shown, so a later Start in the same login does not show it
    // again.
    profile.m_isShowIgaworksPopup = false;
    AdbrixManager::Instance().ShowNotice(kLobbyNoticeSpace);
  }
  // Starting at a full second makes the first Update run SecondUpdate at once instead of a second
  // later.
  m_fSecondTimer = 1.0f;
  if (SoundManager::HasInstance()) {
    SoundManager::Instance().Play(isPlayerView ? "dh_main" : "battle", 0, true);
  }
  // The lists hold plain unit pointers, so they are emptied before the rooms and characters are
  // set up; entries from an earlier start must not survive into this one.
  m_lCharacterUnitList.clear();
  m_lElevatorWaitCitizenList.clear();
  m_pSelectCharacterList.clear();
  m_isAutoExploreReturnEndCheck = true;

  PlayerManager& player = profile;
  // The shown amounts are set to the real ones first, so SetGoodsUI finds them equal and writes
  // the labels directly instead of counting up from an old value.
  m_iLobbyGold = player.GetGold();
  m_iLobbyRuby = player.GetRuby();
  SetGoodsUI();
  SetCitizenCount();

  m_isRoomScrollLock = false;
  RoomsInit();
  CharactersInit();
  CharacterSlotCheck();
  CreateTimeCheck();

  // The elevator starts idle at a random floor. The next floor of 0 has no effect yet, because
  // Update steps the cabin only while m_isElevatorMoving is set.
  m_isElevatorMoving = false;
  m_isElevatorOpenDoor = false;
  m_pElevetorInCitizen = nullptr;
  SetNowElevatorFloor(RoomManager::GetInst().GetRandomFloor());
  m_iNextElevatorFloor = 0;
  if (m_pLobbyPvP != nullptr) m_pLobbyPvP->BattleCreation();

  // In any view other than the player's own, the HUD groups and the bottom menu are hidden; the
  // steps after this that concern the player's own shelter check the view again.
  if (!isPlayerView && m_pBasicPanel != nullptr) {
    for (const char* name : {"Goods", "CitizenCount", "CitizenTouchAbleBtn", "SettingBtn"}) {
      if (engine::GameObject* group = m_pBasicPanel->FindChild(name)) group->SetActive(false);
    }
    if (m_pBelowMenus != nullptr) m_pBelowMenus->SetActive(false);
  }
  // SetGoodsUI already ran this check above, but before RoomsInit; it is repeated now that the
  // rooms are set up.
  FloorUnlockStateCheck();
  StorageCountUpdate();

  if (isPlayerView) {
    RandomEventCheck();
    CitizenHpCheck();
    if (m_pAlarm != nullptr) m_pAlarm->Init();
    if (!IsTutorial()) {
      if (IsGuideStepActive(1)) PointMenuGuide(*this, false);
      // Applies the stored see-through setting to the units in the list, so it has to come after
      // CharactersInit. The tutorial skips it, leaving units as they were created.
      CitizenTouchAbleUpdate();
    }
  }
  if (IsTutorial()) {
    if (m_pTutorialPanel != nullptr) m_pTutorialPanel->SetActive(true);
    TutorialManager::Instance().NextStep();
  } else {
    if (m_pTutorialPanel != nullptr) m_pTutorialPanel->SetActive(false);
    // Rewinds the post-entry chain, which then runs up to the first popup it has to show.
    m_iLobbySceneStep = 0;
    LobbySceneStepCheck();
    // A refused final tutorial request is sent again first; while it is on its way the
    // entry offer waits.
    const bool isRetry = isPlayerView && TutorialManager::Instance().ResendPendingClear(m_pLobbyWebRequest);
    // The tutorial offer is for the player's own view and for an account that has not cleared the
    // tutorial.
    if (isPlayerView && !isRetry && !player.m_isClearTutorial) {
      OpenOkCancelPanel(LanguageManager::GetInst().GetText("TUTORIAL_FIRST"), UI_OkCancel::State::StartTutorial,
                        true, nullptr);
    }
  }
  if (m_pOfferWallBtn != nullptr) m_pOfferWallBtn->SetActive(platform::sdk::OfferWall().IsOfferAvailable());
}

// --- frame step -------------------------------------------------------------------------------------

void LobbyScene_Controller::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    BackKeyCheck();
  }
  TouchUpdate();
  const float dt = engine::Time::DeltaTime();
  // One floor per elapsed period, and arrival takes a period of its own: from floor 1 to 3 the
  // first period reaches 2, the second reaches 3 and the third calls ArriveElevator. The timer
  // restarts at 0 after each, so a long frame still moves the cabin by one floor at most.
  if (m_isElevatorMoving) {
    m_fElevatorTimer += dt;
    if (m_fElevatorTimer > m_fElevatorTime) {
      m_fElevatorTimer = 0.0f;
      if (m_iNowElevatorFloor < m_iNextElevatorFloor) {
        SetNowElevatorFloor(m_iNowElevatorFloor + 1);
      } else if (m_iNowElevatorFloor > m_iNextElevatorFloor) {
        SetNowElevatorFloor(m_iNowElevatorFloor - 1);
      } else {
        ArriveElevator();
      }
    }
  }
  // The timer is set back to 0 rather than reduced by a second, so a 3-second frame gives one
  // tick, not three. Work done in SecondUpdate must not assume that exactly one second has passed.
  m_fSecondTimer += dt;
  if (m_fSecondTimer >= 1.0f) {
    SecondUpdate();
    m_fSecondTimer = 0.0f;
  }
}

void LobbyScene_Controller::SecondUpdate() {
  // Start runs these first two checks as well, so the slots and creation times are already up to
  // date before the first tick.
  CharacterSlotCheck();
  CreateTimeCheck();
  AutoExploreReturnEndCheck();
  if (!IsTutorial()) DesireTimeCheck();
}

// --- HUD refreshes ----------------------------------------------------------------------------------

void LobbyScene_Controller::SetGoodsUI() {
  PlayerManager& player = PlayerManager::GetInst();
  const int gold = player.GetGold();
  const int ruby = player.GetRuby();
  // m_iLobbyGold and m_iLobbyRuby hold the numbers on display, not the balance. When both match
  // the balance the labels are simply written; otherwise both count to the new amounts over one
  // second.
  if (gold == m_iLobbyGold && ruby == m_iLobbyRuby) {
    SetLabel(m_pGoldLabel, m_iLobbyGold);
    SetLabel(m_pRubyLabel, m_iLobbyRuby);
  } else {
    // The running counts are stopped first, or two tweens would write the same label. The new ones
    // start at the number on display: if the label reads 180 on its way to 250 and the balance
    // becomes 200, it goes on from 180 to 200 without a jump.
    m_kGoldTween.Kill();
    m_kRubyTween.Kill();
    m_kGoldTween = engine::tween::Int(m_iLobbyGold, gold, 1.0f, [this](int value) {
                     m_iLobbyGold = value;
                     SetLabel(m_pGoldLabel, value);
                   })
                       .SetEase(engine::tween::Ease::OutQuad)
                       .SetTarget(*this);
    // Targeted at the controller: a scene change while they run stops them with it.
    m_kRubyTween = engine::tween::Int(m_iLobbyRuby, ruby, 1.0f, [this](int value) {
                     m_iLobbyRuby = value;
                     SetLabel(m_pRubyLabel, value);
                   })
                       .SetEase(engine::tween::Ease::OutQuad)
                       .SetTarget(*this);
  }
  // Uses the real balance, so the unlock markers change at once while the labels are still
  // counting.
  FloorUnlockStateCheck();
}

void LobbyScene_Controller::SetCitizenCount() {
  int citizens = 0;
  for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
    // Null entries, records without data and records of another grade are left out of the total,
    // so the label can show fewer than the list holds.
    if (own && own->m_pData && own->m_pData->m_iGrade == 2) ++citizens;
  }
  if (m_pCitizenCountLabel != nullptr) {
    m_pCitizenCountLabel->SetText(std::to_string(citizens) + " / " +
                                  std::to_string(RoomManager::GetInst().GetCitizenMaxCount()));
  }
}

void LobbyScene_Controller::FloorUnlockStateCheck() {
  RoomManager& rooms = RoomManager::GetInst();
  const int gold = PlayerManager::GetInst().GetGold();
  for (const auto& floor : *rooms.m_lRoomFloorData) {
    if (!floor) continue;
    LobbyScene_Room* room = GetRoomById(floor->m_iId);
    if (room == nullptr) continue;
    // The marker is cleared first and set again below when the conditions hold, so a floor loses
    // it as soon as the gold drops under its price.
    room->SetUnlockCondition(false);
    // Needs a floor that is still locked, that RoomManager allows to be unlocked, and enough gold.
    // The price itself is enough: with a price of 500, 500 gold marks the floor and 499 does not.
    if (floor->m_isLock && rooms.IsFloorUnlock(*floor) && gold >= floor->m_iUnlockGold) {
      // Points the guide at floor 4 when it becomes affordable during guide step 5, as long as the
      // "CreateGold" setting is still 0. A missing "GuideStep" counts as 1, so a fresh profile
      // does not get this pointer.
      if (!IsTutorial() && floor->m_iId == 4 && platform::Settings::Get().GetInt("CreateGold", 0) == 0 &&
          platform::Settings::Get().GetInt("GuideStep", 1) == 5) {
        GuideFocusOn(&room->GetGameObject(), false);
      }
      room->SetUnlockCondition(true);
    }
  }
}

void LobbyScene_Controller::StorageCountUpdate() {
  const int count = StorageManager::GetInst().m_iNowStorageCount;
  // Any count other than 0 makes the button pulse; the label below is written in both cases, so an
  // emptied storage shows 0.
  StorageNewUpdate(count != 0);
  if (m_pStorageBtn != nullptr) {
    if (engine::GameObject* child = m_pStorageBtn->FindChild("Count")) {
      SetLabel(child->GetComponent<engine::ui::Label>(), count);
    }
  }
}

void LobbyScene_Controller::StorageNewUpdate(bool isNew) {
  if (m_pStorageBtn == nullptr) return;
  // The pulse loops forever, so an old one is stopped before another starts; otherwise repeated
  // updates would pile up tweens on the same scale.
  engine::tween::TweenManager::Get().KillTarget(m_pStorageBtn, false);
  if (isNew) {
    engine::tween::Scale(*m_pStorageBtn, 0.9f, 0.5f).SetLoops(-1, engine::tween::LoopType::Yoyo);
  } else {
    // A stopped pulse can leave the button anywhere between 0.9 and 1, so the full scale is
    // written back.
    m_pStorageBtn->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  }
}

// --- touch setting and bottom menu --------------------------------------------------------------

void LobbyScene_Controller::CitizenTouchAbleBtn() {
  platform::Settings& settings = platform::Settings::Get();
  // A setting never written reads as 0, so the first press turns see-through on; the next press
  // stores 0 again.
  settings.SetInt("CitizenTouchAble", settings.GetInt("CitizenTouchAble", 0) == 0 ? 1 : 0);
  CitizenTouchAbleUpdate();
}

void LobbyScene_Controller::CitizenTouchAbleUpdate() {
  const bool isSeeThrough = platform::Settings::Get().GetInt("CitizenTouchAble", 0) == 1;
  const float alpha = isSeeThrough ? 0.5f : 1.0f;
  if (m_pBasicPanel != nullptr) {
    if (engine::GameObject* button = m_pBasicPanel->FindChild("CitizenTouchAbleBtn")) {
      if (auto* sprite = button->GetComponent<engine::ui::Sprite>()) {
        sprite->SetSpriteName(isSeeThrough ? "lobby_btn_eye_off" : "lobby_btn_eye_on");
      }
    }
  }
  const MapManager& maps = MapManager::GetInst();
  const RoomManager& rooms = RoomManager::GetInst();
  for (LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    const auto& own = unit->m_pCharacterOwn;
    // Units without a record and those out on auto exploration keep the alpha and touch state they
    // have.
    if (!own || maps.IsAutoExploreCharacter(own->m_iId)) continue;
    // Units assigned to a floor stay opaque and tappable under either setting; the setting reaches
    // just the ones without a place.
    if (rooms.GetIsCharacterFloorData(own->m_iId) != nullptr) {
      unit->SetAlpha(1.0f);
      unit->SetTouchAble(true);
    } else {
      unit->SetAlpha(alpha);
      // Follows from the alpha: 0.5 takes no taps, 1.0 does. The exact comparison works because
      // alpha is assigned one of these two literals and never computed.
      unit->SetTouchAble(alpha == 1.0f);
    }
  }
}

void LobbyScene_Controller::MenuShowToggle() {
  if (m_pBelowMenus != nullptr) {
    // m_bBelowMenusOpen still holds the state before the press here, so an open menu gets the
    // closed position of -137 and the 180 degree turn.
    const float y = m_bBelowMenusOpen ? -137.0f : 100.0f;
    const float z = m_bBelowMenusOpen ? 180.0f : 0.0f;
    engine::tween::LocalMoveY(*m_pBelowMenus, y, 0.2f).SetEase(engine::tween::Ease::OutQuad);
    // Both child counts are checked before the nested child is taken by index, so a menu laid out
    // differently still slides but skips the rotation.
    if (m_pBelowMenus->GetChildCount() > 1 && m_pBelowMenus->GetChild(1).GetChildCount() > 1) {
      engine::tween::RotateZ(m_pBelowMenus->GetChild(1).GetChild(1), z, 0.2f).SetEase(engine::tween::Ease::OutQuad);
    }
  }
  // Passes the state the menu is about to have, because the flag is flipped on the next line:
  // opening it moves the pointer to the map button.
  if (IsGuideStepActive(1)) PointMenuGuide(*this, !m_bBelowMenusOpen);
  m_bBelowMenusOpen = !m_bBelowMenusOpen;
  if (IsTutorial()) TutorialManager::Instance().NextStep();
}

// --- post-entry chain -------------------------------------------------------------------------------

void LobbyScene_Controller::LobbySceneStepCheck() {
  // Returns before the counter is touched, so a call during the tutorial or in another view uses
  // up no step.
  if (!IsPlayerView() || IsTutorial()) return;
  PlayerManager& player = PlayerManager::GetInst();
  for (;;) {
    // The counter moves on before the step runs, so a step that returns is not repeated. With
    // m_isClear and m_isExploreGetAdBox both set, the first call opens box 0 and returns with the
    // counter at 2, and the next call opens box 2. A step with nothing to show continues the loop
    // in the same call.
    const int step = m_iLobbySceneStep++;
    switch (step) {
      case 0:
        // This step opens no panel itself and does not end the call; the chain goes straight on to
        // step 1.
        if (player.m_isEndExplore) {
          player.m_isEndExplore = false;
          LobbyRandomAdBoxCheck();
        }
        continue;
      case 1:
        if (player.m_isClear) {
          // The flag is cleared before the panel opens, so a later Start that rewinds the chain
          // does not show the same reward again.
          player.m_isClear = false;
          OpenBoxRewardInfoPanel(0);  // BossClear
          return;
        }
        continue;
      case 2:
        if (player.m_isExploreGetAdBox) {
          player.m_isExploreGetAdBox = false;
          OpenBoxRewardInfoPanel(2);  // ExploreGetRandomBox
          return;
        }
        continue;
      case 3:
        // Either flag leads to the same request, and both are cleared, so having both set sends it
        // once.
        if (player.m_isLobbyRandomAdBox || player.m_isTutorialFirstClear) {
          player.m_isLobbyRandomAdBox = false;
          player.m_isTutorialFirstClear = false;
          if (m_pLobbyWebRequest != nullptr) m_pLobbyWebRequest->LobbyRandomAdReNew();
          return;
        }
        continue;
      case 4:
        if (LobbyHooks::Get().TakeInvasionReward()) {
          OpenBoxRewardInfoPanel(1);  // OccupationClear
          return;
        }
        continue;
      case 5:
        if (player.m_isGetDailyReward) {
          OpenDailyRewardPanel(false);
          return;
        }
        continue;
      default:
        // From step 6 on, calls do nothing until Start sets the counter back to 0.
        return;
    }
  }
}

// --- back-key chain -------------------------------------------------------------------------------

void LobbyScene_Controller::BackKeyCheck() {
  // During the tutorial the back key does nothing, and while a web request runs the panel waiting
  // for the answer stays open.
  if (IsTutorial()) return;
  if (WebServer::HasInstance() && WebServer::Instance().GetIsRequesting()) return;
  // No panel closes under a running store purchase.
  if (InAppManager::HasInstance() && InAppManager::Instance().IsBuyRequest()) return;

  // The shared message popups are checked before the lobby's panels, so a press answers the popup
  // and leaves the panels alone. Popups with two buttons are answered with cancel, the others are
  // closed.
  if (UI_FeedbackPanel* feedback = GetFeedbackPanel()) {
    engine::GameObject& root = feedback->GetGameObject();
    auto popupShown = [&root](const char* name) {
      engine::GameObject* child = root.FindChild(name);
      // The root is checked through its parents and the child by its own flag; together they tell
      // whether the popup is really visible, since a child can stay flagged active under a hidden
      // root.
      return root.IsActiveInHierarchy() && child != nullptr && child->IsActiveSelf();
    };
    if (popupShown(UI_FeedbackPanel::kOkName)) {
      // The press is used up even if the popup's component is not there, so it never falls through
      // to the panel underneath.
      if (UI_Ok* popup = feedback->m_pOkPanel.Get()) popup->ClosePanel();
      return;
    }
    if (popupShown(UI_FeedbackPanel::kOkCancelName)) {
      if (UI_OkCancel* popup = feedback->m_pOkCancelPanel.Get()) popup->CancelBtn();
      return;
    }
    if (popupShown(UI_FeedbackPanel::kImgOkName)) {
      if (UI_ImgOk* popup = feedback->m_pImgOkPanel.Get()) popup->ClosePanel();
      return;
    }
    if (popupShown(UI_FeedbackPanel::kImgOkCancelName)) {
      if (UI_ImgOkCanel* popup = feedback->m_pImgOkCancelPanel.Get()) popup->CancelBtn();
      return;
    }
  }
  if (m_pMarketPanel) {
    CloseMarketPanel();
    return;
  }
  if (m_pRewardResultPanel) {
    // One tap on the popup: the next card, or the close after the last.
    LobbyPanel* reward = PanelOf(m_pRewardResultPanel.Get());
    // OnBackKey returns true when the panel used the press itself; a false result, or an object
    // without a LobbyPanel, closes the whole popup.
    if (reward == nullptr || !reward->OnBackKey()) CloseRewardResultPanel();
    return;
  }
  // Panels closed by the router, in the chain's order. A panel with a popup of its own
  // shown over it (the room panel's gold popup, the unlock panel's explanations, the
  // citizen info panel's breakdown and rename box) closes that first.
  struct Row {
    // The rows hold pointers to members, not panels, so the tables can be static constexpr and
    // still read the panel that is set at the moment of the press.
    engine::GameObject* LobbyScene_Controller::*panel;
    void (LobbyScene_Controller::*close)();
  };
  // The order is the priority: with both the room panel and the citizen info panel shown, the
  // press closes the room panel. A new panel that can open above another has to be placed before
  // it.
  static constexpr Row kRowsBeforePvP[] = {
      {&LobbyScene_Controller::m_pMapSelectPanel, &LobbyScene_Controller::CloseMapSelectPanel},
      {&LobbyScene_Controller::m_pOccupationSelectPanel, &LobbyScene_Controller::CloseOccupationPanel},
      {&LobbyScene_Controller::m_pProductItemResultPanel, &LobbyScene_Controller::CloseProductItemResultPanel},
      {&LobbyScene_Controller::m_pItemRecipeGetPanel, &LobbyScene_Controller::CloseItemRecipeGetPanel},
      {&LobbyScene_Controller::m_pRoomPanel, &LobbyScene_Controller::CloseRoomPanel},
      {&LobbyScene_Controller::m_pCitizenListPanel, &LobbyScene_Controller::CloseCitizenListPanel},
      {&LobbyScene_Controller::m_pMutationListPanel, &LobbyScene_Controller::CloseMutationListPanel},
      {&LobbyScene_Controller::m_pUnLockRoomPanel, &LobbyScene_Controller::CloseUnLockRoomPanel},
      {&LobbyScene_Controller::m_pCitizenInfoPanel, &LobbyScene_Controller::CloseCitizenInfoPanel},
      {&LobbyScene_Controller::m_pMissionPanel, &LobbyScene_Controller::CloseMissionPanel},
      {&LobbyScene_Controller::m_pDailyRewardPanel, &LobbyScene_Controller::CloseDailyRewardPanel},
      {&LobbyScene_Controller::m_pItemListPanel, &LobbyScene_Controller::CloseItemListPanel},
      {&LobbyScene_Controller::m_pExploreReturnPanel, &LobbyScene_Controller::CloseExploreFindListPanel},
      {&LobbyScene_Controller::m_pDecomposeItemListPanel, &LobbyScene_Controller::CloseDecomposeItemListPanel},
      {&LobbyScene_Controller::m_pEquipItemListPanel, &LobbyScene_Controller::CloseEquipItemListPanel},
      {&LobbyScene_Controller::m_pItemRecipeListPanel, &LobbyScene_Controller::CloseItemRecipeListPanel},
  };
  for (const Row& row : kRowsBeforePvP) {
    if (IsShown(this->*row.panel)) {
      // The occupation panel has an extra layer: while its reward backing is shown, that closes
      // first and the panel stays for the next press.
      if (row.panel == &LobbyScene_Controller::m_pOccupationSelectPanel && IsShown(m_pOccupationRewardBack)) {
        OccupationRewardClose();
      } else if (LobbyPanel* panel = PanelOf(this->*row.panel); panel != nullptr && panel->OnBackKey()) {
        // The panel closed a popup of its own; the panel itself closes on the next press.
      } else {
        (this->*row.close)();
      }
      return;
    }
  }
  // The PvP panels rank between the two tables, which is why the rows are split; a true result
  // means the press was used there.
  if (m_pLobbyPvP != nullptr && m_pLobbyPvP->CloseAllPanel()) return;
  if (IsShown(m_pStorageListPanel)) return CloseStorageListPanel();
  if (IsShown(m_pCollectionPanel)) return CloseCollectionPanel();
  if (IsShown(m_pBoxRewardInfoPanel)) {
    LobbyPanel* box = PanelOf(m_pBoxRewardInfoPanel);
    // A box without a LobbyPanel counts as state 0 and closes. State 1 stays open, but the return
    // still ends the press, so it cannot reach the panels below or the exit prompt.
    const int state = box != nullptr ? box->GetPanelState() : 0;
    if (state == 2 || state == 3) CloseBoxRewardInfoPanel();  // ExploreGetRandomBox, LobbyRandomBox
    else if (state == 0) CloseBoxRewardInfoPanel();            // BossClear: its OK
    return;                                                    // OccupationClear: used up
  }
  static constexpr Row kRowsAfterPvP[] = {
      {&LobbyScene_Controller::m_pSettingPanel, &LobbyScene_Controller::CloseSettingPanel},
      {&LobbyScene_Controller::m_pPromoCodeInputPanel, &LobbyScene_Controller::ClosePromoCodeInputPanel},
      {&LobbyScene_Controller::m_pCreditsPanel, &LobbyScene_Controller::CloseCreditsPanel},
      {&LobbyScene_Controller::m_pGuideListPanel, &LobbyScene_Controller::CloseGuideListPanel},
      {&LobbyScene_Controller::m_pGuidePanel, &LobbyScene_Controller::CloseGuidePanel},
      {&LobbyScene_Controller::m_pOccupationInfoPanel, &LobbyScene_Controller::CloseOccupationInfoPanel},
      {&LobbyScene_Controller::m_pOccupationCitizenListPanel, &LobbyScene_Controller::CloseOccupationCitizenListPanel},
      {&LobbyScene_Controller::m_pLanguagePanel, &LobbyScene_Controller::CloseLanguagePanel},
      {&LobbyScene_Controller::m_pMappingRegistPanel, &LobbyScene_Controller::CloseMappingRegistPanel},
      {&LobbyScene_Controller::m_pMappingLoginPanel, &LobbyScene_Controller::CloseMappingLoginPanel},
      {&LobbyScene_Controller::m_pBuyInfoPanel, &LobbyScene_Controller::CloseBuyInfoPanel},
      {&LobbyScene_Controller::m_pBanishPointPanel, &LobbyScene_Controller::CloseBanishPointPanel},
      {&LobbyScene_Controller::m_pAutoExplorePanel, &LobbyScene_Controller::CloseAutoExplorePanel},
      {&LobbyScene_Controller::m_pAutoExploreListPanel, &LobbyScene_Controller::CloseAutoExploreListPanel},
      {&LobbyScene_Controller::m_pAutoExploreCitizenListPanel,
       &LobbyScene_Controller::CloseAutoExploreCitizenListPanel},
  };
  // These rows call their close method directly, without asking OnBackKey; a panel that needs to
  // close an inner popup first belongs in the other table or needs its own check here.
  for (const Row& row : kRowsAfterPvP) {
    if (IsShown(this->*row.panel)) {
      (this->*row.close)();
      return;
    }
  }
  // Reached when nothing above took the press; it asks before leaving instead of quitting at once.
  OpenOkCancelPanel(LanguageManager::GetInst().GetText("EXIT"), UI_OkCancel::State::Exit, true, nullptr);
}
