/*
 * Builds the exploration HUD in code. BuildExploreHud creates the nodes under the HUD and mission
 * list roots through small helpers for nodes, labels, pictures and bars, and stores the main ones
 * in the scene controller's fields. The templates for floating text, debuff icons and arrows are
 * built on first use and shared from then on. Labels start empty, and parts such as the mission
 * rows and the radar start hidden. The controller's joystick must be set before the build, because
 * its move markers are attached there.
 */
#include "explore/ExploreHud.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "explore/Buff.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_BuffListContent.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_ExploreInfoContent.h"
#include "frame/TextMeshOutLine.h"

using engine::GameObject;

void HudGlowPulse::SetDuration(float duration) {
  m_fDuration = duration;
  // The old pulse loops without end, so it has to be killed first, or two tweens would drive the
  // same alpha.
  m_kPulse.Kill();
  // The duration is that of one way, so a value of 1 gives a full swing down to 0.3 and back in 2
  // seconds.
  m_kPulse = engine::tween::Alpha(GetGameObject(), 0.3f, duration)
                 .SetEase(engine::tween::Ease::InOutSine)
                 .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

namespace {

constexpr const char* kAtlas = "ingame";
/// Number of message rows of the info block, of mission progress rows and of mission rows.
constexpr int kMessageRows = 4;
constexpr int kMissionStateRows = 3;
constexpr int kMissionRows = 3;

// The position is local to the parent, so moving a parent such as "ExploreInfo" moves everything
// built below it.
GameObject& Node(GameObject& parent, const char* name, float x = 0.0f, float y = 0.0f) {
  GameObject& object = GameObject::Create(name, &parent);
  object.GetTransform().SetLocalPosition({x, y, 0.0f});
  return object;
}

engine::ui::Label& Text(GameObject& parent, const char* name, float x, float y, int size = 26) {
  auto& label = Node(parent, name, x, y).AddComponent<engine::ui::Label>("", size);
  label.SetDepth(5);
  return label;
}

engine::ui::Sprite& Picture(GameObject& object, const char* sprite, float width, float height, int depth = 1) {
  auto& picture = object.AddComponent<engine::ui::Sprite>(kAtlas, sprite);
  picture.SetSize(width, height);
  picture.SetDepth(depth);
  return picture;
}

/// A bar with its label as the first child.
GameObject& Bar(GameObject& parent, const char* name, const char* sprite, float y) {
  GameObject& bar = Node(parent, name, -270.0f, y);
  // The fill sprite sits on the bar object itself and not on a child, which leaves child 0 to the
  // label; the experience bar relies on that.
  auto& fill = Picture(bar, sprite, 400.0f, 36.0f);
  bar.AddComponent<engine::ui::ProgressBar>().SetForeground(&fill);
  Text(bar, "Label", 0.0f, 0.0f, 24);
  return bar;
}

void OutlinedText(GameObject& root, int size) {
  root.AddComponent<engine::ui::Label>("", size);
  root.AddComponent<TextMeshOutLine>();
  // One copy each to the left, right, below and above. Scaled by 0.02, the first lands at (-0.02,
  // 0), with a depth offset of 0.01 from the main text. The loop count must match the rows of this
  // table.
  static constexpr float kOffsets[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    GameObject& copy = GameObject::Create("OutLine" + std::to_string(i), &root);
    copy.GetTransform().SetLocalPosition({kOffsets[i][0] * 0.02f, kOffsets[i][1] * 0.02f, 0.01f});
    copy.AddComponent<engine::ui::Label>("", size);
  }
}

}  // namespace

std::shared_ptr<const engine::Prefab> ShowUpTextTemplate() {
  // The static is initialized once, on the first call; later calls return the same prefab, so a
  // change to it would reach each user.
  static const auto text = std::make_shared<const engine::Prefab>("ShowUpText", [](GameObject& root) {
    OutlinedText(root, 30);
  });
  return text;
}

std::shared_ptr<const engine::Prefab> DebuffIconTemplate() {
  static const auto icon = std::make_shared<const engine::Prefab>("DebuffIcon", [](GameObject& root) {
    root.AddComponent<engine::fx::WorldSprite>("ingame_buff_", kAtlas);
    root.AddComponent<DebuffIcon>();
  });
  return icon;
}

namespace {
std::shared_ptr<const engine::Prefab> ArrowTemplate() {
  static const auto arrow = std::make_shared<const engine::Prefab>("RemainMonsterArrow", [](GameObject& root) {
    Picture(root, "ingame_monster_arrow", 60.0f, 60.0f);
  });
  return arrow;
}
}  // namespace

// Each call creates its nodes anew and finds none of an earlier build, so a second call on the
// same roots would double the HUD and point the scene at the new copies.
void BuildExploreHud(GameObject& uiRoot, GameObject& hud, GameObject& missionList, PlayScene_Controller& scene) {
  scene.m_pUIRoot = uiRoot;
  scene.m_pTextMesh = ShowUpTextTemplate();
  scene.m_pRemainMonsterArrow = ArrowTemplate();
  scene.m_pBuffContent = BuffListContentTemplate();
  scene.m_pDebuffIcon = DebuffIconTemplate();

  // The glow lies under everything else of the HUD and takes no touches.
  // It starts as the calm glow, so the first one-second tick of a run changes nothing.
  GameObject& glow = Node(hud, "HPEffect");
  Picture(glow, "ingame_gloweffect_green", 1080.0f, 1920.0f, -10);
  glow.AddComponent<HudGlowPulse>().SetDuration(1.0f);
  scene.m_pHPEffect = glow;

  // The three bars are 45 units apart (900, 855, 810) and 36 high, which leaves gaps of 9.
  scene.m_pHpBar = Bar(hud, "HpBar", "ingame_gauge_hp", 900.0f);
  scene.m_pShieldBar = Bar(hud, "ShieldBar", "ingame_gauge_rp", 855.0f);
  GameObject& exp = Bar(hud, "ExpBar", "ingame_gauge_exp", 810.0f);
  // Child 0 is the label made by Bar. It becomes "Level" and moves to the left end, which frees
  // the middle for "ExpLabel".
  exp.GetChild(0).SetName("Level");
  exp.GetChild(0).GetTransform().SetLocalPosition({-230.0f, 0.0f, 0.0f});
  Text(exp, "ExpLabel", 0.0f, 0.0f, 22);
  scene.m_pExpBar = exp;

  GameObject& info = Node(hud, "ExploreInfo", -230.0f, 0.0f);
  Picture(Node(info, "BackGround", 0.0f, -450.0f), "ingame_info_bg", 300.0f, 260.0f, 0);
  GameObject& messages = Node(info, "InfoGrid", -110.0f, -530.0f);
  messages.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 300.0f, 34.0f);
  for (int i = 0; i < kMessageRows; ++i) ExploreInfoContentTemplate()->Instantiate(&messages);
  // Called after the loop, so that all message rows exist when they are laid out.
  messages.GetComponent<engine::ui::Grid>()->Reposition();
  scene.m_pMessageGrid = messages;
  Text(info, "NowPollution", 60.0f, -420.0f);
  Text(info, "NowItemCount", -45.0f, -420.0f);
  GameObject& counters = Node(info, "NowGrid", -100.0f, -335.0f);
  counters.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 110.0f, 40.0f);
  // Each name serves both as node name and as sprite name, so renaming a counter also changes its
  // picture.
  for (const char* name : {"NowEvent_EXP", "NowEvent_Gold", "NowMonster", "NowGold", "NowRuby"}) {
    GameObject& counter = Node(counters, name);
    Picture(counter, name, 40.0f, 40.0f);
    // With the left pivot the text starts at 33 and grows to the right. The icon is 40 wide and
    // ends at 20, so 13 units stay free between them however long the number gets.
    Text(counter, "Label", 33.0f, 0.0f, 24).SetPivot(engine::ui::Pivot::Left);
  }
  // The bonus-event badges show themselves while an event runs.
  counters.FindChild("NowEvent_EXP")->SetActive(false);
  counters.FindChild("NowEvent_Gold")->SetActive(false);
  scene.m_pNowGrid = counters;

  scene.m_pStageNum = Text(hud, "StageNum", 350.0f, -615.0f).GetGameObject();

  GameObject& states = Node(hud, "MissionStateTable", 0.0f, 560.0f);
  states.AddComponent<engine::ui::Table>(1, engine::ui::Vec2{0.0f, 4.0f});
  for (int i = 0; i < kMissionStateRows; ++i) {
    // The rows are named "State0" to "State2" and stay hidden until they are switched on.
    Text(states, ("State" + std::to_string(i)).c_str(), 0.0f, 0.0f, 26).GetGameObject().SetActive(false);
  }
  scene.m_pMissionStateTable = states;
  // At y 1130 and 80 high, its lower edge is at 1090, while the glow, 1920 high around the center,
  // ends at 960. The banner is active from the start but lies 130 units above that area.
  GameObject& banner = Node(hud, "MissionCompleteLabel", 0.0f, 1130.0f);
  Picture(banner, "ingame_mission_banner", 700.0f, 80.0f, 8);
  Text(banner, "Label", 0.0f, 0.0f, 28);
  scene.m_pMissionCompleteLabel = banner;

  GameObject& buffs = Node(hud, "BuffGrid", -470.0f, 740.0f);
  buffs.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 80.0f, 80.0f);
  scene.m_pBuffGrid = buffs;

  scene.m_pRemainMonsterArrowGrid = Node(hud, "RemainMonsterArrowGrid");
  GameObject& rader = Node(hud, "RemainMonsterRader", 420.0f, 640.0f);
  Picture(rader, "ingame_rader", 120.0f, 120.0f, 3);
  Picture(Node(rader, "Point"), "ingame_rader_point", 120.0f, 120.0f, 4);
  rader.SetActive(false);
  scene.m_pRemainMonsterRader = rader;
  // The pointer part gets its own field beside the radar, so it can be handled apart from it.
  // "Point" was created just above, so the lookup finds it.
  scene.m_pRemainMonsterRaderPoint = *rader.FindChild("Point");

  // Both the joystick and its "JoyStick" child are optional; without either, the HUD is built
  // without move markers. The markers sit 150 units to each side and start hidden.
  if (JoyStick* stick = scene.m_pJoyStick.Get()) {
    if (GameObject* pad = stick->GetGameObject().FindChild("JoyStick")) {
      Node(*pad, "RightMove", 150.0f, 0.0f).SetActive(false);
      Node(*pad, "LeftMove", -150.0f, 0.0f).SetActive(false);
    }
  }

  Text(missionList, "Empty", 0.0f, 200.0f, 28).GetGameObject().SetActive(false);
  GameObject& grid = Node(missionList, "MissionGrid", 0.0f, 400.0f);
  grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 800.0f, 90.0f);
  for (int i = 0; i < kMissionRows; ++i) {
    // The rows are named "Mission0" to "Mission2". Cells of 90 and pictures of 80 leave 10 units
    // between them.
    GameObject& row = Node(grid, ("Mission" + std::to_string(i)).c_str());
    Picture(row, "ingame_mission_row", 800.0f, 80.0f, 21);
    Text(row, "MissionLabel", -100.0f, 0.0f, 26);
    Text(row, "Gold", 330.0f, 0.0f, 26);
    // Hidden like the "Empty" label above, so the list shows neither rows nor that label until one
    // of them is switched on.
    row.SetActive(false);
  }
}
