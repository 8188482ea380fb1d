// The layouts of the item row, the map selection panel and the reward result popup.

#include "panels/economy/EconomyPanelBuilders.h"

#include <string>

#include "data/MapManager.h"
#include "frame/LanguageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "panels/PanelLayouts.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"
#include "panels/economy/LobbyScene_ItemListContent.h"
#include "panels/economy/LobbyScene_ChallengeRewardContent.h"
#include "panels/economy/LobbyScene_MapSelectPanel.h"
#include "panels/economy/LobbyScene_RewardResultPanel.h"
#include "panels/economy/ItemListControls.h"

using namespace panellayout;

namespace {

// Builds widget trees in code for the item row, the map selection panel, the reward result popup
// and the inventory. Each builder adds the owning component early, creates children under fixed
// names, binds their buttons to that component's methods and hands it pointers to the parts it
// works on. Lists get their rows from Prefab templates, made from functions that build one row.
// The map panel also creates its theme and map rows at once from MapManager, so that data must be
// loaded beforehand. The map panel and the inventory are left inactive until they are opened.
constexpr int kRewardDepth = 500;

}  // namespace

// --- the item row ------------------------------------------------------------------------------

GameObject& BuildItemListContent(GameObject& root, int depth) {
  // Created before the widgets because the callbacks below bind to it; each built row thus answers
  // for its own item.
  auto& row = root.AddComponent<LobbyScene_ItemListContent>();
  engine::ui::Sprite& back = root.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_small");
  back.SetSize(880.0f, 180.0f);
  back.SetDepth(depth);
  // The whole row is a button. The smaller buttons below get depth + 3, which puts them over the
  // row's own sprite at depth.
  root.AddComponent<engine::ui::Button>().AddOnClick(Call(row, &LobbyScene_ItemListContent::OnClick));
  GameObject& frame = Picture(root, "ItemImg", kLobby, "lobby_content_profilebox", -360.0f, 0.0f, 140.0f, 140.0f, depth + 1)
                          .GetGameObject();
  // A child of the frame, so its position counts from the frame's centre and its path is
  // ItemImg/Img.
  Picture(frame, "Img", "item", "", 0.0f, 0.0f, 120.0f, 120.0f, depth + 2);
  Text(root, "Name", -120.0f, 60.0f, depth + 1);
  Text(root, "Count", -260.0f, -60.0f, depth + 1);
  Text(root, "Gold", 300.0f, 60.0f, depth + 1);
  Picture(root, "Sprite", kLobby, "lobby_icon_gold", 240.0f, 60.0f, 40.0f, 40.0f, depth + 1);
  Picture(root, "Pillage", kLobby, "lobby_icon_pillage", -420.0f, 60.0f, 40.0f, 40.0f, depth + 3);
  Picture(root, "Up", kLobby, "lobby_icon_up", -300.0f, 60.0f, 40.0f, 40.0f, depth + 3);
  ButtonAt(root, "DecomposeBtn", kLobby, "lobby_btn_decompose", 360.0f, -40.0f, 120.0f, 70.0f, depth + 3,
           Call(row, &LobbyScene_ItemListContent::DecomposeItem));
  GameObject& count = Node(root, "SellCount", 300.0f, -40.0f);
  // Second label named Count: this one lies under SellCount, the other directly on the row, so a
  // lookup has to give the path SellCount/Count to reach it.
  Text(count, "Count", 0.0f, 0.0f, depth + 3);
  ButtonAt(count, "UpBtn", kLobby, "lobby_btn_plus", 70.0f, 0.0f, 60.0f, 60.0f, depth + 3,
           Call(row, &LobbyScene_ItemListContent::BundleItemCountUp));
  ButtonAt(count, "DownBtn", kLobby, "lobby_btn_minus", -70.0f, 0.0f, 60.0f, 60.0f, depth + 3,
           Call(row, &LobbyScene_ItemListContent::BundleItemCountDown));
  Text(root, "AbilityName1", -120.0f, 0.0f, depth + 1);
  Text(root, "AbilityValue1", -20.0f, 0.0f, depth + 1);
  Text(root, "AbilityName2", 80.0f, 0.0f, depth + 1);
  Text(root, "AbilityValue2", 180.0f, 0.0f, depth + 1);
  // Kept by pointer and hidden from the start, unlike the row's other widgets, so the component
  // can switch it on without a lookup.
  row.m_EventObject = &Hidden(Picture(root, "EventObject", kLobby, "lobby_icon_event", 400.0f, 60.0f, 50.0f, 50.0f, depth + 3)
                                  .GetGameObject());
  return root;
}

// --- the map selection panel ------------------------------------------------------------------

namespace {

/// The challenge reward popup's contents: "Title", the star icons under "TotalStar" and the
/// reward rows "Reward<id>" (Star, GetBtn (Label), Img, Label, Count) under "RewardGrid".
void BuildChallengeRewardPopup(GameObject& popup, LobbyScene_MapSelectPanel& panel) {
  Text(popup, "Title", 0.0f, 500.0f, 42);
  panel.m_pTotalStarGrid = &Node(popup, "TotalStar", 0.0f, 100.0f);
  GameObject& rewards = Node(popup, "RewardGrid", 0.0f, -60.0f);
  panel.m_pChallengeRewardGrid =
      &rewards.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 820.0f, 130.0f, 0);
  panel.m_pChaalengeRewardContent = std::make_shared<const engine::Prefab>("ChallengeRewardContent", [](GameObject& row) {
    // Each row has its own component, and its GetBtn calls GetReward on that one.
    auto& content = row.AddComponent<LobbyScene_ChallengeRewardContent>();
    Picture(row, "BackGround", kLobby, "lobby_content_box", 0.0f, 0.0f, 800.0f, 120.0f, 41);
    Picture(row, "Star", kLobby, "challenge_reward_star", -330.0f, 0.0f, 80.0f, 80.0f, 42);
    Picture(row, "Img", kLobby, "", -200.0f, 0.0f, 80.0f, 80.0f, 42);
    Text(row, "Label", 0.0f, 20.0f, 42);
    Text(row, "Count", 0.0f, -25.0f, 42);
    Text(ButtonAt(row, "GetBtn", kLobby, "challenge_btn_green", 300.0f, 0.0f, 160.0f, 70.0f, 43,
                  Call(content, &LobbyScene_ChallengeRewardContent::GetReward)),
         "Label", 0.0f, 0.0f, 44);
  });
}

}  // namespace

// Fills the root from back to front: the panel's own widgets, the clipped theme list one panel
// depth higher, and the two popups one higher still. Themes and maps are read once, so entries
// added to MapManager later get no row. The root is switched off at the end, when the fields and
// callbacks are in place.
LobbyScene_MapSelectPanel& BuildMapSelectPanel(GameObject& root) {
  using P = LobbyScene_MapSelectPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_MapSelectPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_map", 0.0f, 0.0f, 1000.0f, 1600.0f, 0);
  // The cast fixes which ClosePanel is meant and gives the pointer the type of this class; the
  // bare name would be ambiguous if it is overloaded.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 740.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  ButtonAt(root, "GuideBtn", kLobby, "lobby_btn_guide", 340.0f, 740.0f, 80.0f, 80.0f, 3, Call(panel, &P::GuideBtn));
  Text(root, "Name", 0.0f, -250.0f, 2);

  GameObject& start = Node(root, "Start", 0.0f, -650.0f);
  ButtonAt(start, "StartBtn", kLobby, "lobby_btn_start", 0.0f, 0.0f, 300.0f, 100.0f, 3, Call(panel, &P::OpenExploreTypeSelectPanel));
  GameObject& unlock = Node(root, "Unlock", 0.0f, -550.0f);
  Picture(unlock, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 100.0f, 100.0f, 2);
  // Unlock lies at -550 and this button 100 below it, at -650, exactly where StartBtn stands with
  // the same size. With both nodes active the two buttons would cover each other, so Start and
  // Unlock have to be shown by turns.
  GameObject& unlockBtn = ButtonAt(unlock, "UnlockBtn", kLobby, "lobby_btn_unlockmap", 0.0f, -100.0f, 300.0f, 100.0f, 3,
                                   Call(panel, &P::UnlockMap));
  Picture(unlockBtn, "Img", kLobby, "lobby_icon_gold", -80.0f, 0.0f, 40.0f, 40.0f, 4);
  Text(unlockBtn, "Gold", 20.0f, 0.0f, 4);
  Text(unlock, "Label", 0.0f, 120.0f, 2, LanguageManager::GetInst().GetText("MAP_UNLOCK_CONDITION"));
  GameObject& conditions = Node(unlock, "Grid", 0.0f, 60.0f);
  panel.m_pUnlockConditionGrid = &conditions.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 800.0f, 40.0f);
  panel.m_pUnlockConditionContent = std::make_shared<const engine::Prefab>("UnlockConditionContent", [](GameObject& row) {
    row.AddComponent<engine::ui::Label>("", 22).SetDepth(3);
    row.AddComponent<LobbyScene_MapUnlockConditionContent>();
    Picture(row, "Check", kLobby, "lobby_icon_check", 380.0f, 0.0f, 30.0f, 30.0f, 4);
  });
  GameObject& jobs = Node(root, "JobGrid", -400.0f, -350.0f);
  panel.m_pJobGrid = &jobs.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 130.0f, 80.0f, 7);
  panel.m_pJobContent = std::make_shared<const engine::Prefab>("JobContent", [](GameObject& row) {
    Picture(row, "Icon", kLobby, "", 0.0f, 10.0f, 50.0f, 50.0f, 3);
    Text(row, "Label", 0.0f, -30.0f, 3);
  });
  GameObject& materials = Node(root, "MaterialGrid", -400.0f, -450.0f);
  panel.m_pMaterialGrid = &materials.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 70.0f, 70.0f, 12);
  panel.m_pMaterialContent = std::make_shared<const engine::Prefab>("MaterialContent", [](GameObject& row) {
    row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_profilebox").SetDepth(3);
    Picture(row, "Img", "item", "", 0.0f, 0.0f, 140.0f, 140.0f, 4);
  });
  panel.m_pChallengeStarContent = std::make_shared<const engine::Prefab>("ChallengeStarContent", [](GameObject& star) {
    // The empty star is the object itself and the full one a child drawn over it, so hiding the
    // child Sprite leaves an empty star.
    star.AddComponent<engine::ui::Sprite>(kLobby, "challenge_star_empty").SetDepth(5);
    Picture(star, "Sprite", kLobby, "challenge_star_full", 0.0f, 0.0f, 40.0f, 40.0f, 6);
  });

  // The theme table: one row per theme, one map toggle per map of the theme.
  GameObject& list = Node(root, "MapList", 0.0f, 300.0f);
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(kPanelDepth + 1);
  // Rows outside this 960 by 760 window are cut off; the list needs a panel of its own because the
  // clipping belongs to the panel.
  view.SetClipping({0.0f, 0.0f}, {960.0f, 760.0f});
  list.AddComponent<engine::ui::ScrollView>();
  // 380 is half the window's height, which puts the table's origin on the window's top edge.
  GameObject& table = Node(list, "Table", 0.0f, 380.0f);
  panel.m_pMapListTable = &table;
  // Counted down from the top edge: a row 170 high centred at -90 covers -5 to -175, and the next,
  // 180 lower, covers -185 to -355.
  float rowY = -90.0f;
  const MapManager& maps = MapManager::GetInst();
  for (const auto& thema : *maps.m_lThemaDataList) {
    if (!thema) continue;
    GameObject& row = Picture(table, "Thema" + std::to_string(thema->m_iId), kLobby, "", 0.0f, rowY, 940.0f, 170.0f, 1)
                          .GetGameObject();
    auto& content = row.AddComponent<LobbyScene_MapThemaContent>();
    content.m_iMapThemaId = thema->m_iId;
    Text(Node(row, "NameBack", -330.0f, 60.0f), "Name", 0.0f, 0.0f, 2);
    Text(ButtonAt(row, "AutoExploreBtn", kLobby, "lobby_btn_autored", 330.0f, 60.0f, 200.0f, 50.0f, 3,
                  Call(content, &LobbyScene_MapThemaContent::AutoExploreBtn)),
         "Label", 0.0f, 0.0f, 4);
    ButtonAt(row, "ChallengeRewardBtn", kLobby, "lobby_btn_challenge", 120.0f, 60.0f, 80.0f, 50.0f, 3,
             Call(content, &LobbyScene_MapThemaContent::ChallengeRewardBtn));
    GameObject& mapsNode = Node(row, "Maps", -380.0f, -20.0f);
    // Offsets start again for each theme. Maps are 100 wide and 120 apart from -380, so the
    // seventh ends at 390 and an eighth would reach 510, past the row's edge at 470.
    float mapX = 0.0f;
    for (const auto& map : *maps.m_lMapDataList) {
      // The whole map list is scanned for each theme, so maps need not be sorted by theme, and a
      // theme without maps still gets its row.
      if (!map || map->m_iThemaId != thema->m_iId) continue;
      GameObject& button = Picture(mapsNode, "Map" + std::to_string(map->m_iId), kLobby, "lobby_map_stage_icon", mapX, 0.0f,
                                   100.0f, 100.0f, 3)
                               .GetGameObject();
      auto& mapContent = button.AddComponent<LobbyScene_MapSelectContent>();
      mapContent.m_iMapId = map->m_iId;
      GameObject& stars = Node(button, "Grid", -30.0f, -60.0f);
      mapContent.m_pChallengeStarGrid = &stars.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 25.0f, 25.0f);
      auto& toggle = button.AddComponent<engine::ui::Toggle>();
      // One group number for the maps of all themes, so they form a single choice and not one per
      // theme. The inventory tabs use 7112 to stay separate.
      toggle.SetGroup(7101);
      // Handles are captured by value and tested in the callback, since it outlives the local
      // references of this function; with either one empty a change does nothing.
      const engine::Ref<LobbyScene_MapSelectPanel> owner(&panel);
      const engine::Ref<engine::ui::Toggle> self(&toggle);
      toggle.AddOnChange([owner, self](bool) {
        // The callback's flag is not passed on, so SelectToggle has to read from the toggle itself
        // whether it went on or off.
        if (owner && self) owner->SelectToggle(*self.Get());
      });
      mapX += 120.0f;
    }
    rowY -= 180.0f;
  }

  GameObject& popup = Hidden(Picture(root, "ExploreTypeSelectPanel", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 900.0f,
                                     1100.0f, 40)
                                 .GetGameObject());
  // The pop-ups lie over the map list, whose scroll view is a panel of its own.
  popup.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 2);
  panel.m_pExploreTypeSelectPanel = &popup;
  Text(popup, "MapName", 0.0f, 480.0f, 41);
  GameObject& stars = Node(popup, "StarGrid", -60.0f, 400.0f);
  panel.m_pChallengeStarGrid = &stars.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 50.0f, 50.0f);
  Text(popup, "GoalRecord", -200.0f, 320.0f, 41);
  // Hangs on the BestRecord label, so the icon moves and hides together with the record.
  Picture(Text(popup, "BestRecord", 200.0f, 320.0f, 41).GetGameObject(), "Sprite", kLobby, "lobby_icon_record", -80.0f, 0.0f,
          30.0f, 30.0f, 42);
  Text(Picture(popup, "Lock", kLobby, "lobby_icon_lock", 0.0f, -150.0f, 600.0f, 100.0f, 41).GetGameObject(), "Label", 0.0f,
       0.0f, 42);
  ButtonAt(popup, "ChallengeReadyBtn", kLobby, "lobby_btn_challenge_ready", 0.0f, -190.0f, 300.0f, 100.0f, 43,
           Call(panel, &P::ChallengeExploreBtn));
  Text(popup, "ConditionWarning", 0.0f, -100.0f, 41);
  Picture(popup, "BossImg", "thumbnail", "", 0.0f, 100.0f, 200.0f, 200.0f, 41);
  Picture(popup, "RandomBoxImg", kLobby, "lobby_icon_randombox", 250.0f, 100.0f, 100.0f, 100.0f, 41);
  Picture(popup, "IsClear", kLobby, "lobby_icon_clear", 0.0f, 100.0f, 200.0f, 80.0f, 42);
  ButtonAt(popup, "ExploreReadyBtn", kLobby, "lobby_btn_explore_ready", 0.0f, -315.0f, 300.0f, 100.0f, 43,
           Call(panel, &P::NormalExploreBtn));
  ButtonAt(popup, "CloseBtn", kLobby, "lobby_btn_close", 400.0f, 500.0f, 80.0f, 80.0f, 43, Call(panel, &P::CloseExploreTypeSelectPanel));

  GameObject& challenge = Hidden(Picture(root, "ChallengeRewardPanel", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 900.0f,
                                         1100.0f, 40)
                                     .GetGameObject());
  challenge.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 2);
  ButtonAt(challenge, "CloseBtn", kLobby, "lobby_btn_close", 400.0f, 500.0f, 80.0f, 80.0f, 43, Call(panel, &P::CloseChallengeRewardPanel));
  BuildChallengeRewardPopup(challenge, panel);
  panel.m_pChallengeRewardPanel = &challenge;
  root.SetActive(false);
  return panel;
}

// --- the reward result popup ----------------------------------------------------------------

namespace {

// The root stays active and only the card is switched off, so a fresh popup starts without a
// reward on show.
void BuildRewardResult(GameObject& root) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kRewardDepth);
  auto& panel = root.AddComponent<LobbyScene_RewardResultPanel>();
  // Covers the whole screen at depth 0, below the rest of the popup, and carries the only callback
  // wired here: a tap anywhere runs UpdateRewardResult.
  engine::ui::Widget& tap = Node(root, "TapArea").AddComponent<engine::ui::Widget>(engine::ui::kScreenWidth, engine::ui::kScreenHeight);
  tap.SetDepth(0);
  tap.GetGameObject().AddComponent<engine::ui::Button>().AddOnClick(Call(panel, &LobbyScene_RewardResultPanel::UpdateRewardResult));
  GameObject& box = Node(root, "Box", 0.0f, -300.0f);
  panel.m_pBoxAnim = &box.AddComponent<RewardFigure>();
  GameObject& remain = Picture(root, "RemainReward", kLobby, "lobby_icon_remain", 300.0f, -150.0f, 80.0f, 80.0f, 1).GetGameObject();
  Text(remain, "RemainCount", 0.0f, 0.0f, 2);
  panel.m_pRemainReward = &remain;
  panel.m_pMessageLabel = &Text(root, "MessageLabel", 0.0f, -700.0f, 1).GetGameObject();

  GameObject& card = Picture(root, "RewardContent", "shop", "shop_gacha_bg_nomal", 0.0f, 250.0f, 700.0f, 800.0f, 1).GetGameObject();
  panel.m_pRewardContent = &card;
  Picture(card, "RewardBack", "shop", "shop_gacha_bg_nomal", 0.0f, 0.0f, 700.0f, 800.0f, 1);
  Text(card, "RewardTypeName", 0.0f, 350.0f, 2);
  Text(card, "Name", 0.0f, 290.0f, 2);
  // Item and Character share the card's centre, as two faces of one card; with both active their
  // contents would overlap.
  GameObject& item = Node(card, "Item", 0.0f, 0.0f);
  Picture(item, "Img", "shop", "", 0.0f, 50.0f, 300.0f, 300.0f, 2);
  Text(item, "Count", 0.0f, -150.0f, 3);
  // Same spot as Count, so only one of the two can be read at a time.
  Text(item, "Message", 0.0f, -150.0f, 3);
  Text(item, "ItemAbilityName", -100.0f, -250.0f, 3);
  Text(item, "ItemAbilityValue", 100.0f, -250.0f, 3);
  GameObject& character = Node(card, "Character", 0.0f, 0.0f);
  Node(character, "MutationSpine", 0.0f, 80.0f).AddComponent<RewardFigure>();
  Node(character, "CitizenSpine", 0.0f, 80.0f).AddComponent<RewardFigure>();
  GameObject& grid = Node(character, "AbilityGrid", -100.0f, -150.0f);
  // The four rows go down in steps of 30, from 0 to -90. The grid is at -100 and each bar at 100
  // within its row, which centres the bar on the card.
  float y = 0.0f;
  for (const char* name : {"Con", "Dex", "Str", "Luck"}) {
    GameObject& row = Node(grid, name, 0.0f, y);
    Bar(row, "Slider", 100.0f, 0.0f, 200.0f, 3);
    Text(row, "Label", 100.0f, 0.0f, 4);
    y -= 30.0f;
  }
  Picture(character, "PollutionImg", kLobby, "lobby_icon_pollution", -60.0f, -150.0f, 50.0f, 50.0f, 3);
  Text(character, "PollutionLabel", 40.0f, -150.0f, 3);
  GameObject& skill = Node(character, "SkillBack", 0.0f, -300.0f);
  Text(skill, "Name", 0.0f, 30.0f, 3);
  Text(skill, "Explain", 0.0f, -10.0f, 3);
  Picture(Node(skill, "SkillImg", -250.0f, 0.0f), "Sprite", "ingame", "", 0.0f, 0.0f, 80.0f, 80.0f, 3);
  card.SetActive(false);
}

}  // namespace

std::shared_ptr<const engine::Prefab> RewardResultTemplate() {
  // Made on the first call and kept for the life of the program; later calls hand out the same
  // template.
  static const auto kTemplate = std::make_shared<const engine::Prefab>("RewardResultBack", &BuildRewardResult);
  return kTemplate;
}

// --- the inventory -----------------------------------------------------------------------------

LobbyScene_InventoryPanel& BuildInventoryPanel(GameObject& root) {
  using P = LobbyScene_InventoryPanel;
  using Show = LobbyScene_ItemListShow::ShowType;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_InventoryPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1600.0f, 0);
  Text(root, "Title", 0.0f, 730.0f, 2, "INVENTORY");
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 730.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  Text(root, "Count", -340.0f, 640.0f, 2);
  // The capacity and its upgrade.
  GameObject& upgrade = ButtonAt(root, "UpgradeBtn", kLobby, "lobby_btn_yellow", 250.0f, 640.0f, 380.0f, 80.0f, 3,
                                 Call(panel, &P::UpgradeInventory));
  // Groups the current size, the next size and the price, so they can be hidden as one while Max,
  // outside the group, stands alone on the button.
  GameObject& next = Node(upgrade, "Upgrade");
  Text(next, "NowCount", -140.0f, 0.0f, 4);
  Text(next, "NextCount", -40.0f, 0.0f, 4);
  Picture(next, "RubyIcon", kLobby, "lobby_icon_ruby", 60.0f, 0.0f, 40.0f, 40.0f, 4);
  Text(next, "Ruby", 120.0f, 0.0f, 4);
  Text(upgrade, "Max", 0.0f, 0.0f, 4, "MAX");
  // The tabs.
  GameObject& tabs = Node(root, "ShowGrid", 0.0f, 540.0f);
  const std::pair<const char*, Show> kTabs[] = {
      {"TotalBtn", Show::All}, {"MaterialBtn", Show::Material}, {"SuitBtn", Show::Suit},
      {"MaskBtn", Show::Mask}, {"BotBtn", Show::Bot}};
  // Five tabs, 180 apart, run from -360 to 360 and so are centred on the panel; at 170 wide they
  // leave gaps of 10. A sixth would be centred at 540, outside the background's edge at 500.
  float x = -360.0f;
  for (const auto& [name, show] : kTabs) {
    engine::ui::Toggle& toggle = TabToggle<LobbyScene_ItemListShow>(tabs, name, x, 170.0f, 7112, panel, show);
    if (show == Show::All) panel.m_pTotalToggle = &toggle;
    x += 180.0f;
  }
  // The rows, in a clipped list that scrolls.
  GameObject& list = Node(root, "List", 0.0f, -20.0f);
  // The item rows are 880 wide and fit in the 900 given here.
  ScrollList(list, 900.0f, 1000.0f);
  panel.m_pItemListTable = &list;
  // The wrapper supplies the depth of 3, because a template's function takes the row alone.
  panel.m_pItemListContent = std::make_shared<const engine::Prefab>(
      "ItemListContent", [](GameObject& row) { BuildItemListContent(row, 3); });
  // The bundle buttons and the bar of a bundle under way.
  BundleBars(root, panel, -640.0f);
  root.SetActive(false);
  return panel;
}
