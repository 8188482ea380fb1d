// The layout of the occupation battle scene, built in code: the battlefield under the world
// camera, the team headers, the gauge with its mark and touch area, the buff banner, the
// result display and the common popups; and the templates of units, icons, grade texts,
// effects and result rows.
//
// Named objects (a script can address them):
//   SceneController                      InvasionScene_Controller, InvasionScene_WebRequest
//   Main Camera, Battlefield (BackGround, the units "InvasionUnit(Clone)")
//   UI Root/MyTeam, UI Root/EnemyTeam    Name, Ap, Slider, DpLabel
//   UI Root/InGamePanel                  NowBuff (Img, Slider), BuffDestination
//                                        (BoxtouchEffect), TouchArea (the gauge's touch),
//                                        the icons "BuffIcon(Clone)"
//   UI Root/ActiveBuffEffect             Icon, ActiveBuffLabel
//   UI Root/GameResultImg                BackGround, Result, Label, RewardGrid,
//                                        PaneltyCitizenGrid, EndBtn (Label)
//   UI Root/FeedbackPanel

#include "pvp/InvasionSceneBuilder.h"

#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/WorldSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/PanelUi.h"
#include "frame/SceneControllers.h"
#include "frame/SkeletonResources.h"
#include "frame/UI_FeedbackPanel.h"
#include "panels/PanelLayouts.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionScene_Unit.h"
#include "pvp/OccupationRows.h"

namespace {

using engine::GameObject;
using panelui::Bar;
using panelui::ButtonAt;
using panelui::Node;
using panelui::Picture;
using panelui::Text;

constexpr const char* kAtlas = "invasion";
/// The result display lies over the battle's UI; the popups (depth 1000) over it.
constexpr int kResultDepth = 500;

// The component is added even when no skeleton of that name is found, so the object has a
// SkeletonAnimation in both cases, only without data in the second.
void SkeletonOf(GameObject& object, const char* name) {
  if (auto data = SkeletonResources::Find(name)) {
    object.AddComponent<engine::anim::SkeletonAnimation>(data);
  } else {
    object.AddComponent<engine::anim::SkeletonAnimation>();
  }
}

// Built on the first call and kept for the rest of the run. The scene stores the template's
// address, so it has to be static: a local one would dangle as soon as this function returned. The
// other template functions follow the same pattern.
const engine::Prefab& UnitTemplate() {
  static const engine::Prefab kTemplate("InvasionUnit", [](GameObject& root) {
    SkeletonOf(root, "InvasionUnit");
    root.AddComponent<InvasionScene_Unit>();
  });
  return kTemplate;
}

/// An effect that plays its skeleton's "on" once and goes away.
void BuildEffect(GameObject& root, const char* skeleton) {
  SkeletonOf(root, skeleton);
  root.AddComponent<InvasionScene_TimedEffect>();
}

const engine::Prefab& AttackEffectTemplate() {
  static const engine::Prefab kTemplate("AttackEffect", [](GameObject& root) { BuildEffect(root, "InvasionAttackEffect"); });
  return kTemplate;
}

const engine::Prefab& UnitEffectTemplate() {
  static const engine::Prefab kTemplate("UnitEffect", [](GameObject& root) { BuildEffect(root, "InvasionUnitEffect"); });
  return kTemplate;
}

// Depth 12 puts the icon over the gauge's track (10) and mark (11) and under the grade text (14).
// The sprite named here is a starting picture; BuffSprite names the one for each kind.
const engine::Prefab& IconTemplate() {
  static const engine::Prefab kTemplate("BuffIcon", [](GameObject& root) {
    engine::ui::Sprite& sprite = root.AddComponent<engine::ui::Sprite>(kAtlas, "invasion_buff_attack");
    sprite.SetSize(110.0f, 110.0f);
    sprite.SetDepth(12);
    root.AddComponent<InvasionScene_Buff>();
  });
  return kTemplate;
}

const engine::Prefab& GradeTemplate() {
  static const engine::Prefab kTemplate("BuffEffect", [](GameObject& root) {
    engine::ui::Sprite& sprite = root.AddComponent<engine::ui::Sprite>(kAtlas, "invasion_text_bad");
    sprite.SetSize(260.0f, 90.0f);
    sprite.SetDepth(14);
  });
  return kTemplate;
}

const engine::Prefab& RewardRowTemplate() {
  static const engine::Prefab kTemplate("RewardContent", [](GameObject& root) {
    Picture(root, "Sprite", panellayout::kLobby, "lobby_icon_gold", 0.0f, 20.0f, 100.0f, 100.0f, kResultDepth + 3);
    Text(root, "Name", 0.0f, -60.0f, kResultDepth + 4);
    root.AddComponent<InvasionScene_RewardContent>();
  });
  return kTemplate;
}

// The box is 160 x 260 for the 170 x 280 cells of the grid in BuildResult, which leaves 10 between
// neighbours and 20 between lines; change both together.
const engine::Prefab& PenaltyRowTemplate() {
  static const engine::Prefab kTemplate("PaneltyCitizenContent", [](GameObject& root) {
    Picture(root, "Back", panellayout::kLobby, "invasion_chabox", 0.0f, 0.0f, 160.0f, 260.0f, kResultDepth + 2);
    panellayout::Portrait(root, 0.0f, 60.0f, kResultDepth + 3);
    Text(root, "Name", 0.0f, -20.0f, kResultDepth + 4);
    Text(root, "Level", 0.0f, -45.0f, kResultDepth + 4);
    Text(root, "Ap", 0.0f, -70.0f, kResultDepth + 4);
    Text(root, "Dp", 0.0f, -95.0f, kResultDepth + 4);
    // Each bar sits in a node of its own because both are named "Slider": the paths Hp/Slider and
    // Rp/Slider keep them apart.
    Bar(Node(root, "Hp", 0.0f, -115.0f), "Slider", 0.0f, 0.0f, 130.0f, kResultDepth + 4);
    Bar(Node(root, "Rp", 0.0f, -130.0f), "Slider", 0.0f, 0.0f, 130.0f, kResultDepth + 4);
    root.AddComponent<InvasionScene_PaneltyCitizenContent>();
  });
  return kTemplate;
}

// Builds one side's header and hands its DP label back through `dpLabel`, a reference to the
// scene's own pointer, so the scene holds the label once this returns. The box is 500 wide around
// `x`: at -270 it covers -520 to -20, at 270 it covers 20 to 520, both inside the screen's half
// width of 540.
GameObject& TeamHeader(GameObject& uiRoot, const char* name, float x, engine::ui::Label*& dpLabel) {
  GameObject& header = Node(uiRoot, name, x, 860.0f);
  Picture(header, "Back", kAtlas, "invasion_team_box", 0.0f, 0.0f, 500.0f, 150.0f, 10);
  Text(header, "Name", 0.0f, 40.0f, 11);
  Text(header, "Ap", 0.0f, 0.0f, 11);
  Bar(header, "Slider", 0.0f, -40.0f, 420.0f, 11);
  // The label shares the bar's position and takes the next depth up, so the numbers are read over
  // the bar.
  dpLabel = &Text(header, "DpLabel", 0.0f, -40.0f, 12);
  return header;
}

// Positions are relative to the panel at y -720. The track covers x -230 to 530 and the mark sits
// at 0, so icons spawned at the right end travel left to reach it.
void BuildGauge(GameObject& uiRoot, InvasionScene_Controller& scene) {
  GameObject& panel = Node(uiRoot, "InGamePanel", 0.0f, -720.0f);
  scene.m_pInGamePanel = &panel;
  Picture(panel, "Track", kAtlas, "invasion_gauge_track", 150.0f, 0.0f, 760.0f, 130.0f, 10);
  GameObject& nowBuff = Node(panel, "NowBuff", -400.0f, 0.0f);
  Picture(nowBuff, "Img", kAtlas, "invasion_buff_attack", 0.0f, 20.0f, 110.0f, 110.0f, 12);
  Bar(nowBuff, "Slider", 0.0f, -60.0f, 160.0f, 12);
  GameObject& mark = Node(panel, "BuffDestination", 0.0f, 0.0f);
  Picture(mark, "Mark", kAtlas, "invasion_buff_mark", 0.0f, 0.0f, 130.0f, 130.0f, 11);
  Node(mark, "BoxtouchEffect").AddComponent<engine::fx::ParticleEffect>(0.5f);
  scene.m_pBuffDestination = &mark;
  // The whole strip of the gauge answers a touch; the icons pass over it.
  GameObject& touch = Node(panel, "TouchArea", 150.0f, 0.0f);
  // Centred on the track but larger: x -390 to 690 against -230 to 530, and 300 high against 130,
  // so a touch slightly off the track still counts. Depth 20 lies above the icons and the grade
  // texts.
  auto& area = touch.AddComponent<engine::ui::Widget>(1080.0f, 300.0f);
  area.SetDepth(20);
  area.SetHitArea(true);
  // The click handler outlives this function and may run when the controller is gone, so it holds
  // a Ref and tests it instead of keeping a raw pointer.
  engine::Ref<InvasionScene_Controller> self(scene);
  touch.AddComponent<engine::ui::Button>().AddOnClick([self] {
    if (InvasionScene_Controller* controller = self.Get()) controller->TouchBuff();
  });
}

void BuildBanner(GameObject& uiRoot, InvasionScene_Controller& scene) {
  GameObject& banner = Node(uiRoot, "ActiveBuffEffect", 0.0f, 300.0f);
  Picture(banner, "Back", kAtlas, "invasion_buff_banner", 0.0f, 0.0f, 700.0f, 160.0f, 30);
  Picture(banner, "Icon", kAtlas, "invasion_buff_attack", -250.0f, 0.0f, 110.0f, 110.0f, 31);
  Text(banner, "ActiveBuffLabel", 60.0f, 0.0f, 31);
  // Hidden until a buff fires; m_pActiveBuffEffect keeps it reachable while it is inactive.
  banner.SetActive(false);
  scene.m_pActiveBuffEffect = &banner;
}

void BuildResult(GameObject& uiRoot, InvasionScene_Controller& scene) {
  GameObject& display = Node(uiRoot, "GameResultImg");
  display.AddComponent<engine::ui::Panel>().SetDepth(kResultDepth);
  // The display covers the battle, so nothing under it takes a tap.
  Picture(display, "Dim", kAtlas, "", 0.0f, 0.0f, 1080.0f, 1920.0f, 0).SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  Picture(display, "BackGround", panellayout::kLobby, "lobby_popup_bg_1", 0.0f, -60.0f, 960.0f, 700.0f, 1);
  Picture(display, "Result", panellayout::kLobby, "lobby_pvp_result_win", 0.0f, 460.0f, 600.0f, 200.0f, 2);
  Text(display, "Label", 0.0f, 240.0f, 3);
  // Four cells of 200 starting at -300 have their centres at -300, -100, 100 and 300, so a full
  // line is centred.
  GameObject& rewards = Node(display, "RewardGrid", -300.0f, 60.0f);
  rewards.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 200.0f, 200.0f, 4);
  // Five cells of 170 starting at -340 have their centres at -340, -170, 0, 170 and 340. The grid
  // overlaps RewardGrid's area, which works because a result shows either rewards or penalised
  // citizens.
  GameObject& penalties = Node(display, "PaneltyCitizenGrid", -340.0f, 40.0f);
  penalties.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 170.0f, 280.0f, 5);
  engine::Ref<InvasionScene_Controller> self(scene);
  GameObject& end = ButtonAt(display, "EndBtn", panellayout::kLobby, "lobby_btn_green", 0.0f, -330.0f, 300.0f, 100.0f, 4,
                             [self] {
                               if (InvasionScene_Controller* controller = self.Get()) controller->InvasionEndBtn();
                             });
  Text(end, "Label", 0.0f, 0.0f, 5, "OK");
  display.SetActive(false);
  scene.m_pGameResultImg = &display;
  scene.m_pRewardGrid = &rewards;
  scene.m_pPaneltyCitizenGrid = &penalties;
}

}  // namespace

// Creates the scene's objects and wires them into the controller. The references have to be in
// place before the controller's Start, which sets up the background, teams, bars and headers. The
// controller and the request component point at each other; both sit on one object and so share
// its lifetime.
void BuildInvasionBattleScene() {
  GameObject& holder = GameObject::Create(SceneControllers::kObjectName);
  InvasionScene_Controller& scene = holder.AddComponent<InvasionScene_Controller>();
  InvasionScene_WebRequest& request = holder.AddComponent<InvasionScene_WebRequest>();
  scene.m_pInvasionWebRequest = &request;
  request.m_pInvasionScene = &scene;
  scene.m_pInvasionUnitRes = &UnitTemplate();
  scene.m_pBuffRes = &IconTemplate();
  scene.m_pBuffEffect = &GradeTemplate();
  scene.m_pAttackEffect = &AttackEffectTemplate();
  scene.m_pUnitEffect = &UnitEffectTemplate();
  scene.m_pRewardContent = &RewardRowTemplate();
  scene.m_pPaneltyCitizenContent = &PenaltyRowTemplate();
  // The order matters: background ids run from 1 to 6, so id 1 takes the first entry and id 6 the
  // last.
  scene.m_aBackGrounds = {"invasion_bg_1", "invasion_bg_2", "invasion_bg_3",
                          "invasion_bg_4", "invasion_bg_5", "invasion_bg_6"};

  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>(6.5f);
  // The camera and the background share y 2, which centres the picture in the view. The
  // background's z of 5 is 15 units from the camera, farther than the origin of the field that
  // holds the units.
  camera.GetTransform().SetLocalPosition({0.0f, 2.0f, -10.0f});

  GameObject& field = GameObject::Create("Battlefield");
  GameObject& backGround = GameObject::Create("BackGround", &field);
  backGround.GetTransform().SetLocalPosition({0.0f, 2.0f, 5.0f});
  backGround.AddComponent<engine::fx::WorldSprite>("invasion_bg_1", kAtlas);
  scene.m_pBackGround = &backGround;
  scene.m_pUnitRoot = &field;

  GameObject& uiRoot = GameObject::Create("UI Root");
  engine::SetUpUiCamera(GameObject::Create("UICamera", &uiRoot).AddComponent<engine::Camera>());
  scene.m_pMyTeamObj = &TeamHeader(uiRoot, "MyTeam", -270.0f, scene.m_pMyTeamDpLabel);
  scene.m_pEnemyTeamObj = &TeamHeader(uiRoot, "EnemyTeam", 270.0f, scene.m_pEnemyTeamDpLabel);
  BuildGauge(uiRoot, scene);
  BuildBanner(uiRoot, scene);
  BuildResult(uiRoot, scene);
  // The popups' depth is above kResultDepth, so the popup of InvasionEndFail shows over the result
  // display.
  scene.m_pFeedBackPanel = &BuildFeedbackPanel(uiRoot);
}
