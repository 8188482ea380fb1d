// The inventory panel: opening and the tabs, the redraw, the bundle modes and their total,
// the bundle's confirmation and request, the upgrade, closing.

#include "panels/economy/LobbyScene_InventoryPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"
#include "panels/economy/ItemBundle.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace {

// Draws the held items as a tabbed list and runs the modes in which picked counts are sold or
// turned into fuel. Opening and tab changes lead to UpdatePanel, which rebuilds the rows from the
// inventory and ends in PanelStateUpdate, so that fresh rows take on the current mode. The picked
// counts live in the rows themselves, so a rebuild starts them again at zero. m_eType steers both
// the look of the rows and the request that is sent, while m_ePanelState is used on closing to
// choose the panel to reopen.
constexpr float kFirstRowY = 330.0f;
constexpr float kRowStep = 185.0f;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// The tab of a toggle (All when it has none).
LobbyScene_ItemListShow::ShowType ShowTypeOf(const engine::ui::Toggle* toggle) {
  const auto* show = toggle != nullptr ? toggle->GetGameObject().GetComponent<LobbyScene_ItemListShow>() : nullptr;
  return show != nullptr ? show->m_eShowType : LobbyScene_ItemListShow::ShowType::All;
}

/// The entry belongs to the tab.
bool IsShownOn(LobbyScene_ItemListShow::ShowType tab, const ItemManager::Item& entry) {
  using Show = LobbyScene_ItemListShow::ShowType;
  // Accepted before the lookup, so an entry whose item data is missing still appears on the All
  // tab and on no other.
  if (tab == Show::All) return true;
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(entry.m_iId);
  if (!item) return false;
  switch (tab) {
    // The item type numbers differ from the ShowType values (Mask is 1 as a tab but 3 as an item
    // type), so a cast cannot replace this switch.
    case Show::Material: return item->m_iType == 1;
    case Show::Mask: return item->m_iType == 3;
    case Show::Suit: return item->m_iType == 2;
    case Show::Bot: return item->m_iType == 4;
    case Show::All: break;
  }
  return true;
}

}  // namespace

LobbyScene_InventoryPanel::~LobbyScene_InventoryPanel() = default;

// --- opening and the tabs ---------------------------------------------------------------------

void LobbyScene_InventoryPanel::OpenPanel(const LobbyPanelArgs& args) {
  // The casts check no range: args.type and args.state must hold values of Type and PanelState.
  OpenPanel(args.flag, static_cast<Type>(args.type), static_cast<PanelState>(args.state));
}

void LobbyScene_InventoryPanel::OpenPanel(bool isFirst, Type type, PanelState state) {
  // Both overloads pass through here, so m_kArgs holds the arguments of the latest opening
  // whichever one was called.
  m_kArgs.flag = isFirst;
  m_kArgs.type = static_cast<int>(type);
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  m_eType = type;
  m_ePanelState = state;
  // A later opening keeps the chosen tab and the scroll position; only a first one goes back to
  // All and to the top.
  if (!isFirst || m_pTotalToggle == nullptr) {
    UpdatePanel(false);
    return;
  }
  if (!m_pTotalToggle->GetValue()) {
    // Its change event makes it the current tab and redraws from the top.
    m_pTotalToggle->SetValue(true);
    return;
  }
  // The toggle is already on, so no change event is counted on; the tab is set and drawn by hand.
  m_pCurrentToggle = m_pTotalToggle;
  UpdatePanel(true);
}

void LobbyScene_InventoryPanel::SelectToggle(engine::ui::Toggle& toggle) {
  // Ignores the toggle being switched off; otherwise the tab just left could become current again.
  if (!toggle.GetValue()) return;
  m_pCurrentToggle = &toggle;
  UpdatePanel(true);
}

// --- the redraw -----------------------------------------------------------------------------------

void LobbyScene_InventoryPanel::UpdatePanel(bool isTopUp) {
  engine::GameObject& root = GetGameObject();
  if (m_pBundleBtn != nullptr) m_pBundleBtn->SetActive(true);
  if (m_pBundleBack != nullptr) m_pBundleBack->SetActive(false);

  const InventoryManager& inventory = InventoryManager::GetInst();
  const int level = inventory.m_iNowInventoryLevel;
  const InventoryManager::InventoryDataPtr now = inventory.GetInventoryData(level);
  // Without a data row for the level the capacity is 0, so 5 held items read "5/0" in the exceeded
  // colour.
  const int capacity = now ? now->m_iCount : 0;
  const bool isMax = level >= inventory.GetMaxLevel();
  panelui::SetShown(root, "UpgradeBtn/Upgrade", !isMax);
  panelui::SetShown(root, "UpgradeBtn/Max", isMax);
  if (!isMax) {
    const InventoryManager::InventoryDataPtr next = inventory.GetInventoryData(level + 1);
    panelui::SetText(root, "UpgradeBtn/Upgrade/NowCount", std::to_string(capacity));
    panelui::SetText(root, "UpgradeBtn/Upgrade/NextCount", std::to_string(next ? next->m_iCount : 0));
    panelui::SetText(root, "UpgradeBtn/Upgrade/Ruby", std::to_string(now ? now->m_iUpgrade : 0));
  }
  const int held = inventory.GetNowItemCount();
  panelui::SetText(root, "Count", std::to_string(held) + "/" + std::to_string(capacity));
  // Only a count above the capacity is marked: 50/50 keeps the ordinary colour, 51/50 does not.
  panelui::SetColor(root, "Count", held > capacity ? panelui::kExceeded : panelui::kOrdinary);

  if (m_pItemListTable != nullptr && m_pItemListContent) {
    panelui::ClearChildren(*m_pItemListTable);
    const LobbyScene_ItemListShow::ShowType tab = ShowTypeOf(m_pCurrentToggle);
    int n = 0;
    for (const ItemManager::Item& entry : inventory.m_lItemInventory) {
      if (!IsShownOn(tab, entry)) continue;
      engine::GameObject& row = m_pItemListContent->Instantiate(m_pItemListTable);
      row.SetName("Item" + std::to_string(n));
      // n counts only the rows that passed the filter, so a tab has no gaps. The third row has n =
      // 2 and sits at 330 - 2 * 185 = -40.
      row.GetTransform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(n), 0.0f});
      ++n;
      if (auto* content = row.GetComponent<LobbyScene_ItemListContent>()) {
        // Init leaves the count selector closed whatever the mode; PanelStateUpdate below brings
        // the row into it.
        content->Init(entry, LobbyScene_ItemListContent::State::Inventory, 0);
      }
    }
    if (isTopUp) {
      if (auto* view = m_pItemListTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
    }
  }
  PanelStateUpdate();
}

// --- the bundle modes and their total ---------------------------------------------------------

void LobbyScene_InventoryPanel::PanelStateUpdate() {
  // The mode comes before the total, because opening a row's selector sets its count to 0 and the
  // total is read from those counts.
  itembundle::ShowMode(m_pBundleBtn, m_pBundleBack, itembundle::Rows(m_pItemListTable), m_eType);
  UpdateBundleTotal();
}

void LobbyScene_InventoryPanel::UpdateBundleTotal() {
  const std::vector<LobbyScene_ItemListContent*> rows = itembundle::Rows(m_pItemListTable);
  const ItemManager& items = ItemManager::GetInst();
  for (LobbyScene_ItemListContent* row : rows) {
    const ItemManager::ItemDataPtr item = items.GetItemData(row->m_pItemOwn.m_iId);
    // A row without item data is treated as grade 1, the same fallback its frame uses.
    row->SetEventObject(m_eType == Type::Fuel, item ? item->m_iGrade : 1);
  }
  // The fuel per unit is the one the rows show: raised by a running fuel event of the grade.
  m_iBundleTotalValue = itembundle::Total(rows, m_eType == Type::Fuel, true);
  itembundle::ShowTotal(m_pBundleBack, m_iBundleTotalValue);
}

void LobbyScene_InventoryPanel::BundleSellBtn() {
  m_eType = Type::Sell;
  PanelStateUpdate();
}

void LobbyScene_InventoryPanel::BundleFuelBtn() {
  if (!itembundle::IsFuelOpen()) return;
  m_eType = Type::Fuel;
  PanelStateUpdate();
}

void LobbyScene_InventoryPanel::BundleCancelBtn() {
  m_eType = Type::Normal;
  PanelStateUpdate();
}

void LobbyScene_InventoryPanel::AllSelectBtn() {
  itembundle::SelectAll(itembundle::Rows(m_pItemListTable));
  UpdateBundleTotal();
}

// --- the bundle's confirmation and request ------------------------------------------------------

void LobbyScene_InventoryPanel::BundleOkBtn() {
  const std::vector<std::pair<int, int>> bundle = itembundle::Picks(itembundle::Rows(m_pItemListTable));
  if (bundle.empty()) return;
  // Kept before asking, since the confirmation answers later through BundleOk, which takes no
  // arguments. When AskRare returns false nothing was asked and the bundle goes out at once.
  m_dBundleList = bundle;
  if (!itembundle::AskRare(bundle, m_eType)) SendBundle(bundle);
}

void LobbyScene_InventoryPanel::BundleOk() { SendBundle(m_dBundleList); }

void LobbyScene_InventoryPanel::SendBundle(const std::vector<std::pair<int, int>>& bundle) {
  itembundle::Send(bundle, m_eType, 0);
}

// --- the upgrade -----------------------------------------------------------------------------------

void LobbyScene_InventoryPanel::UpgradeInventory() {
  const InventoryManager& inventory = InventoryManager::GetInst();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || inventory.m_iNowInventoryLevel >= inventory.GetMaxLevel()) return;
  const InventoryManager::InventoryDataPtr now = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
  const int price = now ? now->m_iUpgrade : 0;
  const PlayerManager& player = PlayerManager::GetInst();
  // The sum is made in long long so that two large balances cannot overflow an int. A price equal
  // to the sum is accepted: 30 free and 70 paid rubies cover 100.
  if (static_cast<long long>(player.GetFreeRuby()) + player.GetPayRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  // Nothing is charged here; the InventoryUp state tells the dialog which action its OK stands
  // for.
  lobby->OpenOkCancelPanel(LanguageManager::GetInst().GetText("INVENTORY_UP", std::to_string(price)),
                           UI_OkCancel::State::InventoryUp, true, nullptr);
}

// --- closing -----------------------------------------------------------------------------------------

void LobbyScene_InventoryPanel::CloseOnlyPanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_InventoryPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  // Hands the reopened panel the state it already had, so that its own way back is kept; 0 stands
  // in when there is no such panel.
  auto stateOf = [](engine::GameObject* panel) {
    const LobbyPanel* other = LobbyScene_Controller::PanelOf(panel);
    return other != nullptr ? other->GetPanelState() : 0;
  };
  switch (m_ePanelState) {
    case PanelState::Normal: break;
    case PanelState::ExploreRetrun:
      lobby->OpenExploreFindListPanel(true, 2, stateOf(lobby->m_pExploreReturnPanel));  // Normal type
      break;
    case PanelState::EquipItem: lobby->OpenEquipItemListPanel(stateOf(lobby->m_pEquipItemListPanel)); break;
    case PanelState::ProductItem: lobby->OpenRoomPanel(stateOf(lobby->m_pRoomPanel)); break;
    case PanelState::OccupationCitizenList:
      lobby->OpenOccuatpionCitizenListPanel(stateOf(lobby->m_pOccupationCitizenListPanel));
      break;
    case PanelState::OccupationList: lobby->OpenOccupationPanel(); break;
  }
}
