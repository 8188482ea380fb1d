// Sections: result screen, challenge panel, clear label and back panels, rows.
#include "explore/PlayScene_ResultUi.h"

#include <memory>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "explore/PlayScene_Controller.h"
#include "frame/PanelUi.h"
#include "frame/PanelUi_Bind.h"
#include "model/RewardFigure.h"

namespace {

using engine::GameObject;
using namespace panelui;

// Builds the stage's result screens as named node trees and stores them on the scene controller.
// BuildStageResultScreens drives it: the result and challenge panels come first, then the
// stage-clear label and effect, then the dark backs. The panels start hidden and most texts start
// blank, so other code must find the children by name, fill them and switch the panels on. Button
// presses go straight to controller methods through Call.
constexpr const char* kAtlas = "ingame";
// Base of the stacking order, from which the other screens are offset: the result screen uses 30
// to 34, the challenge panel 40 to 43, the common dark back 50, the market back 60 and the reward
// back 70. Keep these ranges apart when adding layers.
constexpr int kResultDepth = 30;

// --- result screen ------------------------------------------------------------------------------

void BuildResult(GameObject& uiRoot, PlayScene_Controller& scene) {
  GameObject& result = Hidden(Node(uiRoot, "ResultPanel"));
  result.AddComponent<engine::ui::Panel>().SetDepth(kResultDepth);
  result.AddComponent<engine::ui::Widget>(engine::ui::kScreenWidth, engine::ui::kScreenHeight).SetDepth(kResultDepth);
  Picture(result, "Back", kAtlas, "ingame_result_bg", 0.0f, 0.0f, 960.0f, 1400.0f, kResultDepth);
  Text(result, "Time", 0.0f, 600.0f, kResultDepth + 2);
  Node(result, "CharacterAnimation", 160.0f, 218.0f).AddComponent<RewardFigure>();
  Text(result, "GameState", 0.0f, 500.0f, kResultDepth + 2);
  Text(result, "GetGold", -200.0f, 0.0f, kResultDepth + 2);
  Text(result, "GetRuby", 200.0f, 0.0f, kResultDepth + 2);
  GameObject& goods = Node(result, "NowGoods", 0.0f, 680.0f);
  Text(goods, "GoldLabel", -200.0f, 0.0f, kResultDepth + 2);
  Text(goods, "RubyLabel", 200.0f, 0.0f, kResultDepth + 2);
  GameObject& scroll = Node(result, "Scroll View", 0.0f, -200.0f);
  // The list shows through a window of 900 by 400. Result rows are 880 by 180, so two fit whole
  // and the rest must be scrolled to.
  scroll.AddComponent<engine::ui::Panel>().SetClipping({0.0f, 0.0f}, {900.0f, 400.0f});
  scroll.AddComponent<engine::ui::ScrollView>();
  GameObject& table = Node(scroll, "Table", 0.0f, 110.0f);
  auto& layout = table.AddComponent<engine::ui::Table>();
  layout.SetColumns(1);
  layout.SetHideInactive(true);
  // Shares the centre of the scroll view, so this text lies right over the list area.
  Text(result, "Empty", 0.0f, -200.0f, kResultDepth + 2);

  // The two buttons are 340 wide and centred at 200 and -200, so they span 30 to 370 and -370 to
  // -30, with a gap of 60 between them.
  GameObject& ok = ButtonAt(result, "OkBtn", kAtlas, "ingame_btn_green", 200.0f, -550.0f, 340.0f, 140.0f, kResultDepth + 3,
                            Call(scene, &PlayScene_Controller::ResultOk));
  Text(ok, "Alive", 0.0f, 0.0f, kResultDepth + 4, "OK");
  // The OK button carries two faces, "Alive" and "Dead", and both are active as built; whoever
  // opens the panel has to choose one. Inside "Dead", the ruby text and the ad icon share one
  // spot, so they also need a choice.
  GameObject& dead = Node(ok, "Dead");
  Text(dead, "Ruby", 0.0f, -30.0f, kResultDepth + 4);
  Picture(dead, "Ad", kAtlas, "ingame_icon_ad", 0.0f, -30.0f, 80.0f, 60.0f, kResultDepth + 4);
  ButtonAt(result, "CancelBtn", kAtlas, "ingame_btn_red", -200.0f, -550.0f, 340.0f, 140.0f, kResultDepth + 3,
           Call(scene, &PlayScene_Controller::ResultCancel));
  scene.m_pResultPanel = result;
}

// --- challenge panel -------------------------------------------------------------------------------

void BuildStar(GameObject& root) {
  Picture(root, "Sprite", kAtlas, "challenge_star_full", 0.0f, 0.0f, 120.0f, 120.0f, kResultDepth + 12);
}

void BuildChallenge(GameObject& uiRoot, PlayScene_Controller& scene) {
  GameObject& panel = Hidden(Node(uiRoot, "ChallengePanel"));
  panel.AddComponent<engine::ui::Panel>().SetDepth(kResultDepth + 10);
  panel.AddComponent<engine::ui::Widget>(engine::ui::kScreenWidth, engine::ui::kScreenHeight).SetDepth(kResultDepth + 10);
  GameObject& success = Node(panel, "Success");
  Text(success, "BestScore", 0.0f, 100.0f, kResultDepth + 12);
  // The icon hangs on the BestScore label itself, so the label must exist first, and hiding the
  // label hides the icon with it. The -200 counts from the label, not from the panel.
  Picture(Child(success, "BestScore"), "Sprite", kAtlas, "challenge_icon_best", -200.0f, 0.0f, 60.0f, 60.0f, kResultDepth + 12);
  Text(success, "GoalScore", 0.0f, 0.0f, kResultDepth + 12);
  Text(success, "NowScore", 0.0f, -100.0f, kResultDepth + 12);
  // "Fail" is a sibling of "Success" and sits on the same spot as its GoalScore text, so the two
  // are meant to be shown one at a time.
  Text(panel, "Fail", 0.0f, 0.0f, kResultDepth + 12, "Fail");
  auto& grid = Node(panel, "Grid", -150.0f, 350.0f).AddComponent<engine::ui::Grid>();
  // Stars are 120 wide in cells of 150, which leaves 30 between neighbours.
  grid.SetCellSize(150.0f, 150.0f);
  ButtonAt(panel, "OkBtn", kAtlas, "ingame_btn_green", 0.0f, -550.0f, 340.0f, 140.0f, kResultDepth + 13,
           Call(scene, &PlayScene_Controller::ChallengeResultOkBtn));
  scene.m_pChallengePanel = panel;
  // Created on the first call and shared by later ones. That works because BuildStar captures
  // nothing from the scene or the panel.
  static const auto kStar = std::make_shared<const engine::Prefab>("ChallengeStar", &BuildStar);
  scene.m_pChallengeStarContent = kStar;
}

// --- clear label and back panels -------------------------------------------------------------------

GameObject& BackPanel(GameObject& uiRoot, const char* name, int depth) {
  // The container stays active and only its "BlackBack" child is hidden, so content placed under
  // the container can show without the dark back.
  GameObject& back = Node(uiRoot, name);
  back.AddComponent<engine::ui::Panel>().SetDepth(depth);
  GameObject& black = Hidden(Node(back, "BlackBack"));
  black.AddComponent<engine::ui::Widget>(engine::ui::kScreenWidth, engine::ui::kScreenHeight).SetDepth(0);
  return back;
}

}  // namespace

// The clear label and effect go under the hud and so disappear whenever the hud is switched off;
// everything else hangs on uiRoot.
void BuildStageResultScreens(GameObject& uiRoot, GameObject& hud, PlayScene_Controller& scene) {
  BuildResult(uiRoot, scene);
  BuildChallenge(uiRoot, scene);
  scene.m_pStageClearLabel = Hidden(Text(hud, "StageClearLabel", 0.0f, 300.0f, 15, "STAGE CLEAR").GetGameObject());
  scene.m_pStageClearEffect = Hidden(Node(hud, "StageClearEffect", 0.0f, 300.0f));
  GameObject& black = Hidden(Node(uiRoot, "UIBlackBack"));
  // At 50 this back covers the result and challenge screens but stays below the market and reward
  // backs.
  black.AddComponent<engine::ui::Widget>(engine::ui::kScreenWidth, engine::ui::kScreenHeight).SetDepth(kResultDepth + 20);
  scene.m_pUIBlackBack = black;
  scene.m_pMarketBackPanel = BackPanel(uiRoot, "MarketBackPanel", kResultDepth + 30);
  scene.m_pRewardBackPanel = BackPanel(uiRoot, "RewardBackPanel", kResultDepth + 40);
}

