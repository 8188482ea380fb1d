// The lobby panel router: every Open<X> / Close<X> of the lobby panels, the copy panels
// (market, reward result), the panels the router fills itself and the lobby-screen buttons.
//
// Sections: helpers (slide-in, standard pair, copy), standard pairs, copy panels, panels
// filled here, buttons with a gate or shortcut.

#include <string>

#include "data/MapManager.h"
#include "data/StorageManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SoundManager.h"
#include "data/GlobalManager.h"
#include "engine/core/Prefab.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "services/NoahManager.h"
#include "services/SocialManager.h"

namespace {

// A sliding panel starts at local y -750 and travels 700 units up to its resting place at -50 in
// 0.2 seconds.
constexpr float kSlideFromY = -750.0f;
constexpr float kSlideToY = -50.0f;
constexpr float kSlideSeconds = 0.2f;

// Tests the object's own active flag, not that of its parents, so a panel switched on under a
// hidden parent still counts as shown.
bool IsShown(const engine::GameObject* object) { return object != nullptr && object->IsActiveSelf(); }

void Hide(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(false);
}

void Show(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(true);
}

// Jumps to the start position first, so a tween begins from the same place wherever the panel was
// left last time. The jump also resets x and z to 0.
void Slide(engine::GameObject& panel) {
  panel.GetTransform().SetLocalPosition({0.0f, kSlideFromY, 0.0f});
  engine::tween::LocalMoveY(panel, kSlideToY, kSlideSeconds).SetEase(engine::tween::Ease::OutQuad);
}

/// The running expeditions of every theme with a citizen out.
std::vector<MapManager::AutoExploreInfo> RunningAutoExplores() {
  // A character id of 0 marks a theme with nobody out, so an empty result means no expedition is
  // running. The two buttons that call this rely on that to choose between a server update and
  // opening their panel directly.
  std::vector<MapManager::AutoExploreInfo> list;
  for (const auto& thema : *MapManager::GetInst().m_lThemaDataList) {
    if (thema && thema->m_iAECharacterSrl != 0) {
      MapManager::AutoExploreInfo info;
      info.m_iCharacterSrl = thema->m_iAECharacterSrl;
      info.m_iThemaId = thema->m_iId;
      list.push_back(info);
    }
  }
  return list;
}

}  // namespace

// --- helpers -------------------------------------------------------------------------------

LobbyPanel* LobbyScene_Controller::PanelOf(engine::GameObject* panelObject) {
  // Null covers both a missing object and an object without a LobbyPanel component. Callers treat
  // the two alike and fall back to plain showing or hiding, which accept null themselves.
  return panelObject != nullptr ? panelObject->GetComponent<LobbyPanel>() : nullptr;
}

// Prepares the slide but does not activate the panel; the caller does that afterwards. The order
// matters: a panel activated first would fail the check below and appear without sliding.
void LobbyScene_Controller::OpenPanelAnimation(engine::GameObject* panel) {
  Show(m_pBlackBG);
  // The backdrop is already on at this point, even for a null panel. A panel that is open keeps
  // its place instead of starting its slide again, so a second open call can pass new arguments
  // without a visible jump.
  if (panel == nullptr || panel->IsActiveSelf()) {
    return;
  }
  Slide(*panel);
}

// Shared path of the standard Open methods: backdrop and slide first, then the panel's own
// OpenPanel with the arguments. With a LobbyPanel component, activation is left to OpenPanel; the
// router calls Show just for objects without one.
void LobbyScene_Controller::OpenStandard(engine::GameObject* panel, const LobbyPanelArgs& args) {
  OpenPanelAnimation(panel);
  if (LobbyPanel* target = PanelOf(panel)) {
    target->OpenPanel(args);
  } else {
    Show(panel);
  }
  LobbyHooks::Get().Trace("panel-open " + (panel != nullptr ? panel->GetName() : std::string("?")));
}

// Counterpart of OpenStandard. A LobbyPanel closes itself, and the router then touches neither the
// panel's active flag nor the backdrop. Without the component the router hides both, and a null
// panel still gets the backdrop removed.
void LobbyScene_Controller::CloseStandard(engine::GameObject* panel) {
  if (LobbyPanel* target = PanelOf(panel)) {
    // The flag is raised just around ClosePanel, so code reached from that call can tell that the
    // router started the close. It must be lowered again right after, or later closes from
    // elsewhere would look like router closes.
    m_isRouterClosing = true;
    target->ClosePanel();
    m_isRouterClosing = false;
  } else {
    Hide(panel);
    Hide(m_pBlackBG);
  }
  // The name is read after the close, so a standard panel has to survive its own ClosePanel. The
  // copy panels below are traced before closing because they may be destroyed on the way.
  LobbyHooks::Get().Trace("panel-close " + (panel != nullptr ? panel->GetName() : std::string("?")));
}

// Builds a fresh panel under the parent and returns it inactive with its slide already set up. The
// result is not null, and the caller must activate it through OpenPanel or Show and keep the
// reference for the later close.
engine::GameObject* LobbyScene_Controller::OpenCopy(engine::GameObject* parent, const char* resourceName) {
  Resource resource = ResourcesManager::GetInst().GetUIResources(resourceName);
  engine::GameObject* copy = nullptr;
  if (resource) {
    copy = &resource->Instantiate(parent);
  } else {
    // Without a registered template the copy is an empty named panel.
    copy = &engine::GameObject::Create(std::string(resourceName) + "(Clone)", parent);
    // The LobbyNamedPanel component doubles as a marker: the close methods test for it to decide
    // whether the router has to destroy the copy itself.
    copy->AddComponent<LobbyNamedPanel>(resourceName);
  }
  // An instantiated template may start out active, so it is switched off until the caller has
  // passed the arguments through OpenPanel.
  copy->SetActive(false);
  Slide(*copy);
  // Copies use the BlackBack child of their own parent as backdrop, not the shared m_pBlackBG.
  // That is why Slide is called directly here instead of OpenPanelAnimation.
  if (parent != nullptr) {
    Show(parent->FindChild("BlackBack"));
  }
  return copy;
}

// --- standard pairs ----------------------------------------------------------------------

void LobbyScene_Controller::OpenMapSelectPanel() {
  OpenStandard(m_pMapSelectPanel, LobbyPanelArgs{});
  // The tutorial moves on after the panel has been opened, so the next step can already find it on
  // screen. OpenMapSelectBtn comes straight here while the tutorial runs.
  if (TutorialManager::Instance().isEnable()) {
    TutorialManager::Instance().NextStep();
  }
}
void LobbyScene_Controller::CloseMapSelectPanel() { CloseStandard(m_pMapSelectPanel); }

// The state picks the room view. SelectRoom passes 0 for Live, 1 for Create, 2 for Cure, 3 for
// Product and 4 for Gate, so changing a number here means changing that switch and
// CloseItemRecipeListPanel too.
void LobbyScene_Controller::OpenRoomPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pRoomPanel, a);
}
void LobbyScene_Controller::CloseRoomPanel() { CloseStandard(m_pRoomPanel); }

// CitizenAllShowBtn opens this with state 2 and isInit true; state 8 is the PvP list, which that
// button leaves alone. Arguments not set here keep the defaults of LobbyPanelArgs, as in the other
// Open methods.
void LobbyScene_Controller::OpenCitizenListPanel(int state, bool isInit) {
  LobbyPanelArgs a;
  a.state = state;
  a.flag = isInit;
  OpenStandard(m_pCitizenListPanel, a);
}
void LobbyScene_Controller::CloseCitizenListPanel() { CloseStandard(m_pCitizenListPanel); }

// Opens m_pExploreReturnPanel despite the different method name. SelectCharacter comes here with
// (true, 2, 1) when the tapped citizen is on the explore wait list.
void LobbyScene_Controller::OpenExploreFindListPanel(bool isTopUp, int type, int state) {
  LobbyPanelArgs a;
  a.flag = isTopUp;
  a.type = type;
  a.state = state;
  OpenStandard(m_pExploreReturnPanel, a);
}
void LobbyScene_Controller::CloseExploreFindListPanel() { CloseStandard(m_pExploreReturnPanel); }

// SelectCharacter ends here with state 1 when no cure, event, level-up or room exit applies to the
// tapped citizen.
void LobbyScene_Controller::OpenCitizenInfoPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pCitizenInfoPanel, a);
}
void LobbyScene_Controller::CloseCitizenInfoPanel() { CloseStandard(m_pCitizenInfoPanel); }

void LobbyScene_Controller::OpenAutoExplorePanel(int state, int themaId) {
  LobbyPanelArgs a;
  a.state = state;
  a.id = themaId;
  OpenStandard(m_pAutoExplorePanel, a);
}
void LobbyScene_Controller::CloseAutoExplorePanel() { CloseStandard(m_pAutoExplorePanel); }

void LobbyScene_Controller::OpenAutoExploreListPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pAutoExploreListPanel, a);
}
void LobbyScene_Controller::CloseAutoExploreListPanel() { CloseStandard(m_pAutoExploreListPanel); }

void LobbyScene_Controller::OpenAutoExploreCitizenListPanel(int state, bool isInit) {
  LobbyPanelArgs a;
  a.state = state;
  a.flag = isInit;
  OpenStandard(m_pAutoExploreCitizenListPanel, a);
}
void LobbyScene_Controller::CloseAutoExploreCitizenListPanel() { CloseStandard(m_pAutoExploreCitizenListPanel); }

void LobbyScene_Controller::OpenBanishPointPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pBanishPointPanel, a);
}
void LobbyScene_Controller::CloseBanishPointPanel() { CloseStandard(m_pBanishPointPanel); }

void LobbyScene_Controller::OpenBoxRewardInfoPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pBoxRewardInfoPanel, a);
}
void LobbyScene_Controller::CloseBoxRewardInfoPanel() { CloseStandard(m_pBoxRewardInfoPanel); }

void LobbyScene_Controller::OpenMappingRegistPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pMappingRegistPanel, a);
}
void LobbyScene_Controller::CloseMappingRegistPanel() { CloseStandard(m_pMappingRegistPanel); }

void LobbyScene_Controller::OpenMappingLoginPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pMappingLoginPanel, a);
}
void LobbyScene_Controller::CloseMappingLoginPanel() { CloseStandard(m_pMappingLoginPanel); }

void LobbyScene_Controller::OpenColletionPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pCollectionPanel, a);
}
void LobbyScene_Controller::CloseCollectionPanel() { CloseStandard(m_pCollectionPanel); }

void LobbyScene_Controller::OpenStorageListPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pStorageListPanel, a);
}
void LobbyScene_Controller::CloseStorageListPanel() { CloseStandard(m_pStorageListPanel); }

void LobbyScene_Controller::OpenEquipItemListPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pEquipItemListPanel, a);
}
void LobbyScene_Controller::CloseEquipItemListPanel() { CloseStandard(m_pEquipItemListPanel); }

// Two callers show how the arguments combine: OpenInventoryPanel passes (true, 2, 0) for a first
// opening, while CloseDecomposeItemListPanel passes false and the state the panel had before, to
// return to where the player was.
void LobbyScene_Controller::OpenItemListPanel(bool isFirst, int inventoryType, int panelState) {
  LobbyPanelArgs a;
  a.flag = isFirst;
  a.type = inventoryType;
  a.state = panelState;
  OpenStandard(m_pItemListPanel, a);
}
void LobbyScene_Controller::CloseItemListPanel() { CloseStandard(m_pItemListPanel); }

void LobbyScene_Controller::OpenMutationListPanel(int state, bool isInit) {
  LobbyPanelArgs a;
  a.state = state;
  a.flag = isInit;
  OpenStandard(m_pMutationListPanel, a);
}
void LobbyScene_Controller::CloseMutationListPanel() { CloseStandard(m_pMutationListPanel); }

void LobbyScene_Controller::OpenOccupationPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pOccupationSelectPanel, a);
}
void LobbyScene_Controller::CloseOccupationPanel() { CloseStandard(m_pOccupationSelectPanel); }

void LobbyScene_Controller::OpenMissionPanel(bool isMission) {
  LobbyPanelArgs a;
  a.flag = isMission;
  OpenStandard(m_pMissionPanel, a);
}
void LobbyScene_Controller::CloseMissionPanel() { CloseStandard(m_pMissionPanel); }

void LobbyScene_Controller::OpenDailyRewardPanel(bool isSettingOpen) {
  LobbyPanelArgs a;
  a.flag = isSettingOpen;
  OpenStandard(m_pDailyRewardPanel, a);
}
void LobbyScene_Controller::CloseDailyRewardPanel() { CloseStandard(m_pDailyRewardPanel); }

// Also the place the player returns to after the buy info, promo code and credits panels, whose
// Close methods call this last.
void LobbyScene_Controller::OpenSettingPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pSettingPanel, a);
}
void LobbyScene_Controller::CloseSettingPanel() { CloseStandard(m_pSettingPanel); }

void LobbyScene_Controller::OpenProductItemResultPanel(int itemId) {
  LobbyPanelArgs a;
  a.id = itemId;
  OpenStandard(m_pProductItemResultPanel, a);
}
void LobbyScene_Controller::CloseProductItemResultPanel() { CloseStandard(m_pProductItemResultPanel); }

void LobbyScene_Controller::OpenItemRecipeGetPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pItemRecipeGetPanel, a);
}
void LobbyScene_Controller::CloseItemRecipeGetPanel() { CloseStandard(m_pItemRecipeGetPanel); }

void LobbyScene_Controller::OpenUnLockRoomPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pUnLockRoomPanel, a);
}
void LobbyScene_Controller::CloseUnLockRoomPanel() { CloseStandard(m_pUnLockRoomPanel); }

void LobbyScene_Controller::OpenGuideListPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pGuideListPanel, a);
}
void LobbyScene_Controller::CloseGuideListPanel() { CloseStandard(m_pGuideListPanel); }

void LobbyScene_Controller::OpenGuidePanel(int guideId, int state) {
  LobbyPanelArgs a;
  a.id = guideId;
  a.state = state;
  OpenStandard(m_pGuidePanel, a);
}
void LobbyScene_Controller::CloseGuidePanel() { CloseStandard(m_pGuidePanel); }

void LobbyScene_Controller::OpenOccupationInfoPanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pOccupationInfoPanel, a);
}
void LobbyScene_Controller::CloseOccupationInfoPanel() { CloseStandard(m_pOccupationInfoPanel); }

void LobbyScene_Controller::OpenOccuatpionCitizenListPanel(int state) {
  LobbyPanelArgs a;
  a.state = state;
  OpenStandard(m_pOccupationCitizenListPanel, a);
}
void LobbyScene_Controller::CloseOccupationCitizenListPanel() { CloseStandard(m_pOccupationCitizenListPanel); }

void LobbyScene_Controller::OpenLanguagePanel() {
  LobbyPanelArgs a;
  OpenStandard(m_pLanguagePanel, a);
}
void LobbyScene_Controller::CloseLanguagePanel() { CloseStandard(m_pLanguagePanel); }

void LobbyScene_Controller::OpenTotalRankPanel(int type) {
  LobbyPanelArgs a;
  a.type = type;
  OpenStandard(m_pTotalRankPanel, a);
}
void LobbyScene_Controller::CloseTotalRankPanel() { CloseStandard(m_pTotalRankPanel); }

// --- copy panels -----------------------------------------------------------------------------

void LobbyScene_Controller::OpenMarketPanel(MarketPanelState state) {
  // Each opening makes a new copy, so nothing carries over from an earlier market panel. The
  // backdrop belongs to m_pMarketBackPanel.
  engine::GameObject* copy = OpenCopy(m_pMarketBackPanel, LobbyPanelNames::kMarketPanel);
  LobbyPanelArgs a;
  a.state = static_cast<int>(state);
  if (LobbyPanel* panel = PanelOf(copy)) {
    panel->OpenPanel(a);
  } else {
    Show(copy);
  }
  // The reference is stored after OpenPanel has run. Code inside OpenPanel therefore cannot reach
  // the new copy through m_pMarketPanel yet.
  m_pMarketPanel = engine::Ref<engine::GameObject>(copy);
  LobbyHooks::Get().Trace("panel-open " + copy->GetName());
}

// Does nothing when no copy is open. A real market panel closes itself, backdrop and reference
// included; the router cleans up just for the empty named copy.
void LobbyScene_Controller::CloseMarketPanel() {
  engine::GameObject* copy = m_pMarketPanel.Get();
  if (copy == nullptr) return;
  // Traced before the close, since the copy may no longer exist afterwards and its name could not
  // be read.
  LobbyHooks::Get().Trace("panel-close " + copy->GetName());
  if (LobbyPanel* panel = PanelOf(copy); panel != nullptr && dynamic_cast<LobbyNamedPanel*>(panel) == nullptr) {
    panel->ClosePanel();
    return;
  }
  // The empty copy closes as the market's own close would.
  if (m_pMarketBackPanel != nullptr) Hide(m_pMarketBackPanel->FindChild("BlackBack"));
  // The reference is emptied before the object is destroyed, so code that runs during the
  // destruction does not find a dying panel through it.
  m_pMarketPanel = engine::Ref<engine::GameObject>();
  engine::Destroy(*copy);
}

// Same flow as OpenMarketPanel, with the panel type carried in state and the box type in type. The
// copy hangs under m_pRewardBackPanel.
void LobbyScene_Controller::OpenRewardResultPanel(int panelType, int boxType) {
  engine::GameObject* copy = OpenCopy(m_pRewardBackPanel, LobbyPanelNames::kRewardResultPanel);
  LobbyPanelArgs a;
  a.state = panelType;
  a.type = boxType;
  if (LobbyPanel* panel = PanelOf(copy)) {
    panel->OpenPanel(a);
  } else {
    Show(copy);
  }
  m_pRewardResultPanel = engine::Ref<engine::GameObject>(copy);
  LobbyHooks::Get().Trace("panel-open " + copy->GetName());
}

void LobbyScene_Controller::CloseRewardResultPanel() {
  engine::GameObject* copy = m_pRewardResultPanel.Get();
  if (copy == nullptr) return;
  LobbyHooks::Get().Trace("panel-close " + copy->GetName());
  // Taken for a real reward panel, which handles the rest of its close itself. The steps below,
  // including the step check, run just for the empty copy.
  if (LobbyPanel* panel = PanelOf(copy); panel != nullptr && dynamic_cast<LobbyNamedPanel*>(panel) == nullptr) {
    panel->ClosePanel();
    return;
  }
  if (m_pRewardBackPanel != nullptr) Hide(m_pRewardBackPanel->FindChild("BlackBack"));
  m_pRewardResultPanel = engine::Ref<engine::GameObject>();
  engine::Destroy(*copy);
  // Comes last, so the check runs with m_pRewardResultPanel already empty and does not take the
  // closed result for an open one.
  LobbySceneStepCheck();
}

// --- panels the router fills or closes itself ---------------------------------------------------

void LobbyScene_Controller::OpenBuyInfoPanel() {
  // The slide must be prepared before Show, because OpenPanelAnimation skips a panel that is
  // already active.
  OpenPanelAnimation(m_pBuyInfoPanel);
  Show(m_pBuyInfoPanel);
  if (m_pBuyInfoPanel == nullptr) return;
  PlayerManager& player = PlayerManager::GetInst();
  // The ruby counts are written on each opening, as the balance may have changed since the last
  // one. A missing child or label is skipped and the other one is still filled.
  if (engine::GameObject* charged = m_pBuyInfoPanel->FindChild("Charged")) {
    if (auto* label = charged->GetComponent<engine::ui::Label>()) label->SetText(std::to_string(player.GetPayRuby()));
  }
  if (engine::GameObject* free = m_pBuyInfoPanel->FindChild("Free")) {
    if (auto* label = free->GetComponent<engine::ui::Label>()) label->SetText(std::to_string(player.GetFreeRuby()));
  }
}

void LobbyScene_Controller::CloseBuyInfoPanel() {
  // The backdrop goes off before the setting panel opens, which turns it on again. Hiding it after
  // OpenSettingPanel would leave that panel without a backdrop. The promo code and credits panels
  // close in the same order.
  Hide(m_pBlackBG);
  Hide(m_pBuyInfoPanel);
  OpenSettingPanel();
}

void LobbyScene_Controller::OpenPromoCodeInputPanel() {
  OpenPanelAnimation(m_pPromoCodeInputPanel);
  Show(m_pPromoCodeInputPanel);
  if (m_pPromoCodeInputPanel == nullptr) return;
  // Empties the field so that a code typed during an earlier visit is not still there, ready to be
  // sent again.
  if (engine::GameObject* input = m_pPromoCodeInputPanel->FindChild("PromoCode")) {
    if (auto* text = input->GetComponent<engine::ui::TextInput>()) text->SetValue("");
  }
}

void LobbyScene_Controller::ClosePromoCodeInputPanel() {
  Hide(m_pBlackBG);
  Hide(m_pPromoCodeInputPanel);
  OpenSettingPanel();
}

// Sends the typed code and leaves the panel open. Without a panel, a request object or an input
// field it returns quietly.
void LobbyScene_Controller::PromoCodeOk() {
  if (m_pPromoCodeInputPanel == nullptr || m_pLobbyWebRequest == nullptr) return;
  engine::GameObject* input = m_pPromoCodeInputPanel->FindChild("PromoCode");
  auto* text = input != nullptr ? input->GetComponent<engine::ui::TextInput>() : nullptr;
  if (text == nullptr) return;
  const std::string code = text->GetValue();
  // The field may hold its own prompt text, so a value equal to the prompt in the current language
  // counts as nothing typed, just like an empty one.
  if (code.empty() || code == LanguageManager::GetInst().GetText("INPUT_PROMO_CODE")) return;
  m_pLobbyWebRequest->PromoWithTolvy(code);
}

void LobbyScene_Controller::OpenCreditsPanel() {
  OpenPanelAnimation(m_pCreditsPanel);
  Show(m_pCreditsPanel);
}

void LobbyScene_Controller::CloseCreditsPanel() {
  Hide(m_pBlackBG);
  Hide(m_pCreditsPanel);
  OpenSettingPanel();
}

void LobbyScene_Controller::OpenItemRecipeList(bool isProduct) {
  // Reset on each opening, whichever list isProduct asks for.
  platform::Settings::Get().SetInt("NewRecipe", 0);
  LobbyPanelArgs a;
  a.flag = isProduct;
  OpenStandard(m_pItemRecipeListPanel, a);
}

void LobbyScene_Controller::CloseItemRecipeListPanel() {
  // Hides the panel directly instead of going through CloseStandard, so the panel's ClosePanel is
  // not called. The backdrop comes back when OpenRoomPanel runs.
  Hide(m_pBlackBG);
  Hide(m_pItemRecipeListPanel);
  OpenRoomPanel(3);  // RoomPanel Product
}

void LobbyScene_Controller::OpenDecomposeItemList(bool isFirst, bool isTopUp) {
  // The inventory is merely hidden, without its ClosePanel, so its panel state is still there when
  // CloseDecomposeItemListPanel asks for it.
  Hide(m_pItemListPanel);
  LobbyPanelArgs a;
  a.flag = isFirst;
  // LobbyPanelArgs has one flag and isFirst takes it, so isTopUp travels as a number in type: 1
  // for true, 0 for false.
  a.type = isTopUp ? 1 : 0;
  OpenStandard(m_pDecomposeItemListPanel, a);
}

void LobbyScene_Controller::CloseDecomposeItemListPanel() {
  Hide(m_pBlackBG);
  Hide(m_pDecomposeItemListPanel);
  // Brings the inventory back in the state it had when it was hidden; without a LobbyPanel the
  // state falls back to 0. As the panel is inactive by now, it slides in again.
  LobbyPanel* inventory = PanelOf(m_pItemListPanel);
  OpenItemListPanel(false, 2, inventory != nullptr ? inventory->GetPanelState() : 0);  // Normal
}

void LobbyScene_Controller::OccupationRewardClose() {
  Hide(m_pOccupationRewardBack);
  if (UI_FeedbackPanel* feedback = GetFeedbackPanel()) feedback->SetBlackBack(false);
}

// --- buttons with a gate or a shortcut -------------------------------------------------------

void LobbyScene_Controller::OpenMapSelectBtn() {
  // With expeditions running, their data is refreshed first and the map panel is not opened here.
  // The last argument tells the request who asked: 4 for this button, 5 for AutoExploreListBtn.
  // During the tutorial the refresh is skipped, so OpenMapSelectPanel can advance the step at
  // once.
  if (!TutorialManager::Instance().isEnable()) {
    std::vector<MapManager::AutoExploreInfo> list = RunningAutoExplores();
    if (!list.empty() && m_pLobbyWebRequest != nullptr) {
      m_pLobbyWebRequest->AutoExploreUpdate(list, 4);
      return;
    }
  }
  OpenMapSelectPanel();
}

void LobbyScene_Controller::AutoExploreListBtn() {
  // Unlike OpenMapSelectBtn this has no tutorial check. Without a running expedition, or without a
  // request object, the list opens from local data.
  std::vector<MapManager::AutoExploreInfo> list = RunningAutoExplores();
  if (!list.empty() && m_pLobbyWebRequest != nullptr) {
    m_pLobbyWebRequest->AutoExploreUpdate(list, 5);
    return;
  }
  OpenAutoExploreListPanel();
}

namespace {
// A map id that has no map data counts as locked, so a bad constant keeps the feature closed
// instead of crashing.
bool InvasionUnlocked() {
  const int mapId = GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID");
  MapManager::MapDataPtr map = MapManager::GetInst().GetMapData(mapId);
  return map && !map->m_isLock;
}
std::string InvasionWarning() {
  // Reads the same constant as InvasionUnlocked, so the map named in the message is the one that
  // is tested. For id 12 the name comes from the text key MAP_12 and is passed into the warning
  // text.
  const int mapId = GlobalManager::GetInst().GetConstValue_Int("INVASION_UNLOCK_MAP_ID");
  LanguageManager& texts = LanguageManager::GetInst();
  return texts.GetText("INVASION_UNLOCK_WARNING", texts.GetText("MAP_" + std::to_string(mapId)));
}
}  // namespace

// The lock is tested here and not in OpenOccupationPanel, so code that calls the panel method
// directly bypasses the gate.
void LobbyScene_Controller::OpenOccupationPanelBtn() {
  if (InvasionUnlocked()) {
    OpenOccupationPanel();
  } else {
    OpenOkPanel(InvasionWarning(), UI_Ok::State::Normal);
  }
}

void LobbyScene_Controller::OpenOccupationCitizenListPanelBtn() {
  if (InvasionUnlocked()) {
    OpenOccuatpionCitizenListPanel(0);  // Normal
  } else {
    OpenOkPanel(InvasionWarning(), UI_Ok::State::Normal);
  }
}

void LobbyScene_Controller::OpenMissionPanelBtn() { OpenMissionPanel(true); }
void LobbyScene_Controller::OpenInventoryPanel() { OpenItemListPanel(true, 2, 0); }  // Normal, Normal
void LobbyScene_Controller::OpenMenuBanishPointPanel() { OpenBanishPointPanel(4); }  // Menu
void LobbyScene_Controller::SelectAdBox() { OpenBoxRewardInfoPanel(3); }              // LobbyRandomBox

// With no mail nothing opens. Equal old and new counts mean the local list is current and can be
// shown; otherwise it is fetched. For example, old 3 and now 3 opens the panel, while old 3 and
// now 5 sends StorageGet.
void LobbyScene_Controller::GetStorage() {
  StorageManager& mail = StorageManager::GetInst();
  if (mail.m_iNowStorageCount == 0) return;
  if (mail.m_iOldStorageCount == mail.m_iNowStorageCount) {
    OpenStorageListPanel();
  } else if (m_pLobbyWebRequest != nullptr) {
    m_pLobbyWebRequest->StorageGet();
  }
}

void LobbyScene_Controller::CitizenAllShowBtn() {
  constexpr int kCitizenListPvP = 8;
  constexpr int kCitizenListAllShow = 2;
  LobbyPanel* list = PanelOf(m_pCitizenListPanel);
  // Leaves an open PvP list as it is instead of switching it to the full list. The shown test is
  // needed because a hidden panel may still report the state of its last use.
  if (IsShown(m_pCitizenListPanel) && list != nullptr && list->GetPanelState() == kCitizenListPvP) return;
  OpenCitizenListPanel(kCitizenListAllShow, true);
}

void LobbyScene_Controller::GoldPlus() {
  OpenMarketPanel(MarketPanelState::LobbyScene);
  SoundManager::Instance().PlayShot("dh_button");
}

void LobbyScene_Controller::RubyPlus() {
  OpenMarketPanel(MarketPanelState::LobbyScene);
  SoundManager::Instance().PlayShot("dh_button");
}

// Sends the request and opens nothing itself; OpenTotalRankPanel is a separate call.
void LobbyScene_Controller::RequestTotalRank() {
  if (m_pLobbyWebRequest != nullptr) m_pLobbyWebRequest->GetTotalRank(1, false);
}

// The argument picks the screen: true for achievements, false for the leaderboard.
void LobbyScene_Controller::ShowAchievement() { SocialManager::GetInst().ShowScreen(true); }
void LobbyScene_Controller::ShowLeaderboard() { SocialManager::GetInst().ShowScreen(false); }
void LobbyScene_Controller::OfferWallBtn() { NoahManager::Instance().OpenOfferWall(); }

void LobbyScene_Controller::TutorialSkip() {
  // A player who has cleared the tutorial before is just replaying it, so it can be skipped
  // locally. Otherwise the clear must go through a server request first.
  if (PlayerManager::GetInst().m_isClearTutorial) {
    TutorialManager::Instance().SkipTutorial();
  } else if (m_pLobbyWebRequest != nullptr) {
    m_pLobbyWebRequest->ClearTutorial(true, true);
  }
}
