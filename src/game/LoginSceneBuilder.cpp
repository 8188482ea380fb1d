// The login scene's builder and the wiring of its start-up hooks.
//
// Sections: widget helpers, the scene tree, the hooks.

#include "game/LoginSceneBuilder.h"

#include <functional>

#include "data/AbilityTableManager.h"
#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "data/RewardManager.h"
#include "data/StageManager.h"
#include "data/StorageManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"
#include "explore/ObjPoolManager.h"
#include "frame/ErrorExceptionManager.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SceneControllers.h"
#include "frame/SceneTransManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "frame/UiButton.h"
#include "game/LoginReply.h"
#include "game/SceneBuilders.h"
#include "json/JsonRead.h"
#include "model/BonusEventManager.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/LoginScene_Controller.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "pvp/PvPState.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/InAppManager.h"
#include "services/LocalPushManager.h"
#include "services/NoahManager.h"
#include "services/AnalyticsManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace ui = engine::ui;

// The atlas for the pictures and check marks of this scene; a sprite name passed to Picture must
// exist in it.
constexpr const char* kAtlas = "login";
// Only handed to the controller in BuildLoginScene. The Text helper does not apply it to the
// labels it makes.
constexpr const char* kFont = "login_font";

// ---- widget helpers ---------------------------------------------------------------------

GameObject& Node(GameObject& parent, const char* name, Vector3 position = {}) {
  // The position is local to the parent, so the coordinates in the builders below are offsets from
  // the enclosing node, not screen positions.
  GameObject& object = GameObject::Create(name, &parent);
  object.GetTransform().SetLocalPosition(position);
  return object;
}

// Returns the widget and not its object, so callers that attach a button, toggle or input go
// through GetGameObject.
ui::Widget& Area(GameObject& parent, const char* name, Vector3 position, float width, float height, int depth) {
  GameObject& object = Node(parent, name, position);
  ui::Widget& widget = object.AddComponent<ui::Widget>(width, height);
  widget.SetDepth(depth);
  return widget;
}

ui::Sprite& Picture(GameObject& parent, const char* name, const char* sprite, Vector3 position, float width,
                    float height, int depth) {
  GameObject& object = Node(parent, name, position);
  ui::Sprite& picture = object.AddComponent<ui::Sprite>(kAtlas, sprite);
  picture.SetSize(width, height);
  picture.SetDepth(depth);
  return picture;
}

// All labels of this scene are built without passing a text, so they start empty and show nothing
// until they are given one.
ui::Label& Text(GameObject& parent, const char* name, Vector3 position, int depth, const char* text = "") {
  GameObject& object = Node(parent, name, position);
  ui::Label& label = object.AddComponent<ui::Label>(text, 28);
  label.SetDepth(depth);
  return label;
}

/// A button picture with a click sound that runs `onClick`.
GameObject& ButtonAt(GameObject& parent, const char* name, const char* sprite, Vector3 position,
                     std::function<void()> onClick, int depth = 5) {
  // The sprite, the Button and the UiButton sit on one object, so hiding or moving that object
  // affects all three. Each button made here is 260 by 100; only place, sprite and depth vary.
  ui::Sprite& picture = Picture(parent, name, sprite, position, 260.0f, 100.0f, depth);
  GameObject& object = picture.GetGameObject();
  ui::Button& button = object.AddComponent<ui::Button>();
  object.AddComponent<UiButton>();
  button.AddOnClick(std::move(onClick));
  return object;
}

/// Runs `call` on the controller while it lives.
std::function<void()> On(const engine::Ref<LoginScene_Controller>& controller, void (LoginScene_Controller::*call)()) {
  // Captures the Ref and not a bare pointer. A control may fire after the controller is destroyed;
  // Get then returns null and the click does nothing, where a bare pointer would dangle.
  return [controller, call] {
    if (LoginScene_Controller* c = controller.Get()) {
      (c->*call)();
    }
  };
}

// ---- the scene tree ---------------------------------------------------------------------

void BuildMainPanel(GameObject& root, LoginScene_Controller& controller) {
  const engine::Ref<LoginScene_Controller> self(&controller);
  GameObject& main = Node(root, "Main");
  controller.m_pMain = &main;

  // Covers the whole screen at depth 0, the lowest of the scene, so a touch anywhere can start the
  // game while the other controls of the panel lie at higher depths.
  ui::Widget& background = Area(main, "BackGround", {}, ui::kScreenWidth, ui::kScreenHeight, 0);
  ui::Button& touch = background.GetGameObject().AddComponent<ui::Button>();
  touch.AddOnClick(On(self, &LoginScene_Controller::GameStart));
  // Keeps an early touch from calling GameStart before the start-up is ready; the button has to be
  // enabled first.
  touch.SetButtonEnabled(false);

  Picture(main, "Title", "login_logo_jap", {0.0f, 520.0f, 0.0f}, 800.0f, 400.0f, 1);
  Text(main, "Version", {0.0f, -900.0f, 0.0f}, 2);
  controller.m_pStateLabel = &Text(main, "StateLabel", {0.0f, -600.0f, 0.0f}, 2);

  GameObject& inquire =
      ButtonAt(main, "InquireBtn", "login_btn_inquire", {400.0f, 860.0f, 0.0f}, On(self, &LoginScene_Controller::InQuireBtn));
  Text(inquire, "Label", {}, 6);

  // The terms box uses depths 10 to 13, above the rest of the main panel, whose highest depth is 6
  // on the inquiry label.
  GameObject& provision = Area(main, "ProvisionBack", {}, 900.0f, 900.0f, 10).GetGameObject();
  for (const char* name : {"Provision1", "Provision2"}) {
    // "Provision" has nine letters at indexes 0 to 8, so name[9] is the digit. "Provision1" gives
    // y = 200, level with UseRule, and "Provision2" gives 0, level with PersonalInfomation.
    // Renaming the boxes breaks this test.
    const float y = name[9] == '1' ? 200.0f : 0.0f;
    ui::Widget& box = Area(provision, name, {300.0f, y, 0.0f}, 80.0f, 80.0f, 12);
    ui::Toggle& toggle = box.GetGameObject().AddComponent<ui::Toggle>();
    toggle.SetOptionCanBeNone(true);
    GameObject& mark = Node(box.GetGameObject(), "Check");
    mark.AddComponent<ui::Sprite>(kAtlas, "login_check").SetDepth(13);
    // The mark is a child of the box at depth 13, one above the box itself. The toggle needs this
    // link to know which object shows its state.
    toggle.SetMark(&mark);
  }
  Text(provision, "UseRule", {-100.0f, 200.0f, 0.0f}, 11);
  Text(provision, "PersonalInfomation", {-100.0f, 0.0f, 0.0f}, 11);
  ButtonAt(provision, "OkBtn", "login_btn_ok", {0.0f, -300.0f, 0.0f}, On(self, &LoginScene_Controller::ProvisionOkBtn), 12);
  // Switched off after its children are attached, so the whole terms box starts hidden with one
  // call.
  provision.SetActive(false);
}

void BuildSelectLoginTypePanel(GameObject& root, LoginScene_Controller& controller) {
  const engine::Ref<LoginScene_Controller> self(&controller);
  // The panels keep separate depth bands: the main panel 0 to 13, this one 20 and 21, registration
  // 30 to 32, permission 40 and 41, and the logos 50. A new control should stay inside the band of
  // its panel, or it may mix with another one.
  GameObject& panel = Area(root, "SelectLoginTypePanel", {}, 900.0f, 700.0f, 20).GetGameObject();
  controller.m_pSelectLoginTypePanel = &panel;
  ButtonAt(panel, "SocialBtn", "login_google", {0.0f, 150.0f, 0.0f}, On(self, &LoginScene_Controller::SelectLoginTypeSocial),
           21);
  ButtonAt(panel, "GuestBtn", "login_guest", {0.0f, -150.0f, 0.0f}, On(self, &LoginScene_Controller::SelectLoginTypeGuest),
           21);
  panel.SetActive(false);
}

void BuildRegistPanel(GameObject& root, LoginScene_Controller& controller) {
  const engine::Ref<LoginScene_Controller> self(&controller);
  GameObject& panel = Area(root, "RegistPanel", {}, 900.0f, 700.0f, 30).GetGameObject();
  controller.m_pRegistPanel = &panel;
  ui::Widget& field = Area(panel, "NickNameInput", {0.0f, 150.0f, 0.0f}, 600.0f, 90.0f, 31);
  ui::Label& label = Text(field.GetGameObject(), "Label", {}, 32);
  label.SetFontSize(20);
  // The input shares the object of the field's widget, while the text it edits is shown by the
  // child label linked on the next line.
  ui::TextInput& input = field.GetGameObject().AddComponent<ui::TextInput>();
  input.SetLabel(&label);
  input.AddOnChange(On(self, &LoginScene_Controller::OnNickInputed));
  // Return in the field does what OK does.
  input.AddOnSubmit(On(self, &LoginScene_Controller::RegistUser));
  // The controller gets the input component itself, not its object, so it can reach the typed
  // nickname directly.
  controller.m_pNickNameInput = &input;
  ButtonAt(panel, "OkBtn", "login_btn_ok", {0.0f, -200.0f, 0.0f}, On(self, &LoginScene_Controller::RegistUser), 31);
  panel.SetActive(false);
}

void BuildPermissionPanel(GameObject& root, LoginScene_Controller& controller) {
  const engine::Ref<LoginScene_Controller> self(&controller);
  GameObject& panel = Area(root, "AndroidPermissionCheckPanel", {}, 900.0f, 700.0f, 40).GetGameObject();
  controller.m_pAndroidPermissionCheckPanel = &panel;
  Text(panel, "Label", {0.0f, 100.0f, 0.0f}, 41);  // "PERMISSION_CHECK", set when shown
  ButtonAt(panel, "OkBtn", "login_btn_ok", {0.0f, -200.0f, 0.0f},
           On(self, &LoginScene_Controller::AndroidPermissionCheckOkBtn), 41);
  panel.SetActive(false);
}

void BuildLoginTree(GameObject& uiRoot, LoginScene_Controller& controller) {
  // Parent of all login panels and the popup-free part of the UI: switching this node off hides
  // the main panel, the warning, the logos and the three dialogs together.
  GameObject& root = Node(uiRoot, "LoginPanel");
  root.AddComponent<ui::Panel>().SetDepth(0);
  controller.m_pRootPanel = &root;

  BuildMainPanel(root, controller);
  // Picture returns the sprite, but the controller stores the object, because the warning is shown
  // and hidden as a whole.
  controller.m_pWarning = &Picture(root, "Warning", "login_warning", {0.0f, -300.0f, 0.0f}, 900.0f, 200.0f, 3)
                               .GetGameObject();
  controller.m_pWarning->SetActive(false);

  GameObject& logo = Node(root, "Logo");
  Picture(logo, "Logo1", "Logo1", {0.0f, 100.0f, 0.0f}, 600.0f, 200.0f, 50);
  Picture(logo, "Logo2", "Logo2", {0.0f, -100.0f, 0.0f}, 600.0f, 200.0f, 50);
  controller.m_pLogo = &logo;
  logo.SetActive(false);

  BuildSelectLoginTypePanel(root, controller);
  BuildRegistPanel(root, controller);
  BuildPermissionPanel(root, controller);
}

}  // namespace

// ---- the hooks ----------------------------------------------------------------------------

void DestroyLoginManagers() {
  // The order follows the class names and not the dependencies: CharacterManager goes before
  // PlayerManager and RoomManager, for example. A manager's teardown should therefore not call one
  // that stands above it here. References taken from GetInst before this call must not be used
  // after it.
  AbilityTableManager::Destroy();
  BuffManager::Destroy();
  CharacterManager::Destroy();
  CsvManager::Destroy();
  GlobalManager::Destroy();
  InventoryManager::Destroy();
  ItemManager::Destroy();
  LanguageManager::Destroy();
  MapManager::Destroy();
  MarketManager::Destroy();
  MissileManager::Destroy();
  MissionManager::Destroy();
  MonsterManager::Destroy();
  ObjPoolManager::Destroy();
  PlayerManager::Destroy();
  PvPManager::Destroy();
  ResourcesManager::Destroy();
  RewardManager::Destroy();
  RoomManager::Destroy();
  SceneTransManager::Destroy();
  StageManager::Destroy();
  StorageManager::Destroy();
}

// Overwrites the controller's shared hooks, so a second call replaces what the first one set. The
// lambdas fetch their singletons when they run, not when they are installed. The hooks thus stay
// valid after DestroyLoginManagers, since no pointer to an old manager is kept in them.
void InstallLoginSceneHooks(const std::string& serverDomain) {
  LoginScene_Controller::Hooks& hooks = LoginScene_Controller::GetHooks();
  hooks.adbrixInit = [] {
    AdbrixManager::Instance().Init();
    // The notification wrapper keeps the SDK's session in step with pauses from the start.
    LocalPushManager::Instance();
  };
  hooks.adInit = [] { AdManager::Instance().Init(); };
  hooks.noahInit = [] { NoahManager::Instance().Init(); };
  hooks.installCrashHandler = [] { ErrorExceptionManager::Instance().InitHandler(); };
  // This field also serves as the mark that hooks are installed: BuildLoginScene tests it, and
  // leaves the hooks alone when it is set.
  hooks.destroyManagers = &DestroyLoginManagers;
  // The bonus-event check starts again with no events.
  hooks.bonusEventInit = [] { BonusEventManager::Instance().Init(); };
  hooks.loadBuiltInLanguage = [] {
    BuiltInLanguage::FixLanguageInit();
    BuiltInLanguage::WebErrorLanguageInit();
  };
  hooks.firstAppRunSuccess = [] { AnalyticsManager::GetInst().FirstAppRunSuccess(); };
  // An empty endpoint leaves the hook null instead of installing one that returns an empty string,
  // so the controller can tell that there is nothing to set.
  if (serverDomain.empty()) {
    hooks.serverDomain = nullptr;
  } else {
    // Captures a copy, because the hook runs long after the caller's string may be gone.
    hooks.serverDomain = [serverDomain] { return serverDomain; };
  }
  hooks.igaworksSetting = [] { AdbrixManager::Instance().IgaworksSetting(); };
  hooks.inAppInit = [] { InAppManager::Instance().Init(); };
  // Reads the floors, citizens and gate HP at the moment of the change, so the lobby gets what the
  // login reply has filled in. Calling it before the reply is applied would pass on lists without
  // that data.
  hooks.goToLobby = [] {
    PlayerManager& player = PlayerManager::GetInst();
    SceneTransManager::GetInst().GoToLobbyScene(SceneTransManager::ViewPoint::ePlayerView,
                                                RoomManager::GetInst().m_lRoomFloorData, player.m_lCharacterList,
                                                nullptr, player.m_iGateHP);
  };
  hooks.noahId = [] { return NoahManager::Instance().GetDeviceId(); };
}


void BuildLoginScene() {
  // Hooks installed beforehand, such as those with a chosen endpoint, are kept. A caller that sets
  // single hooks but leaves destroyManagers empty gets all of them replaced by the defaults.
  if (!LoginScene_Controller::GetHooks().destroyManagers) {
    InstallLoginSceneHooks("");
  }
  // Created without a parent, so it stays outside the UI tree. The name matters, as the scene's
  // controller object is found by it.
  GameObject& holder = GameObject::Create(SceneControllers::kObjectName);
  LoginScene_Controller& controller = holder.AddComponent<LoginScene_Controller>();
  LoginScene_WebRequest& request = holder.AddComponent<LoginScene_WebRequest>();
  // Controller and request object point at each other. Both are components of the same holder, so
  // they come and go together; moving one to another object would end that guarantee.
  controller.m_pLoginWebRequest = &request;
  controller.m_pFont = kFont;
  request.m_pLoginScene = &controller;

  GameObject& uiRoot = GameObject::Create("UI Root");
  BuildLoginTree(uiRoot, controller);
  // Attached to the UI root beside the login panel and not under it, so the common popups can
  // still show while the login panel is hidden.
  controller.m_pFeedBackPanel = &BuildFeedbackPanel(uiRoot);
}
