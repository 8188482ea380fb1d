// The lobby scene's tree and wiring.
//
// Sections: helpers, the HUD, the panels, the scene.

#include "game/LobbySceneBuilder.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/SceneControllers.h"
#include "frame/UI_FeedbackPanel.h"
#include "frame/UiButton.h"
#include "game/PanelRoutes.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyAdBox.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/LobbyShelterGeometry.h"
#include "lobby/Tutorial_PagePanel.h"
#include "panels/PanelLayouts.h"
#include "pvp/PvPRaidControl.h"
#include "pvp/OccupationPanels.h"
#include "pvp/PvPState.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

// Every button picture and the gold icon in the builders below take their sprite from this one
// atlas.
constexpr const char* kAtlas = "lobby";

// Positions are local to the parent, so moving a parent carries its children along. The default
// puts the node on its parent's origin.
GameObject& Node(GameObject& parent, const char* name, Vector3 position = {}) {
  GameObject& object = GameObject::Create(name, &parent);
  object.GetTransform().SetLocalPosition(position);
  return object;
}

// Sets place and depth but no text; the label's content is left to whoever holds the pointer or
// finds the node by name.
ui::Label& Text(GameObject& parent, const char* name, Vector3 position, int depth) {
  GameObject& object = Node(parent, name, position);
  ui::Label& label = object.AddComponent<ui::Label>();
  label.SetDepth(depth);
  return label;
}

// Builds a picture of 120 by 120 with its click handler on the same object. Labels laid over such
// a button use depth 12, above the default 10, so that the picture doesn't cover them.
GameObject& ButtonAt(GameObject& parent, const char* name, const char* sprite, Vector3 position,
                     std::function<void()> onClick, int depth = 10) {
  GameObject& object = Node(parent, name, position);
  ui::Sprite& picture = object.AddComponent<ui::Sprite>(kAtlas, sprite);
  picture.SetSize(120.0f, 120.0f);
  picture.SetDepth(depth);
  ui::Button& button = object.AddComponent<ui::Button>();
  object.AddComponent<UiButton>();
  button.AddOnClick(std::move(onClick));
  return object;
}

// Declared ahead because BuildHud calls it as its last step, while its body stands further down.
void BuildProductionHud(GameObject& basic, LobbyScene_Controller& lobby);

// ---- the HUD --------------------------------------------------------------------------------

void BuildHud(GameObject& uiRoot, LobbyScene_Controller& lobby) {
  // Builds the lasting part of the lobby's screen and hands the nodes the controller works with to
  // its fields. The panel depth of 1 keeps it below the backdrop and the panels that BuildPanels
  // adds.
  GameObject& basic = Node(uiRoot, "BasicPanel");
  basic.AddComponent<ui::Panel>().SetDepth(1);
  lobby.m_pBasicPanel = &basic;
  GameObject& goods = Node(basic, "Goods");
  // The goods row stands between the citizen count and the settings button (their places
  // are set at scene start): gold icon, gold, its "+", rubies, their "+".
  lobby.m_pGoldLabel = &Text(goods, "Gold", {-140.0f, 0.0f, 0.0f}, 5);
  lobby.m_pRubyLabel = &Text(goods, "Ruby", {50.0f, 0.0f, 0.0f}, 5);
  GameObject& count = Node(basic, "CitizenCount");
  lobby.m_pCitizenCountLabel = &Text(count, "Label", {}, 5);
  // Handlers here capture the controller by reference, so it has to live as long as the buttons
  // do. The button gets no place of its own at this point.
  ButtonAt(basic, "SettingBtn", "lobby_btn_setting", {}, [&lobby] { lobby.OpenSettingPanel(); });
  ButtonAt(basic, "CitizenTouchAbleBtn", "lobby_btn_eye_on", {}, [&lobby] { lobby.CitizenTouchAbleBtn(); });
  GameObject& storage =
      ButtonAt(basic, "StorageBtn", "lobby_btn_post", {450.0f, 400.0f, 0.0f}, [&lobby] { lobby.GetStorage(); });
  // Attached to the button itself, so it moves and hides together with it.
  Text(storage, "Count", {40.0f, 40.0f, 0.0f}, 12);
  lobby.m_pStorageBtn = &storage;
  GameObject& offerWall = ButtonAt(basic, "OfferWallBtn", "lobby_btn_offerwall", {450.0f, 260.0f, 0.0f},
                                   [&lobby] { lobby.OfferWallBtn(); });
  // Starts hidden, and the pointer is kept so that the controller can show it later.
  offerWall.SetActive(false);
  lobby.m_pOfferWallBtn = &offerWall;

  // The offset adds to every menu button beneath it: a button at y -800 ends up at -937 relative
  // to the HUD, and the upper row at -660 ends up at -797.
  GameObject& menus = Node(basic, "BelowMenus", {0.0f, -137.0f, 0.0f});
  lobby.m_pBelowMenus = &menus;
  ButtonAt(menus, "MenuPopupBtn", "lobby_btn_menu", {-400.0f, -800.0f, 0.0f}, [&lobby] { lobby.MenuShowToggle(); });
  // The menu buttons share this parent while MenuPopupBtn stays outside it, so the grid can be
  // hidden without losing the button that toggles it. Columns are 150 apart, which leaves 30
  // between pictures 120 wide.
  GameObject& grid = Node(menus, "MenuGrid");
  Node(grid, "Arrow");
  Node(grid, "ToggleArrow");
  ButtonAt(grid, "MapSelectBtn", "lobby_btn_map", {-250.0f, -800.0f, 0.0f}, [&lobby] { lobby.OpenMapSelectBtn(); });
  ButtonAt(grid, "CitizenBtn", "lobby_btn_citizen", {-100.0f, -800.0f, 0.0f},
           [&lobby] { lobby.CitizenAllShowBtn(); });
  ButtonAt(grid, "InventoryBtn", "lobby_btn_inven", {50.0f, -800.0f, 0.0f}, [&lobby] { lobby.OpenInventoryPanel(); });
  ButtonAt(grid, "MissionBtn", "lobby_btn_mission", {200.0f, -800.0f, 0.0f},
           [&lobby] { lobby.OpenMissionPanelBtn(); });
  // Unlike its neighbours, this button opens no panel directly; it sends a server request through
  // the lobby's request component.
  ButtonAt(grid, "PvPBtn", "lobby_btn_pvp", {350.0f, -800.0f, 0.0f}, [&lobby] {
    if (lobby.m_pLobbyWebRequest != nullptr) lobby.m_pLobbyWebRequest->GetPvPRank();
  });
  ButtonAt(grid, "OccupationBtn", "lobby_btn_occupation", {350.0f, -660.0f, 0.0f},
           [&lobby] { lobby.OpenOccupationPanelBtn(); });
  ButtonAt(grid, "OccupationCitizenBtn", "lobby_btn_occupation_citizen", {200.0f, -660.0f, 0.0f},
           [&lobby] { lobby.OpenOccupationCitizenListPanelBtn(); });
  ButtonAt(grid, "CollectionBtn", "lobby_btn_collection", {50.0f, -660.0f, 0.0f}, [&lobby] { lobby.OpenColletionPanel(); });
  // Comes after "Goods" has been made, because the production part looks that node up by name to
  // add the icon and the "+" buttons.
  BuildProductionHud(basic, lobby);
}

// ---- the production button and the gold icon --------------------------------------------------

void BuildProductionHud(GameObject& basic, LobbyScene_Controller& lobby) {
  // Without a "Goods" node the icon and both "+" buttons are left out, but the production button
  // and the alarm bar are still built.
  if (GameObject* goods = basic.FindChild("Goods")) {
    GameObject& icon = Node(*goods, "GoldIcon", {-215.0f, 0.0f, 0.0f});
    icon.AddComponent<ui::Sprite>(kAtlas, "lobby_icon_gold").SetSize(48.0f, 48.0f);
    // The "+" buttons beside the gold and the rubies open the market.
    for (auto [name, x, open] : {std::tuple{"GoldPlusBtn", -50.0f, &LobbyScene_Controller::GoldPlus},
                                 std::tuple{"RubyPlusBtn", 140.0f, &LobbyScene_Controller::RubyPlus}}) {
      // The method pointer is copied into the handler, because the loop's own variable is gone by
      // the time the button is clicked.
      GameObject& plus =
          ButtonAt(*goods, name, "lobby_btn_plus", {x, 0.0f, 0.0f}, [&lobby, fn = open] { (lobby.*fn)(); });
      // Replaces the 120 by 120 that ButtonAt has just set, as the full size would crowd the
      // labels in this row.
      plus.GetComponent<ui::Sprite>()->SetSize(80.0f, 80.0f);
    }
  }
  GameObject& create =
      ButtonAt(basic, "CreateBtn", "lobby_btn_create", {-420.0f, 400.0f, 0.0f}, [&lobby] { lobby.CreateGold(); });
  // "RemainTime" and "Create" hold their labels at the same spot, so just one of them should be
  // active at a time. The scene starts with the remaining time shown.
  GameObject& remain = Node(create, "RemainTime");
  Text(remain, "Label", {0.0f, -40.0f, 0.0f}, 12);
  GameObject& due = Node(create, "Create");
  Text(due, "Gold", {0.0f, -40.0f, 0.0f}, 12);
  due.SetActive(false);
  lobby.m_pCreateBtn = &create;

  // The alarm bar: its icons stand in a row above the goods.
  GameObject& grid = Node(basic, "AlarmGrid", {0.0f, 1150.0f, 0.0f});
  // The component sits on the controller's object and not on the grid, which it reaches through
  // m_pAlarmGrid. GlobalSync finds it through the controller's m_pAlarm.
  LobbyScene_Alarm& alarm = lobby.GetGameObject().AddComponent<LobbyScene_Alarm>();
  alarm.m_pAlarmGrid = &grid;
  alarm.m_pLobbyScene = &lobby;
  lobby.m_pAlarm = &alarm;
}

// ---- the panels ------------------------------------------------------------------------------

void BuildPanels(GameObject& uiRoot, LobbyScene_Controller& lobby) {
  namespace N = LobbyPanelNames;
  // The black backdrop of an open panel dims the shelter and the HUD (the alarm bar and the
  // guide pointers among them) and lies under every panel.
  GameObject& black = Node(uiRoot, "BlackBG");
  // One step below the panels and above the HUD's depth of 1, so a single backdrop serves
  // whichever panel is open.
  black.AddComponent<ui::Panel>().SetDepth(panellayout::kPanelDepth - 1);
  // The widget is what gives the backdrop its area and its color: black at an alpha of 0.6, so the
  // HUD stays visible but dimmed.
  ui::Widget& dim = black.AddComponent<ui::Widget>(1080.0f, 1920.0f);
  dim.SetDepth(20);
  dim.SetColor(ui::Color{0.0f, 0.0f, 0.0f, 0.6f});
  black.SetActive(false);
  lobby.m_pBlackBG = &black;
  // Ties a controller field to the name its panel is built under, so a new panel needs one line in
  // the table and no code of its own.
  struct Entry {
    GameObject* LobbyScene_Controller::*member;
    const char* name;
  };
  static constexpr Entry kPanels[] = {
      {&LobbyScene_Controller::m_pRoomPanel, N::kRoomPanel},
      {&LobbyScene_Controller::m_pMissionPanel, N::kMissionPanel},
      {&LobbyScene_Controller::m_pDailyRewardPanel, N::kDailyRewardPanel},
      {&LobbyScene_Controller::m_pMapSelectPanel, N::kMapSelectPanel},
      {&LobbyScene_Controller::m_pCitizenListPanel, N::kCitizenListPanel},
      {&LobbyScene_Controller::m_pMutationListPanel, N::kMutationListPanel},
      {&LobbyScene_Controller::m_pCitizenInfoPanel, N::kCitizenInfoPanel},
      {&LobbyScene_Controller::m_pUnLockRoomPanel, N::kUnLockRoomPanel},
      {&LobbyScene_Controller::m_pItemListPanel, N::kItemListPanel},
      {&LobbyScene_Controller::m_pExploreReturnPanel, N::kExploreReturnPanel},
      {&LobbyScene_Controller::m_pDecomposeItemListPanel, N::kDecomposeItemListPanel},
      {&LobbyScene_Controller::m_pEquipItemListPanel, N::kEquipItemListPanel},
      {&LobbyScene_Controller::m_pItemRecipeListPanel, N::kItemRecipeListPanel},
      {&LobbyScene_Controller::m_pStorageListPanel, N::kStorageListPanel},
      {&LobbyScene_Controller::m_pBoxRewardInfoPanel, N::kBoxRewardInfoPanel},
      {&LobbyScene_Controller::m_pCollectionPanel, N::kCollectionPanel},
      {&LobbyScene_Controller::m_pSettingPanel, N::kSettingPanel},
      {&LobbyScene_Controller::m_pProductItemResultPanel, N::kProductItemResultPanel},
      {&LobbyScene_Controller::m_pItemRecipeGetPanel, N::kItemRecipeGetPanel},
      {&LobbyScene_Controller::m_pPromoCodeInputPanel, N::kPromoCodeInputPanel},
      {&LobbyScene_Controller::m_pCreditsPanel, N::kCreditsPanel},
      {&LobbyScene_Controller::m_pGuideListPanel, N::kGuideListPanel},
      {&LobbyScene_Controller::m_pGuidePanel, N::kGuidePanel},
      {&LobbyScene_Controller::m_pLanguagePanel, N::kLanguagePanel},
      {&LobbyScene_Controller::m_pOccupationSelectPanel, N::kOccupationSelectPanel},
      {&LobbyScene_Controller::m_pOccupationInfoPanel, N::kOccupationInfoPanel},
      {&LobbyScene_Controller::m_pOccupationCitizenListPanel, N::kOccupationCitizenListPanel},
      {&LobbyScene_Controller::m_pTotalRankPanel, N::kTotalRankPanel},
      {&LobbyScene_Controller::m_pMappingRegistPanel, N::kMappingRegistPanel},
      {&LobbyScene_Controller::m_pMappingLoginPanel, N::kMappingLoginPanel},
      {&LobbyScene_Controller::m_pBuyInfoPanel, N::kBuyInfoPanel},
      {&LobbyScene_Controller::m_pBanishPointPanel, N::kBanishPointPanel},
      {&LobbyScene_Controller::m_pAutoExplorePanel, N::kAutoExplorePanel},
      {&LobbyScene_Controller::m_pAutoExploreListPanel, N::kAutoExploreListPanel},
      {&LobbyScene_Controller::m_pAutoExploreCitizenListPanel, N::kAutoExploreCitizenListPanel},
  };
  // Fills every field of the table, so code after this loop may use those panels without a null
  // test. The objects are created in table order.
  for (const Entry& entry : kPanels) {
    GameObject& panel = MakeLobbyPanel(uiRoot, entry.name);
    lobby.*entry.member = &panel;
  }
  // The campaign map's layout holds its reward preview.
  GameObject* rewardBack = lobby.m_pOccupationSelectPanel->FindChild("InvasionRewardBack");
  // Falls back to a bare node when the layout has no such child, so the field is set either way
  // and the next line can use it.
  lobby.m_pOccupationRewardBack =
      rewardBack != nullptr ? rewardBack : &Node(*lobby.m_pOccupationSelectPanel, "InvasionRewardBack");
  lobby.m_pOccupationRewardBack->SetActive(false);
  // These two are plain nodes without a panel class, so they are made here and not by
  // MakeLobbyPanel. The node itself stays active; just its "BlackBack" child starts hidden.
  for (GameObject* LobbyScene_Controller::*member :
       {&LobbyScene_Controller::m_pMarketBackPanel, &LobbyScene_Controller::m_pRewardBackPanel}) {
    GameObject& back = Node(uiRoot, member == &LobbyScene_Controller::m_pMarketBackPanel ? "MarketBackPanel"
                                                                                          : "RewardBackPanel");
    Node(back, "BlackBack").SetActive(false);
    lobby.*member = &back;
  }
  // Made after the panels, with the skip handler passed in so that the tutorial needs no knowledge
  // of the controller.
  lobby.m_pTutorialPanel = &Tutorial_PagePanel::BuildTutorialPanel(uiRoot, [&lobby] { lobby.TutorialSkip(); });
}

}  // namespace

// ---- the scene --------------------------------------------------------------------------------

void BuildLobbyScene() {
  // Creates the controller first, then the world objects, then the UI, because the later builders
  // write into the controller's fields and capture it in their handlers.
  GameObject& holder = GameObject::Create(SceneControllers::kObjectName);
  LobbyScene_Controller& lobby = holder.AddComponent<LobbyScene_Controller>();
  LobbyScene_WebRequest& request = holder.AddComponent<LobbyScene_WebRequest>();
  // The two components point at each other and both sit on the same object, so neither outlives
  // the other. The link is set before the HUD is built, whose PvP button uses it.
  lobby.m_pLobbyWebRequest = &request;
  request.m_pLobbyScene = &lobby;

  // Made empty here and filled near the end, since BuildPvPRaidControl also needs the UI root and
  // the controller.
  GameObject& pvp = GameObject::Create(LobbyScene_PvPControl::kObjectName);

  GameObject& camera = GameObject::Create("Main Camera");
  // The world camera the renderer draws the shelter through, at the view the shelter's
  // touch geometry assumes.
  camera.SetTag(engine::Camera::kMainCameraTag);
  // The half height comes from the geometry class that touches are computed with. A different
  // number here would shift touches away from the rooms as drawn.
  camera.AddComponent<engine::Camera>(LobbyShelterGeometry::kCameraHalfHeight);
  lobby.m_pCamera = &camera;
  GameObject& shelter = GameObject::Create("Shelter");
  lobby.m_pRooms = &Node(shelter, "Rooms");
  lobby.m_pBackGround = &Node(shelter, "BackGround");
  lobby.m_pLobbyRandomAdBox = std::make_shared<const engine::Prefab>("LobbyRandomAdBox", [](GameObject& box) {
    box.SetTag("AdBox");
    box.AddComponent<LobbyAdBox>();
  });

  GameObject& uiRoot = GameObject::Create("UI Root");
  BuildHud(uiRoot, lobby);
  BuildPanels(uiRoot, lobby);
  // Runs after the HUD and the panels, so the fields they set on the controller are already there.
  lobby.m_pLobbyPvP = &BuildPvPRaidControl(pvp, uiRoot, lobby);
  lobby.m_pFeedBackPanel = &BuildFeedbackPanel(uiRoot);
  panelroutes::RegisterPanelTemplates();
}

// Sets the hooks that need classes from outside the lobby and has InstallLobbyReplyHooks set the
// panel ones. The shared hooks object keeps them all, so they don't depend on a scene being built.
void InstallLobbyHooks(std::function<void(const std::string&)> trace) {
  LobbyHooks& hooks = LobbyHooks::Get();
  hooks.trace = std::move(trace);
  InstallLobbyReplyHooks();
  hooks.pvpBattleEndBody = &PvPRaidControl::BuildBattleEndBody;
  hooks.hasPrevSeasonRank = [] { return PvPManager::GetInst().m_pPrevSeasonRankData != nullptr; };
  hooks.updateOccupationCitizenPanel = [] {
    LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    // The cast gives null when the panel was built as a plain named one, and the update is then
    // skipped.
    auto* list = lobby != nullptr ? dynamic_cast<LobbyScene_OccuaptionCitizenPanel*>(
                                        LobbyScene_Controller::PanelOf(lobby->m_pOccupationCitizenListPanel))
                                  : nullptr;
    if (list == nullptr) return;
    list->UpdateMyGroupInfo();
    list->UpdateCitizenList();
  };
  // Hands the flag over once: with a reward pending the first call returns true and clears it, and
  // a second call returns false until the flag is raised again.
  hooks.takeInvasionReward = [] {
    InvasionManager& invasion = InvasionManager::GetInst();
    const bool isPending = invasion.m_isInvasionGetReward;
    invasion.m_isInvasionGetReward = false;
    return isPending;
  };
}
