// The explore return panel: opening and the rows, closing, the bundle modes and their total,
// the bundle's confirmation and request, the report.

#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/ScrollView.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"
#include "panels/citizens/LobbyScene_MutationWaitListContent.h"
#include "panels/economy/ItemBundle.h"
#include "panels/economy/LobbyScene_ItemListContent.h"
#include "platform/Settings.h"

namespace {

// Shows what the selected citizen carried home and lets the player sell the items, turn them into
// fuel or report the citizen. Opening ends in UpdatePanel, which builds the rows under
// m_pExploreReturnListTable; the bundle methods then read the choices back from those rows through
// the itembundle helpers instead of keeping a list themselves. m_eType is the mode they share, so
// it has to be set before a total or a bundle is worked out. A bundle with a rare item waits in
// m_dBundleList between BundleOkBtn and BundleOk. Reporting is separate and ends in a web request.
constexpr float kFirstRowY = 440.0f;
// The mutant rows' boxes are 180 high, so a step of 185 leaves 5 units between them.
constexpr float kRowStep = 185.0f;
constexpr int kExploreWaitList = 1;  // the citizen list's ExploreWait state
constexpr int kNoInventoryType = 5;  // items of this type never enter the inventory

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

// --- opening and the rows ---------------------------------------------------------------------

void LobbyScene_ExploreReturnPanel::OpenPanel(const LobbyPanelArgs& args) {
  OpenPanel(args.flag, static_cast<Type>(args.type), static_cast<PanelState>(args.state));
}

void LobbyScene_ExploreReturnPanel::OpenPanel(bool isTopUp, Type type, PanelState state) {
  m_kArgs.flag = isTopUp;
  m_kArgs.type = static_cast<int>(type);
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  m_eType = type;
  m_ePanelState = state;
  UpdatePanel(isTopUp);
}

void LobbyScene_ExploreReturnPanel::UpdatePanel(bool isTopUp) {
  engine::GameObject& root = GetGameObject();
  panelui::SetText(root, "Title", Text("CITIZEN_LIST_EXPLORE_RETURN"));
  panelui::SetText(root, "BundleBtns/SellBtn/Label", Text("SELL"));
  panelui::SetText(root, "BundleBtns/FuelBtn/Label", Text("CHARGE"));
  // Normal mode: the bundle buttons, no bundle bar.
  m_eType = Type::Normal;
  if (m_pBundleBtn != nullptr) m_pBundleBtn->SetActive(true);
  if (m_pBundleBack != nullptr) m_pBundleBack->SetActive(false);
  if (m_pExploreReturnListTable == nullptr) return;
  panelui::ClearChildren(*m_pExploreReturnListTable);
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  int rows = 0;
  // Items and mutants share the rows counter, so the mutants follow on below the items: after
  // three items the first mutant is placed at 440 - 185 * 3 = -115, though its name is Mutation0.
  const auto place = [&](engine::GameObject& row, const std::string& name) {
    row.SetName(name);
    row.GetTransform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(rows), 0.0f});
    ++rows;
  };
  if (citizen && m_pItemListContent) {
    int n = 0;
    for (const ItemManager::Item& item : citizen->m_lHaveItem) {
      engine::GameObject& row = m_pItemListContent->Instantiate(m_pExploreReturnListTable);
      place(row, "Item" + std::to_string(n++));
      if (auto* content = row.GetComponent<LobbyScene_ItemListContent>()) {
        content->Init(item, LobbyScene_ItemListContent::State::Return, 0);
      }
    }
  }
  if (citizen && m_pMutationListContent) {
    int n = 0;
    for (const CharacterManager::CharacterOwnPtr& mutant : citizen->m_lRescueCharacter) {
      engine::GameObject& row = m_pMutationListContent->Instantiate(m_pExploreReturnListTable);
      place(row, "Mutation" + std::to_string(n++));
      if (auto* content = row.GetComponent<LobbyScene_MutationWaitListContent>()) content->Init(mutant);
    }
  }
  panelui::SetShown(root, "Empty", rows == 0);
  if (rows != 0 && isTopUp) {
    if (auto* view = m_pExploreReturnListTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
  }

  // The first-steps guide points at the report button until the first report.
  if (lobby == nullptr) return;
  engine::GameObject* returnBtn = root.FindChild("ReturnBtn");
  if (returnBtn == nullptr) return;
  // Focus is taken off first, so a refresh after the guide has moved on leaves the button plain.
  lobby->GuideFocusOff(returnBtn);
  const platform::Settings& settings = platform::Settings::Get();
  // With neither key stored no focus is set: GuideStep then reads as 1, not 2. A running tutorial
  // also rules it out.
  if (!TutorialManager::Instance().isEnable() && settings.GetInt("ExploreReturn", 0) == 0 &&
      settings.GetInt("GuideStep", 1) == 2) {
    lobby->GuideFocusOn(returnBtn, true);
  }
}

// --- closing ----------------------------------------------------------------------------------------

void LobbyScene_ExploreReturnPanel::ClosePanel() {
  // The base close comes before the checks, so the panel goes away even when there is no list to
  // reopen.
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || PlayerManager::GetInst().m_lExploreWaitList->empty()) return;
  lobby->OpenCitizenListPanel(kExploreWaitList, m_ePanelState == PanelState::DirectSelect);
}

void LobbyScene_ExploreReturnPanel::CloseOnlyPanel() { LobbyPanel::ClosePanel(); }

// --- the bundle modes and their total -------------------------------------------------------------

void LobbyScene_ExploreReturnPanel::BundleSellBtn() { PanelStateUpdate(Type::Sell); }

void LobbyScene_ExploreReturnPanel::BundleFuelBtn() {
  if (itembundle::IsFuelOpen()) PanelStateUpdate(Type::Fuel);
}

void LobbyScene_ExploreReturnPanel::BundleCancelBtn() { PanelStateUpdate(Type::Normal); }

void LobbyScene_ExploreReturnPanel::PanelStateUpdate(Type type) {
  m_eType = type;
  itembundle::ShowMode(m_pBundleBtn, m_pBundleBack, itembundle::Rows(m_pExploreReturnListTable), type);
  if (type != Type::Normal) UpdateBundleTotal();
}

void LobbyScene_ExploreReturnPanel::UpdateBundleTotal() {
  // The grade rows' values as they stand: a fuel bonus a row shows is not applied here.
  m_iBundleTotalValue = itembundle::Total(itembundle::Rows(m_pExploreReturnListTable), m_eType == Type::Fuel, false);
  itembundle::ShowTotal(m_pBundleBack, m_iBundleTotalValue);
}

void LobbyScene_ExploreReturnPanel::AllSelectBtn() {
  itembundle::SelectAll(itembundle::Rows(m_pExploreReturnListTable));
  UpdateBundleTotal();
}

// --- the bundle's confirmation and request ------------------------------------------------------------

void LobbyScene_ExploreReturnPanel::BundleOkBtn() {
  const std::vector<std::pair<int, int>> bundle = itembundle::Picks(itembundle::Rows(m_pExploreReturnListTable));
  if (bundle.empty() || m_eType == Type::Normal) return;
  // Stored before the question is asked, because BundleOk gets no arguments and sends whatever is
  // kept here. If AskRare returns false, the bundle goes out at once.
  m_dBundleList = bundle;
  if (!itembundle::AskRare(bundle, m_eType)) SendBundle(bundle);
}

// SendBundle takes the mode from m_eType at this moment, so the mode must not change while the
// question is open.
void LobbyScene_ExploreReturnPanel::BundleOk() { SendBundle(m_dBundleList); }

void LobbyScene_ExploreReturnPanel::SendBundle(const std::vector<std::pair<int, int>>& bundle) {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  itembundle::Send(bundle, m_eType, lobby->m_pSelectCharacter ? lobby->m_pSelectCharacter->m_iId : 0);
}

// --- the report -----------------------------------------------------------------------------------------

void LobbyScene_ExploreReturnPanel::ExploreReturnBtn() {
  // Each check that fails ends the method, so the request goes out only when the items fit, the
  // mutants fit and no tutorial is running.
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  // A missing lobby also gives a null citizen, so lobby can be dereferenced from here on.
  if (!citizen) return;
  const ItemManager& items = ItemManager::GetInst();
  InventoryManager& inventory = InventoryManager::GetInst();
  if (!citizen->m_lHaveItem.empty()) {
    int need = 0;
    for (const ItemManager::Item& item : citizen->m_lHaveItem) {
      const auto row = items.GetItemData(item.m_iId);
      // An item without a data row is counted as taking up room; only a known item of the excluded
      // type is left out.
      if (!row || row->m_iType != kNoInventoryType) need += item.m_iCount;
    }
    const auto level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
    const int capacity = level ? level->m_iCount : 0;
    const int now = inventory.GetNowItemCount();
    // Filling the inventory exactly is allowed: with capacity 50 and 45 held, 5 more pass, while 8
    // more give 50 < 53 and a message naming 3. An unknown level counts as capacity 0.
    if (capacity < now + need) {
      if (UI_FeedbackPanel* popup = lobby->GetFeedbackPanel()) {
        popup->GetGameObject().SetActive(true);
        popup->OpenImgOkCancelPanel(LanguageManager::GetInst().GetText("WARNING_OK_1_MAIN", std::to_string(now + need - capacity)),
                                    Text("WARNING_OK_1_WARNING"), "lobby_1_caution_3", UI_ImgOkCanel::State::LackInventory);
      }
      // Outside the popup's block, so the report stops even when no popup can be had.
      return;
    }
  }
  if (!citizen->m_lRescueCharacter.empty()) {
    const auto& waiting = *PlayerManager::GetInst().m_lWaitCharacterList;
    const auto mutants = std::count_if(waiting.begin(), waiting.end(),
                                       [](const auto& c) { return c && c->m_pData && c->m_pData->m_iGrade == 1; });
    const int limit = GlobalManager::GetInst().GetConstValue_Int("MAX_OUTSIDE_CHARACTER_CNT");
    // Reaching the limit is fine, passing it is not: with a limit of 10 and 8 grade 1 characters
    // waiting, 2 rescued pass and 3 are refused. The cast keeps the comparison signed.
    if (limit < static_cast<int>(citizen->m_lRescueCharacter.size() + static_cast<std::size_t>(mutants))) {
      lobby->OpenOkPanel(Text("WAIT_MUTATION_LIST_FULL"), UI_Ok::State::Normal);
      return;
    }
  }
  TutorialManager& tutorial = TutorialManager::Instance();
  if (tutorial.isEnable()) {
    // The tutorial takes the tap as its own step, and no report is sent from here.
    tutorial.NextStep();
    return;
  }
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->ExploreReturn();
}
