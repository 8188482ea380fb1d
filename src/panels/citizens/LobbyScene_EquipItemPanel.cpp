// The equipment slot panel: opening (the worn item and the items that fit), closing, and
// taking the worn item off. Equipping is the item row's tap (LobbyScene_ItemListContent).

#include "panels/citizens/LobbyScene_EquipItemPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/PanelUi_Bind.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/InventoryManager.h"
#include "model/ItemTexts.h"
#include "net/PlayerManager.h"
#include "panels/economy/EconomyPanelBuilders.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace {

// Rows are laid out downwards from the first: row 0 sits at y 120, row 1 at -65 and row 2 at -250.
constexpr float kFirstRowY = 120.0f;
constexpr float kRowStep = 185.0f;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
// Item names are looked up by id, so item 12 uses the text key "ITEM_12".
std::string ItemName(int id) { return Text("ITEM_" + std::to_string(id)); }

/// The unequip price of an item: its grade row's clear rubies (0 without a row).
int ClearRubyOf(const ItemManager::ItemData& item) {
  // The price depends on type, grade and grade level together, so two items of the same grade can
  // differ in price.
  const ItemManager::ItemGradePtr grade = ItemManager::GetInst().GetItemGrade(item.m_iType, item.m_iGrade, item.m_iGradeLevel);
  return grade ? grade->m_iClearRuby : 0;
}

}  // namespace

void LobbyScene_EquipItemPanel::OpenPanel(const LobbyPanelArgs& args) { OpenPanel(static_cast<PanelState>(args.state)); }

// Sets the item type first, then draws the worn item, then adds a row for each inventory entry
// that fits the selected citizen. Without a lobby or a selected citizen there are no rows and the
// "Empty" label shows.
void LobbyScene_EquipItemPanel::OpenPanel(PanelState panelState) {
  m_kArgs.state = static_cast<int>(panelState);
  GetGameObject().SetActive(true);
  m_ePanelState = panelState;
  const int state = static_cast<int>(panelState);
  // States 0, 1 and 2 select item types 2, 3 and 4. Any other state keeps the type from before.
  if (state >= 0 && state <= 2) m_iItemType = state + 2;
  // Rows from the last opening are cleared first, since the new ones start again at "Item0" and at
  // the top position.
  if (m_pEquipItemListTable != nullptr) panelui::ClearChildren(*m_pEquipItemListTable);
  // Has to follow the item type assignment, because ShowWorn looks up the worn item by
  // m_iItemType.
  ShowWorn();

  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  int rows = 0;
  if (citizen && m_pEquipItemListTable != nullptr && m_pItemListContent) {
    const ItemManager& items = ItemManager::GetInst();
    for (const ItemManager::Item& entry : InventoryManager::GetInst().m_lItemInventory) {
      const ItemManager::ItemDataPtr item = items.GetItemData(entry.m_iId);
      // The use grade must equal the citizen's grade exactly; a higher citizen grade doesn't
      // qualify. The null test comes first so that the later tests can read the item.
      if (!item || item->m_iType != m_iItemType || item->m_iUseGrade != citizen->m_pData->m_iGrade || entry.m_iCount <= 0) {
        continue;
      }
      engine::GameObject& row = m_pItemListContent->Instantiate(m_pEquipItemListTable);
      row.SetName("Item" + std::to_string(rows));
      row.GetTransform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(rows), 0.0f});
      // Counts only the entries that passed the filter, so skipped ones leave no gaps in names or
      // positions.
      ++rows;
      if (auto* content = row.GetComponent<LobbyScene_ItemListContent>()) {
        content->Init(entry, LobbyScene_ItemListContent::State::Equip, m_iItemType);
      }
    }
  }
  engine::GameObject& root = GetGameObject();
  panelui::SetShown(root, "Empty", rows == 0);
  if (rows == 0) panelui::SetText(root, "Empty", Text("EQUIP_ITEM_EMPTY"));
  if (m_pEquipItemListTable != nullptr) {
    // Done after the rows are in place, so that the reset applies to the new contents.
    if (auto* view = m_pEquipItemListTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
  }
}

void LobbyScene_EquipItemPanel::ShowWorn() {
  engine::GameObject& block = panelui::Child(GetGameObject(), "EquipItem");
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  // The item data is asked for only when the citizen exists and has something in this slot. In all
  // other cases worn is null and the block shows its own "Empty" label.
  const ItemManager::ItemDataPtr worn =
      citizen && citizen->isEquipItem(m_iItemType) ? citizen->GetEquipItemData(m_iItemType) : nullptr;
  const char* const kParts[] = {"ItemImg", "Name", "AbilityName1", "AbilityValue1", "AbilityName2", "AbilityValue2", "Ruby"};
  for (const char* part : kParts) panelui::SetShown(block, part, worn != nullptr);
  panelui::SetShown(block, "Empty", worn == nullptr);
  if (!worn) return;
  const int grade = worn->m_iGrade;
  // Grade 3 takes the "uniq" art and grade 2 the "rare" art; every other grade falls back to the
  // plain box. The item frame below follows the same rule, so change both together.
  panelui::SetSprite(block, "", grade == 3 ? "lobby_content_box_small_uniq"
                                : grade == 2 ? "lobby_content_box_small_rare" : "lobby_content_box_small");
  panelui::SetSprite(block, "ItemImg", grade == 3 ? "lobby_content_profilebox_uniq"
                                       : grade == 2 ? "lobby_content_profilebox_rare" : "lobby_content_profilebox");
  panelui::SetText(block, "Name", "[ " + ItemName(worn->m_iId) + " ]");
  const auto [sprite, atlas] = itemtexts::RowIcon(*worn);
  if (!sprite.empty()) panelui::SetSprite(block, "ItemImg/Img", sprite, atlas);
  // The ability lines are split into two columns of names and values, each shown by its own pair
  // of labels.
  const itemtexts::AbilityColumns columns = itemtexts::Columns(itemtexts::AbilityLines(*worn));
  panelui::SetText(block, "AbilityName1", columns.names[0]);
  panelui::SetText(block, "AbilityValue1", columns.values[0]);
  panelui::SetText(block, "AbilityName2", columns.names[1]);
  panelui::SetText(block, "AbilityValue2", columns.values[1]);
  // Uses the same function as ClearItem, so the price shown here agrees with the one in the
  // confirmation.
  panelui::SetText(block, "Ruby", std::to_string(ClearRubyOf(*worn)));
}

// Returns to the citizen info panel in the state it reports, so the player comes back to the same
// view. If that panel can't be found, state 0 is used.
void LobbyScene_EquipItemPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) {
    const LobbyPanel* info = LobbyScene_Controller::PanelOf(lobby->m_pCitizenInfoPanel);
    lobby->OpenCitizenInfoPanel(info != nullptr ? info->GetPanelState() : 0);
  }
}

// Checks in turn for a worn item, inventory room and enough rubies, then asks for confirmation.
// The item isn't taken off and no rubies are spent in this method.
void LobbyScene_EquipItemPanel::ClearItem() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  if (!citizen || !citizen->isEquipItem(m_iItemType)) return;
  const ItemManager::ItemDataPtr worn = citizen->GetEquipItemData(m_iItemType);
  if (!worn) return;
  const InventoryManager& inventory = InventoryManager::GetInst();
  const InventoryManager::InventoryDataPtr level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
  // The item taken off needs a free place, hence ">=": with room for 50, a count of 49 goes on and
  // 50 is refused. A missing level row counts as no room at all.
  if (inventory.GetNowItemCount() >= (level ? level->m_iCount : 0)) {
    if (UI_FeedbackPanel* popup = lobby->GetFeedbackPanel()) {
      popup->GetGameObject().SetActive(true);
      popup->OpenImgOkCancelPanel(Text("LACK_INVENTORY"), Text("WARNING_OK_1_WARNING"), "lobby_1_caution_3",
                                  UI_ImgOkCanel::State::LackInventory);
    }
    return;
  }
  const int price = ClearRubyOf(*worn);
  const PlayerManager& player = PlayerManager::GetInst();
  // Free and paid rubies count together: 30 free and 20 paid cover a price of 50 but not 51.
  // Widening the first operand makes the whole sum 64-bit, so two large balances can't overflow an
  // int.
  if (static_cast<long long>(player.GetFreeRuby()) + player.GetPayRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  // The text arguments are positional: citizen name, price, item name. The ClearItem state marks
  // which action the dialog confirms.
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("CLEAR_ITEM", citizen->m_pData->m_strName,
                                                              std::to_string(price), ItemName(worn->m_iId)),
                           UI_OkCancel::State::ClearItem, true, nullptr);
}

// --- layout -------------------------------------------------------------------------------------

LobbyScene_EquipItemPanel& BuildEquipItemPanel(engine::GameObject& root) {
  using namespace panelui;
  using P = LobbyScene_EquipItemPanel;
  constexpr const char* kLobby = "lobby";
  constexpr int kDepth = 100;
  root.AddComponent<engine::ui::Panel>().SetDepth(kDepth);
  auto& panel = root.AddComponent<LobbyScene_EquipItemPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  // The cast picks the ClosePanel overload that takes no arguments.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&P::ClosePanel)));
  // The whole block is the button for taking the item off. Tapping it with nothing worn is
  // harmless, as ClearItem returns early. ShowWorn finds the children by the names given here, so
  // rename them in both places.
  engine::GameObject& block = ButtonAt(root, "EquipItem", kLobby, "lobby_content_box_small", 0.0f, 480.0f, 880.0f, 220.0f, 2,
                                       Call(panel, &P::ClearItem));
  Text(block, "Empty", 0.0f, 0.0f, 3, LanguageManager::GetInst().GetText("EQUIP_ITEM_EMPTY"));
  engine::GameObject& frame =
      Picture(block, "ItemImg", kLobby, "lobby_content_profilebox", -360.0f, 0.0f, 140.0f, 140.0f, 3).GetGameObject();
  // Nested under "ItemImg", so it is reached by the path "ItemImg/Img". Its sprite is filled in
  // when a worn item is shown.
  Picture(frame, "Img", "inven", "", 0.0f, 0.0f, 120.0f, 120.0f, 4);
  Text(block, "Name", -120.0f, 70.0f, 3);
  Text(block, "AbilityName1", -150.0f, -10.0f, 3);
  Text(block, "AbilityValue1", -50.0f, -10.0f, 3);
  Text(block, "AbilityName2", 60.0f, -10.0f, 3);
  Text(block, "AbilityValue2", 160.0f, -10.0f, 3);
  Picture(block, "RubyIcon", kLobby, "lobby_icon_ruby", 300.0f, -60.0f, 40.0f, 40.0f, 3);
  Text(block, "Ruby", 360.0f, -60.0f, 3);
  // Separate from the "Empty" label inside the block: this one speaks for the list of fitting
  // items, that one for the slot.
  Text(root, "Empty", 0.0f, 0.0f, 2);
  engine::GameObject& list = Node(root, "List", 0.0f, -150.0f);
  auto& view = list.AddComponent<engine::ui::Panel>();
  // The list gets its own panel one depth above the root's, 101 against 100, with clipping so that
  // scrolled rows don't show outside the area.
  view.SetDepth(kDepth + 1);
  view.SetClipping({0.0f, 0.0f}, {900.0f, 900.0f});
  list.AddComponent<engine::ui::ScrollView>();
  // OpenPanel tests both this pointer and the row prefab and adds no rows unless both are set.
  panel.m_pEquipItemListTable = &list;
  panel.m_pItemListContent = std::make_shared<const engine::Prefab>(
      "ItemListContent", [](engine::GameObject& row) { BuildItemListContent(row, 3); });
  // Built hidden; OpenPanel activates it.
  root.SetActive(false);
  return panel;
}
