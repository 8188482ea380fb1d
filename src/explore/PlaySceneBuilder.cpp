/*
 * Builds the object tree of the exploration scene in code and hands the controller the parts it
 * drives later. BuildExploreScene registers content and templates first, then makes the
 * controller, the world camera and the sight light, and last the UI. BuildUi assembles that UI
 * from small helpers and stores panels, labels and the joystick in fields of the controller, so
 * the controller must exist before the rest. Parts that depend on the state of the run are built
 * inactive and switched on by the controller.
 */
#include "explore/PlaySceneBuilder.h"

#include "data/BuiltInLanguage.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Light2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "explore/Bot.h"
#include "explore/ExploreHud.h"
#include "explore/StageLayers.h"
#include "explore/JoyStick.h"
#include "explore/MissileObj.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_ResultUi.h"
#include "explore/PlayScene_WebRequest.h"
#include "explore/SplatterSystem.h"
#include "explore/StageContent.h"
#include "explore/StageObjectTemplates.h"
#include "explore/StageTileObjects.h"
#include "explore/StageTiles.h"
#include "frame/SceneControllers.h"
#include "frame/UI_FeedbackPanel.h"

namespace {

using engine::GameObject;

/// The tutorial panel lies above the stage's panels and the common popups (depth 1000).
constexpr int kTutorialPanelDepth = 2000;

// The position is local to the parent, so nested offsets add up: the pad at y -50 under a root at
// y -600 stands at y -650 within the HUD panel.
GameObject& Node(GameObject& parent, const char* name, engine::Vector3 position = {}) {
  GameObject& object = GameObject::Create(name, &parent);
  object.GetTransform().SetLocalPosition(position);
  return object;
}

// The press area is a fixed 300 by 120; callers choose only the place and the depth. The returned
// button does nothing until the caller adds a click action.
engine::ui::Button& ButtonAt(GameObject& parent, const char* name, engine::Vector3 position, int depth) {
  GameObject& object = Node(parent, name, position);
  auto& widget = object.AddComponent<engine::ui::Widget>(300.0f, 120.0f);
  widget.SetDepth(depth);
  widget.SetHitArea(true);
  return object.AddComponent<engine::ui::Button>();
}

// The HUD panel and the mission list are made before BuildStageResultScreens and BuildExploreHud
// run, because those take them as arguments and add to the same controller.
void BuildUi(GameObject& uiRoot, PlayScene_Controller& scene) {
  GameObject& uiCamera = Node(uiRoot, "UICamera");
  engine::SetUpUiCamera(uiCamera.AddComponent<engine::Camera>());
  scene.m_pUICamera = uiCamera;

  GameObject& hud = Node(uiRoot, "InGamePanel");
  scene.m_pInGamePanel = hud;
  // The joystick: its press area is the lower half of the screen; the pad rests in it.
  GameObject& area = Node(hud, "JoyStickArea", {0.0f, -480.0f, 0.0f});
  // Centred at y -480 and 960 high, the area covers y -960 to 0. Its depth of 0 puts it below the
  // pad's base (1) and the knob (2).
  auto& areaWidget = area.AddComponent<engine::ui::Widget>(1080.0f, 960.0f);
  areaWidget.SetHitArea(true);
  areaWidget.SetDepth(0);
  GameObject& padRoot = Node(hud, "JoyStickRoot", {0.0f, -600.0f, 0.0f});
  GameObject& pad = Node(padRoot, "JoyStick", {0.0f, -50.0f, 0.0f});
  GameObject& knob = Node(pad, "Stick");
  // The pad's base and knob are drawn where the pad stands; neither takes a touch.
  auto& base = pad.AddComponent<engine::ui::Widget>(220.0f, 220.0f);
  base.SetColor({0.80f, 0.86f, 0.95f, 0.28f});
  base.SetDepth(1);
  auto& knobWidget = knob.AddComponent<engine::ui::Widget>(110.0f, 110.0f);
  knobWidget.SetColor({0.92f, 0.95f, 1.0f, 0.7f});
  knobWidget.SetDepth(2);
  // The component sits on the root, while its own m_pJoyStick is the child pad object. In
  // JoyStickPress and in the controller the field of the same name holds this component instead.
  JoyStick& stick = padRoot.AddComponent<JoyStick>();
  stick.m_pJoyStick = pad;
  stick.m_pNguiCamera = uiCamera;
  area.AddComponent<JoyStickPress>().m_pJoyStick = stick;
  scene.m_pJoyStick = stick;

  GameObject& distance = Node(hud, "NavigatorDistance", {0.0f, 800.0f, 0.0f});
  distance.AddComponent<engine::ui::Label>("0.0 M", 30);
  scene.m_pNavigatorDistance = distance;
  scene.m_pNavigatorStick = Node(hud, "NavigatorStick", {0.0f, 700.0f, 0.0f});
  GameObject& key = Node(hud, "MasterKey", {400.0f, 800.0f, 0.0f});
  // Hidden at first; MasterKeyCountUpdate shows it from one key on.
  key.SetActive(false);
  scene.m_pMasterKey = key;
  GameObject& warning = Node(hud, "HpWarning");
  warning.SetActive(false);
  scene.m_pHpWarning = warning;
  GameObject& navigator = Node(hud, "FirstNavigator", {0.0f, 600.0f, 0.0f});
  Node(navigator, "Stick");
  navigator.SetActive(false);
  scene.m_pFirstNavigator = navigator;
  GameObject& guide = Node(hud, "JoyStickGuide", {0.0f, -600.0f, 0.0f});
  // FirstJoyStickGuide shows this for two seconds when a first expedition starts.
  guide.SetActive(false);
  scene.m_pJoyStickGuide = guide;

  GameObject& missions = Node(uiRoot, "MissionList");
  missions.AddComponent<engine::ui::Widget>(900.0f, 1200.0f).SetDepth(20);
  // The click actions capture this handle and not the reference, so a click that arrives after the
  // controller is gone finds null and does nothing.
  engine::Ref<PlayScene_Controller> self(scene);
  ButtonAt(missions, "StartBtn", {0.0f, -400.0f, 0.0f}, 21).AddOnClick([self] {
    if (PlayScene_Controller* s = self.Get()) s->OkCheckMission();
  });
  ButtonAt(missions, "ResumeBtn", {0.0f, -400.0f, 0.0f}, 21).AddOnClick([self] {
    if (PlayScene_Controller* s = self.Get()) s->StopGame();
  });
  scene.m_pMissionList = missions;

  BuildStageResultScreens(uiRoot, hud, scene);
  // The tutorial's pages open under this panel, above every other panel and popup; its skip
  // button ends the tutorial.
  GameObject& tutorial = Node(uiRoot, "TutorialPanel");
  tutorial.AddComponent<engine::ui::Panel>().SetDepth(kTutorialPanelDepth);
  ButtonAt(tutorial, "TutorialSkipBtn", {400.0f, 850.0f, 0.0f}, 10).AddOnClick([self] {
    if (PlayScene_Controller* s = self.Get()) s->TutorialSkip();
  });
  // MapInit activates the panel when the tutorial gate is enabled.
  tutorial.SetActive(false);
  scene.m_pTutorialPanel = tutorial;

  BuildExploreHud(uiRoot, hud, missions, scene);
}

}  // namespace

void BuildExploreScene() {
  RegisterStageContent(BuiltInLanguage::DefaultContentDir() / "mappieces");
  StageLayers::ApplyCollisionMatrix();
  RegisterMissileTemplates();
  RegisterBotTemplates();

  GameObject& holder = GameObject::Create(SceneControllers::kObjectName);
  PlayScene_Controller& scene = holder.AddComponent<PlayScene_Controller>();
  PlayScene_WebRequest& request = holder.AddComponent<PlayScene_WebRequest>();
  // The links go both ways. Both components sit on the same holder object and so share its
  // lifetime.
  scene.m_pPlayWebRequest = &request;
  request.m_pPlayScene = &scene;
  scene.m_pCharRes = CharacterTemplate();
  RegisterStageObjectTemplates();
  scene.m_pInGameItem = InGameItemTemplate();
  scene.m_pInGameBuff = InGameBuffTemplate();

  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>(5.0f);
  FollowCam& follow = camera.AddComponent<FollowCam>();
  follow.m_vOffset = {0.0f, 0.0f, -10.0f};
  follow.m_pfSmoothing = 5.0f;
  scene.m_pFollowCamera = follow;
  scene.m_pMainCamera = camera;

  // The sight goes where the camera follows the citizen, so the light stays on it.
  GameObject& sight = GameObject::Create("Sight", &camera);
  // The local z of 10 is the opposite of the follower's z offset of -10, so with that offset
  // applied to a target at z 0 the light lies at z 0 too. Changing one of the two numbers means
  // changing the other.
  sight.GetTransform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  // Starts at the controller's default radius of 1.5; OkCheckMission widens it to 3 when play
  // begins.
  sight.AddComponent<engine::tilemap::Light2D>(scene.m_fSightRadius);
  scene.m_pSight = sight;
  GameObject::Create("SplatterSystem").AddComponent<SplatterSystem>();

  GameObject& uiRoot = GameObject::Create("UI Root");
  BuildUi(uiRoot, scene);
  scene.m_pFeedBackPanel = &BuildFeedbackPanel(uiRoot);
}
