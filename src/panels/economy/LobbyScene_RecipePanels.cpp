// The workshop's views: the item card they share, the recipe rows and list, the new-recipe
// popup and the production result popup, and their layouts.

#include "panels/economy/LobbyScene_RecipePanels.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/InventoryManager.h"
#include "model/ItemTexts.h"
#include "net/PlayerManager.h"
#include "panels/PanelLayouts.h"

using namespace panellayout;

namespace {

// Fills and lays out three views that share one item card. Init writes a recipe row and counts the
// materials that are covered, and SelectRecipe relies on that count before it asks the server to
// start production. The found-recipe popup works off a queue in ItemManager: opening takes one
// entry, closing opens again until the queue is empty. The build functions at the end create the
// child objects, and the filling code finds them by name, so a renamed child has to be changed in
// both places.
constexpr engine::ui::Color kEnough{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::ui::Color kShort{1.0f, 0.0f, 0.0f, 1.0f};
// Init shows no more materials than a row has cells, so a recipe with a fourth material needs this
// raised and the row layout widened.
constexpr int kMaterialCells = 3;

std::string TextOf(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string ItemName(int id) { return TextOf("ITEM_" + std::to_string(id)); }

// Grade 3 gives the uniq frame and grade 2 the rare one. Any other value falls back to the plain
// frame, so an unexpected grade still draws.
const char* FrameOf(int grade) {
  return grade == 3 ? "lobby_content_profilebox_uniq" : grade == 2 ? "lobby_content_profilebox_rare" : "lobby_content_profilebox";
}

/// The icon of the card: (sprite, atlas), empty for a type that keeps the template's sprite.
std::pair<std::string, std::string> CardIcon(const ItemManager::ItemData& item, bool isRecipeRow) {
  // The type picks both the name prefix and the atlas, and the two must change together: a type 3
  // item with resource "a" becomes "inven_mask_a" in "inven". Type 5 has a picture only in a
  // recipe row; elsewhere it returns the empty pair.
  switch (item.m_iType) {
    case 1: return {"item_" + item.m_strResName, "item"};
    case 2: return {"inven_" + item.m_strResName, "inven"};
    case 3: return {"inven_mask_" + item.m_strResName, "inven"};
    case 4: return {"inven_pet_" + item.m_strResName, "inven"};
    case 5:
      if (isRecipeRow) return {"inven_product_print_" + item.m_strResName, "inven"};
      return {};
    default: return {};
  }
}

/// The card's stats, one line each with a line break after every line.
void CardStats(engine::GameObject& root, const ItemManager::ItemData& item) {
  const ItemManager& items = ItemManager::GetInst();
  std::vector<std::pair<std::string, std::string>> lines;
  // Drops a stat whose value is zero, so the card lists just what the item really changes.
  auto add = [&](std::string name, std::string value, bool isShown) {
    if (isShown) lines.emplace_back(std::move(name), std::move(value));
  };
  if (item.m_iType == 4) {
    if (const auto bot = items.GetBotItemDataByItemId(item.m_iId)) {
      add(TextOf("ATTACK_DAMAGE"), std::to_string(bot->m_iAttackDamage), bot->m_iAttackDamage != 0);
      add(TextOf("ATTACK_DELAY"), itemtexts::FloatText(bot->m_fAttackDelay), bot->m_fAttackDelay != 0.0f);
      add(TextOf("DETECT_RANGE"), itemtexts::FloatText(bot->m_fDetectRagne), bot->m_fDetectRagne != 0.0f);
    }
  } else if (item.m_iType == 2 || item.m_iType == 3) {
    // Suits and masks come from different tables but show the same six stats, so both are copied
    // into these locals. If the table has no row they stay 0 and the card gets no lines.
    int con = 0, dex = 0, str = 0, luck = 0, speed = 0, rp = 0;
    if (item.m_iType == 2) {
      if (const auto suit = items.GetSuitItemDataByItemId(item.m_iId)) {
        con = suit->m_iCon, dex = suit->m_iDex, str = suit->m_iStr, luck = suit->m_iLuck, speed = suit->m_iPlusSpeed,
        rp = suit->m_iPlusRp;
      }
    } else if (const auto mask = items.GetMaskItemDataByItemId(item.m_iId)) {
      con = mask->m_iCon, dex = mask->m_iDex, str = mask->m_iStr, luck = mask->m_iLuck, speed = mask->m_iPlusSpeed,
      rp = mask->m_iPlusRp;
    }
    // The array order is the order on the card.
    const std::pair<const char*, int> stats[] = {{"Con", con}, {"Dex", dex}, {"Str", str}, {"Luck", luck}, {"Speed", speed}, {"Rp", rp}};
    for (const auto& [name, value] : stats) add(name, std::to_string(value), value != 0);
  }
  // Names and values go to two separate labels, so both strings must get a line break for the same
  // entries or the columns drift apart. Con 3 and Speed 2 give "Con", "Speed" on the left and ":
  // 3", ": 2" on the right.
  std::string names;
  std::string values;
  for (const auto& [name, value] : lines) {
    names += name + "\n";
    values += ": " + value + "\n";
  }
  // Written even when both strings are empty, which clears the stats of an item shown earlier on
  // the same popup.
  panelui::SetText(root, "AbilityName", names);
  panelui::SetText(root, "AbilityValue", values);
}

/// Frame, icon and stats of `itemId` on "ItemImg", "ItemImg/Img", "AbilityName", "AbilityValue".
void ItemCard(engine::GameObject& root, int itemId, bool isRecipeRow) {
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(itemId);
  panelui::SetSprite(root, "ItemImg", FrameOf(item ? item->m_iGrade : 1));
  // An unknown id still passes through CardStats with a default item, so the two stat labels are
  // rewritten instead of keeping older text. The frame has already been set as for grade 1.
  if (!item) {
    CardStats(root, ItemManager::ItemData{});
    return;
  }
  const auto [sprite, atlas] = CardIcon(*item, isRecipeRow);
  if (!sprite.empty()) panelui::SetSprite(root, "ItemImg/Img", sprite, atlas);
  CardStats(root, *item);
}

// Returns the count of the first inventory entry with this id, without adding up further entries,
// and 0 when the item is not owned.
int OwnedCount(int itemId) {
  for (const ItemManager::Item& entry : InventoryManager::GetInst().m_lItemInventory) {
    if (entry.m_iId == itemId) return entry.m_iCount;
  }
  return 0;
}

}  // namespace

// --- the recipe row -----------------------------------------------------------------------------

void LobbyScene_ItemRecipeListContent::Init(const ItemManager::ItemRecipeDataPtr& recipe, bool isProduct) {
  // The recipe is read without a null check, so the caller must pass a real one; the list's
  // OpenPanel skips null entries before it gets here.
  m_pItemRecipeData = recipe;
  engine::GameObject& row = GetGameObject();
  panelui::SetShown(row, "ProductBtn", isProduct);
  panelui::SetText(row, "Name", "[" + ItemName(recipe->m_iProductItemId) + "]");
  ItemCard(row, recipe->m_iProductItemId, true);
  panelui::SetText(row, "Gold", std::to_string(recipe->m_iNeedGold));
  panelui::SetText(row, "RemainTime", SubUtill::GetStringTimeBySecond(static_cast<float>(recipe->m_iNeedTime)));
  engine::GameObject& cells = panelui::Child(row, "MaterialItems");
  // Cells start hidden and the loop below turns on those in use, so a recipe with two materials
  // leaves the third cell hidden.
  for (std::size_t i = 0; i < cells.GetChildCount(); ++i) cells.GetChild(i).SetActive(false);
  // Reset here because the loop only adds to it; a second Init on the same row would otherwise
  // count materials twice.
  m_iCompleteConditionCnt = 0;
  const ItemManager& items = ItemManager::GetInst();
  const IntGrid& needs = recipe->m_aNeedItems;
  // Each row of the grid is a pair of item id and needed count. The loop stops at whichever ends
  // first, the materials or the cells, and a grid with fewer than two columns is not read at all.
  for (int i = 0; i < needs.Rows() && static_cast<std::size_t>(i) < cells.GetChildCount(); ++i) {
    if (needs.Columns() < 2) break;
    const int needId = needs.At(i, 0);
    const int needCount = needs.At(i, 1);
    engine::GameObject& cell = cells.GetChild(static_cast<std::size_t>(i));
    cell.SetActive(true);
    const ItemManager::ItemDataPtr material = items.GetItemData(needId);
    // The empty path addresses the cell itself, whose own sprite is the frame; the icon is its
    // child "Img".
    panelui::SetSprite(cell, "", FrameOf(material ? material->m_iGrade : 1));
    // These are the types for which CardIcon returns a sprite without the recipe-row flag, so the
    // pair below is never empty.
    if (material && material->m_iType >= 1 && material->m_iType <= 4) {
      const auto [sprite, atlas] = CardIcon(*material, false);
      panelui::SetSprite(cell, "Img", sprite, atlas);
    }
    const int owned = OwnedCount(needId);
    // Owning 5 of 2 needed shows "5/2" in green and counts as covered; owning 1 shows "1/2" in red
    // and does not.
    const bool isEnough = owned >= needCount;
    if (isEnough) ++m_iCompleteConditionCnt;
    panelui::SetText(cell, "Count", std::to_string(owned) + "/" + std::to_string(needCount));
    panelui::SetColor(cell, "Count", isEnough ? kEnough : kShort);
  }
}

void LobbyScene_ItemRecipeListContent::SelectRecipe() {
  // The count dates from the last Init, not from the moment of the tap. A recipe with three
  // materials needs a count of 3, and one without materials passes at once, since 0 is not less
  // than 0.
  if (!m_pItemRecipeData || m_iCompleteConditionCnt < m_pItemRecipeData->m_aNeedItems.Rows()) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  // Having exactly the price is enough. No gold or material is taken here; the request carries
  // just the recipe id.
  if (PlayerManager::GetInst().GetGold() >= m_pItemRecipeData->m_iNeedGold) {
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->ProductItemStart(m_pItemRecipeData->m_iId);
    return;
  }
  // Short of gold, the market offer carries this side data, with "State" set to "ProductItem",
  // along to the confirmation panel.
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "ProductItem"));
  lobby->OpenOkCancelPanel(TextOf("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
}

// --- the recipe list -------------------------------------------------------------------------------

void LobbyScene_ItemRecipeListPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  if (m_pItemRecipeListTable == nullptr || !m_pItemRecipeListContent) return;
  // Rows of an earlier opening are removed first, otherwise the new ones would be placed on top of
  // them.
  panelui::ClearChildren(*m_pItemRecipeListTable);
  int n = 0;
  for (const ItemManager::ItemRecipeDataPtr& recipe : ItemManager::GetInst().m_lItemRecipeDataList) {
    // Skipped recipes do not advance n, so locked entries leave no gap in the list.
    if (!recipe || recipe->m_isLock) continue;
    engine::GameObject& row = m_pItemRecipeListContent->Instantiate(m_pItemRecipeListTable);
    row.SetName("Recipe" + std::to_string(recipe->m_iId));
    // Rows are 260 apart and 240 high, which leaves a gap of 20: the first sits at y 400, the
    // second at 140, the third at -120.
    row.GetTransform().SetLocalPosition({0.0f, 400.0f - 260.0f * static_cast<float>(n++), 0.0f});
    if (auto* content = row.GetComponent<LobbyScene_ItemRecipeListContent>()) content->Init(recipe, args.flag);
  }
  panelui::SetShown(GetGameObject(), "Empty", n == 0);
  if (n == 0) panelui::SetText(GetGameObject(), "Empty", TextOf("RECIPE_EMPTY"));
  // Done after the rows exist, so the scroll position is reset against the new content and not the
  // old.
  if (auto* view = m_pItemRecipeListTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
}

void LobbyScene_ItemRecipeListPanel::ClosePanel() {
  // With a lobby the controller does the closing; the base class is used just when there is none.
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->CloseItemRecipeListPanel();
  } else {
    LobbyPanel::ClosePanel();
  }
}

// --- the two popups ------------------------------------------------------------------------------

void LobbyScene_ItemRecipeGetPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  auto& queue = ItemManager::GetInst().m_lNewItemRecipeDataList;
  // The base class has already opened the panel at this point, so an empty queue leaves the card
  // as it was.
  if (queue.empty()) return;
  const ItemManager::ItemRecipeDataPtr recipe = queue.front();
  // Taken off on showing, so the closing button finds either the next recipe or an empty queue.
  // The local pointer keeps the recipe alive after the erase.
  queue.erase(queue.begin());
  const int itemId = recipe ? recipe->m_iProductItemId : 0;
  panelui::SetText(GetGameObject(), "Label", LanguageManager::GetInst().GetText("ITEM_RECIPE_GET", ItemName(itemId)));
  ItemCard(GetGameObject(), itemId, false);
}

void LobbyScene_ItemRecipeGetPanel::ClosePanel() {
  // With two recipes queued, the first close shows the second one and the second close really
  // closes. OpenPanel must therefore remove an entry each time, or the popup could never be
  // closed.
  if (!ItemManager::GetInst().m_lNewItemRecipeDataList.empty()) {
    OpenPanel(m_kArgs);
    return;
  }
  LobbyPanel::ClosePanel();
}

void LobbyScene_ProductItemResultPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  panelui::SetText(GetGameObject(), "Label", LanguageManager::GetInst().GetText("ITEM_PRODUCT_SUCCESS", ItemName(args.id)));
  ItemCard(GetGameObject(), args.id, false);
}

// --- layouts ---------------------------------------------------------------------------------------------

namespace {

// Creates the names that ItemCard writes to. "Img" is a child of the frame, hence the path
// "ItemImg/Img", and lies one depth above it so the frame does not cover the icon.
void Card(GameObject& root, int depth) {
  GameObject& frame = Picture(root, "ItemImg", kLobby, "lobby_content_profilebox", -330.0f, 0.0f, 140.0f, 140.0f, depth)
                          .GetGameObject();
  Picture(frame, "Img", "item", "", 0.0f, 0.0f, 120.0f, 120.0f, depth + 1);
  Text(root, "AbilityName", -150.0f, 0.0f, depth);
  Text(root, "AbilityValue", -50.0f, 0.0f, depth);
}

// Shared by both popups, which differ in their component and in the method behind the close
// button. The depth of 50 above kPanelDepth puts them over the recipe list.
template <class P>
P& Popup(GameObject& root, void (P::*close)()) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth + 50);
  auto& panel = root.AddComponent<P>();
  GameObject& back = Picture(root, "BackGround", kLobby, "lobby_popup_bg_small", 0.0f, 0.0f, 900.0f, 700.0f, 0).GetGameObject();
  (void)back;
  Text(root, "Label", 0.0f, 250.0f, 2);
  Card(root, 2);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_green", 0.0f, -270.0f, 260.0f, 90.0f, 3, Call(panel, close));
  root.SetActive(false);
  return panel;
}

}  // namespace

void BuildItemRecipeGetPanel(GameObject& root) {
  Popup<LobbyScene_ItemRecipeGetPanel>(root, static_cast<void (LobbyScene_ItemRecipeGetPanel::*)()>(&LobbyScene_ItemRecipeGetPanel::ClosePanel));
}

void BuildProductItemResultPanel(GameObject& root) {
  // This popup declares no ClosePanel of its own, so the inherited member pointer is cast to the
  // popup's type to match the parameter. The call is still virtual.
  Popup<LobbyScene_ProductItemResultPanel>(root, static_cast<void (LobbyScene_ProductItemResultPanel::*)()>(&LobbyPanel::ClosePanel));
}

void BuildItemRecipeListPanel(GameObject& root) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_ItemRecipeListPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (LobbyScene_ItemRecipeListPanel::*)()>(&LobbyScene_ItemRecipeListPanel::ClosePanel)));
  Text(root, "Empty", 0.0f, 0.0f, 2);
  GameObject& list = Node(root, "List", 0.0f, 0.0f);
  // The list gets a panel of its own so that clipping applies to the rows alone: what scrolls
  // outside the 900 by 1200 area is cut, while the background and the close button stay whole.
  auto& view = list.AddComponent<engine::ui::Panel>();
  view.SetDepth(kPanelDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {900.0f, 1200.0f});
  list.AddComponent<engine::ui::ScrollView>();
  panel.m_pItemRecipeListTable = &list;
  // Builds one row. The child names are those that Init fills, and the component is added first
  // because the button at the end is bound to it.
  panel.m_pItemRecipeListContent = std::make_shared<const engine::Prefab>("ItemRecipeListContent", [](GameObject& row) {
    auto& content = row.AddComponent<LobbyScene_ItemRecipeListContent>();
    row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_small").SetSize(880.0f, 240.0f);
    row.GetComponent<engine::ui::Sprite>()->SetDepth(3);
    Text(row, "Name", -150.0f, 90.0f, 4);
    Card(row, 4);
    Text(row, "Gold", 150.0f, 90.0f, 4);
    Text(row, "RemainTime", 300.0f, 90.0f, 4);
    GameObject& cells = Node(row, "MaterialItems", 100.0f, -40.0f);
    for (int i = 0; i < kMaterialCells; ++i) {
      GameObject& cell =
          Picture(cells, "Item" + std::to_string(i), kLobby, "lobby_content_profilebox", 110.0f * static_cast<float>(i), 0.0f,
                  90.0f, 90.0f, 4)
              .GetGameObject();
      Picture(cell, "Img", "item", "", 0.0f, 0.0f, 80.0f, 80.0f, 5);
      Text(cell, "Count", 0.0f, -55.0f, 6);
    }
    // Bound to this row's own component, so a tap starts the recipe of that row. Init hides the
    // button when the list is opened for browsing.
    ButtonAt(row, "ProductBtn", kLobby, "lobby_btn_green", 360.0f, -40.0f, 140.0f, 80.0f, 6,
             Call(content, &LobbyScene_ItemRecipeListContent::SelectRecipe));
  });
  root.SetActive(false);
}
