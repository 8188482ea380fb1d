// The layout of the market popup (the UI resource "MarketListBack") and of its two cards.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "panels/PanelLayouts.h"
#include "panels/economy/LobbyScene_MarketPanel.h"

using namespace panellayout;

namespace {

// Every depth in this file is an offset from this base: the section list at +1, titles and buttons
// at +2, cards from +3 to +6, the confirmation from +20 to +22. A new card layer has to stay under
// +20 to keep below the confirmation.
constexpr int kDepth = 300;
constexpr const char* kShop = "shop";

/// "InAppPrice", "RubyPrice" and "GoldPrice" (each an icon with "Label") under `parent`.
void Prices(GameObject& parent, float x, float y, int depth) {
  // All three icons take the same position and depth, so they overlap unless just one of them is
  // left active on a card.
  const std::pair<const char*, const char*> kPrices[] = {
      {"InAppPrice", "shop_icon_inapp"}, {"RubyPrice", "lobby_icon_ruby"}, {"GoldPrice", "lobby_icon_gold"}};
  for (const auto& [name, icon] : kPrices) {
    GameObject& price = Picture(parent, name, kLobby, icon, x, y, 40.0f, 40.0f, depth).GetGameObject();
    // The label is a child of its icon, 70 to the right, so hiding the icon hides the amount with
    // it.
    Text(price, "Label", 70.0f, 0.0f, depth + 1);
  }
}

// Runs on each card made from the "MarketNormalContent" template. The content component is added
// first because the card's own button binds its click to it.
void BuildNormalCard(GameObject& card) {
  auto& content = card.AddComponent<LobbyScene_MarketNormalContent>();
  card.AddComponent<engine::ui::Sprite>(kShop, "shop_contents_bg_nomal").SetSize(220.0f, 240.0f);
  card.GetComponent<engine::ui::Sprite>()->SetDepth(kDepth + 3);
  card.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &LobbyScene_MarketNormalContent::SelectProduct));
  Text(card, "Name", 0.0f, 95.0f, kDepth + 4);
  Picture(card, "Img", kShop, "", 0.0f, 15.0f, 120.0f, 120.0f, kDepth + 4);
  Prices(card, -50.0f, -90.0f, kDepth + 4);
  // The "hot" mark sits on the card's corner, above the name.
  Picture(card, "Hot", kShop, "shop_icon_hot", -85.0f, 125.0f, 50.0f, 30.0f, kDepth + 5);
  // Picture and label carry the same name, so the text is reached as "Bonus/Bonus" from the card.
  GameObject& bonus = Picture(card, "Bonus", kShop, "shop_icon_bonus", 70.0f, 50.0f, 70.0f, 40.0f, kDepth + 5).GetGameObject();
  Text(bonus, "Bonus", 0.0f, 0.0f, kDepth + 6);
}

void BuildPackageCard(GameObject& card) {
  auto& content = card.AddComponent<LobbyScene_MarketPackageContent>();
  card.AddComponent<engine::ui::Sprite>(kShop, "shop_package_bg").SetSize(900.0f, 250.0f);
  card.GetComponent<engine::ui::Sprite>()->SetDepth(kDepth + 3);
  card.AddComponent<engine::ui::Button>().AddOnClick(Call(content, &LobbyScene_MarketPackageContent::SelectPackage));
  // The grade block hangs on a bare node, so its picture, name and prices are placed relative to x
  // -250 and move together.
  GameObject& grade = Node(card, "GradeBack", -250.0f, 0.0f);
  Picture(grade, "Img", kShop, "", 0.0f, 10.0f, 180.0f, 180.0f, kDepth + 4);
  Text(grade, "Name", 0.0f, 100.0f, kDepth + 4);
  Prices(grade, -40.0f, -95.0f, kDepth + 4);
  GameObject& lines = Node(card, "PackageInfoGrid", 100.0f, 80.0f);
  lines.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 400.0f, 34.0f);
  content.m_pPackageInfoGrid = &lines;
  // The text lines are not built here. The card keeps this one-label template next to the grid
  // that receives the lines, so their number can differ from package to package.
  content.m_pPackageInfoContent = std::make_shared<const engine::Prefab>(
      "PackageInfoContent", [](GameObject& line) { line.AddComponent<engine::ui::Label>("", 22).SetDepth(kDepth + 4); });
  Text(card, "RemainCnt", 250.0f, -70.0f, kDepth + 4);
  GameObject& time = Node(card, "RemainTime", 250.0f, -100.0f);
  Text(time, "Label", -80.0f, 0.0f, kDepth + 4);
  Text(time, "Time", 80.0f, 0.0f, kDepth + 4);
}

/// One section: a node at the table's top holding its "Title" and the "Grid" of its cards.
GameObject& Section(GameObject& table, const char* name, bool isPackage, engine::GameObject*& gridOut) {
  GameObject& back = Node(table, name);
  Text(back, "Title", -380.0f, -35.0f, kDepth + 2, name);
  // The first 70 units belong to the title. A grid's origin is the centre of its first card, so
  // half a card height is added: 125 for a 250 tall package, 120 for a 240 tall normal card. With
  // four columns 230 apart, a start at -345 gives centres -345, -115, 115 and 345, which is
  // symmetric about the middle.
  GameObject& grid = isPackage ? Node(back, "Grid", 0.0f, -70.0f - 125.0f) : Node(back, "Grid", -345.0f, -70.0f - 120.0f);
  if (isPackage) {
    grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 900.0f, 270.0f);
  } else {
    grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 230.0f, 250.0f, 4);
  }
  // The argument is a field of the panel, so the grid is stored there directly while the section
  // node goes back as the result.
  gridOut = &grid;
  return back;
}

void BuildMarket(GameObject& root) {
  using P = LobbyScene_MarketPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kDepth);
  auto& panel = root.AddComponent<LobbyScene_MarketPanel>();
  Picture(root, "BackGround", kShop, "shop_bg", 0.0f, 0.0f, 1000.0f, 1800.0f, kDepth);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 840.0f, 80.0f, 80.0f, kDepth + 2, Call(panel, &P::CloseBtn));
  ButtonAt(root, "LinkBtn", kShop, "shop_btn_special", -400.0f, 840.0f, 120.0f, 80.0f, kDepth + 2, Call(panel, &P::LinkBtn));
  // The section table in a clipped view that scrolls, its top under the buttons.
  GameObject& list = Node(root, "MarketList", 0.0f, 0.0f);
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(kDepth + 1);
  // The window is 1640 tall around the node's centre, so its upper edge is at y 820. The table
  // below starts at 800, 20 units inside it.
  view.SetClipping({0.0f, 0.0f}, {980.0f, 1640.0f});
  list.AddComponent<engine::ui::ScrollView>();
  GameObject& table = Node(list, "Table", 0.0f, 800.0f);
  // This field holds the clipped scrolling node, not the "Table" node under it that carries the
  // sections.
  panel.m_pMarketTable = &list;
  // No section gets an offset here, so all six start at the same place and have to be stacked
  // after the build.
  panel.m_pPackageBack = &Section(table, "PackageBack", true, panel.m_pPackageGrid);
  panel.m_pGachaBack = &Section(table, "GachaBack", false, panel.m_pGachaGrid);
  panel.m_pRubyBack = &Section(table, "RubyBack", false, panel.m_pRubyGrid);
  panel.m_pGoldBack = &Section(table, "GoldBack", false, panel.m_pGoldGrid);
  panel.m_pFuelBack = &Section(table, "FuelBack", false, panel.m_pFuelGrid);
  panel.m_pETCBack = &Section(table, "ETCBack", false, panel.m_pETCGrid);
  panel.m_pNormalContent = std::make_shared<const engine::Prefab>("MarketNormalContent", &BuildNormalCard);
  panel.m_pPackageContent = std::make_shared<const engine::Prefab>("MarketPackageContent", &BuildPackageCard);
  // The confirmation of a gacha or package purchase, over the sections.
  GameObject& confirm = Hidden(Node(root, "BuyFeedBackPanel"));
  // The confirmation has its own panel and hangs on the root rather than on the list, so the
  // list's clipping and scrolling do not touch it.
  confirm.AddComponent<engine::ui::Panel>().SetDepth(kDepth + 20);
  GameObject& box = Picture(confirm, "OkCancelBack", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 800.0f, 500.0f, kDepth + 20)
                        .GetGameObject();
  Text(box, "Label", 0.0f, 80.0f, kDepth + 21);
  Text(ButtonAt(box, "OkBtn", kLobby, "lobby_btn_green", 180.0f, -160.0f, 240.0f, 90.0f, kDepth + 21, Call(panel, &P::BuyFeedBackOkBtn)),
       "Label", 0.0f, 0.0f, kDepth + 22, "OK");
  Text(ButtonAt(box, "CancelBtn", kLobby, "lobby_btn_red", -180.0f, -160.0f, 240.0f, 90.0f, kDepth + 21,
                Call(panel, &P::BuyFeedBackCancelBtn)),
       "Label", 0.0f, 0.0f, kDepth + 22, "CANCEL");
  // Unlike OK and CANCEL, this label is given no text here.
  Text(ButtonAt(box, "ProductsInfoBtn", kLobby, "lobby_btn_yellow", 0.0f, -40.0f, 300.0f, 70.0f, kDepth + 21,
                Call(panel, &P::ProductsInfoBtn)),
       "Label", 0.0f, 0.0f, kDepth + 22);
  panel.m_pBuyFeedBackPanel = &confirm;
}

}  // namespace

// The template is made on the first call and every later call returns the same pointer.
// BuildMarket is only handed over as a function here.
std::shared_ptr<const engine::Prefab> MarketPanelTemplate() {
  static const auto kTemplate = std::make_shared<const engine::Prefab>("MarketListBack", &BuildMarket);
  return kTemplate;
}
