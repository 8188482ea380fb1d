// The explore return panel: opening, the rows of the carried items, closing and the report.

#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "frame/LanguageManager.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/InventoryManager.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/economy/LobbyScene_ItemListContent.h"

namespace {

constexpr float kFirstRowY = 420.0f;
constexpr float kRowStep = 180.0f;
constexpr int kExploreWaitList = 1;  // the citizen list's ExploreWait state

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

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

void LobbyScene_ExploreReturnPanel::UpdatePanel(bool /*isTopUp*/) {
  engine::GameObject& root = GetGameObject();
  panelui::SetText(root, "Title", Text("CITIZEN_LIST_EXPLORE_RETURN"));
  if (m_pExploreReturnListTable == nullptr) return;
  panelui::ClearChildren(*m_pExploreReturnListTable);
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  int rows = 0;
  if (citizen && m_pItemListContent) {
    for (const ItemManager::Item& item : citizen->m_lHaveItem) {
      engine::GameObject& row = m_pItemListContent->Instantiate(m_pExploreReturnListTable);
      row.SetName("Item" + std::to_string(rows));
      row.GetTransform().SetLocalPosition({0.0f, kFirstRowY - kRowStep * static_cast<float>(rows), 0.0f});
      if (auto* content = row.GetComponent<LobbyScene_ItemListContent>()) {
        content->Init(item, LobbyScene_ItemListContent::State::Return, 0);
      }
      ++rows;
    }
  }
  const std::size_t rescued = citizen ? citizen->m_lRescueCharacter.size() : 0;
  panelui::SetShown(root, "Rescued", rescued != 0);
  panelui::SetText(root, "Rescued", "X " + std::to_string(rescued));
  panelui::SetShown(root, "Empty", rows == 0 && rescued == 0);
}

void LobbyScene_ExploreReturnPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || PlayerManager::GetInst().m_lExploreWaitList->empty()) return;
  lobby->OpenCitizenListPanel(kExploreWaitList, m_ePanelState == PanelState::DirectSelect);
}

void LobbyScene_ExploreReturnPanel::CloseOnlyPanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_ExploreReturnPanel::ExploreReturnBtn() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = lobby != nullptr ? lobby->m_pSelectCharacter : nullptr;
  if (!citizen) return;
  const ItemManager& items = ItemManager::GetInst();
  InventoryManager& inventory = InventoryManager::GetInst();
  if (!citizen->m_lHaveItem.empty()) {
    int need = 0;
    for (const ItemManager::Item& item : citizen->m_lHaveItem) {
      const auto row = items.GetItemData(item.m_iId);
      if (!row || row->m_iType != 5) need += item.m_iCount;
    }
    const auto level = inventory.GetInventoryData(inventory.m_iNowInventoryLevel);
    const int capacity = level ? level->m_iCount : 0;
    const int now = inventory.GetNowItemCount();
    if (capacity < now + need) {
      if (UI_FeedbackPanel* popup = lobby->GetFeedbackPanel()) {
        popup->GetGameObject().SetActive(true);
        popup->OpenImgOkCancelPanel(LanguageManager::GetInst().GetText("WARNING_OK_1_MAIN", std::to_string(now + need - capacity)),
                                    Text("WARNING_OK_1_WARNING"), "lobby_1_caution_3", UI_ImgOkCanel::State::LackInventory);
      }
      return;
    }
  }
  if (!citizen->m_lRescueCharacter.empty()) {
    const auto& waiting = *PlayerManager::GetInst().m_lWaitCharacterList;
    const auto mutants = std::count_if(waiting.begin(), waiting.end(),
                                       [](const auto& c) { return c && c->m_pData && c->m_pData->m_iGrade == 1; });
    const int limit = GlobalManager::GetInst().GetConstValue_Int("MAX_OUTSIDE_CHARACTER_CNT");
    if (limit < static_cast<int>(citizen->m_lRescueCharacter.size() + static_cast<std::size_t>(mutants))) {
      lobby->OpenOkPanel(Text("WAIT_MUTATION_LIST_FULL"), UI_Ok::State::Normal);
      return;
    }
  }
  TutorialManager& tutorial = TutorialManager::Instance();
  if (tutorial.isEnable()) {
    tutorial.NextStep();
    return;
  }
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->ExploreReturn();
}
