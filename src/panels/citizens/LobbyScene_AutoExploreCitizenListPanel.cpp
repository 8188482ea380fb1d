// The automatic-expedition and challenge citizen picker.

#include "panels/citizens/LobbyScene_AutoExploreCitizenListPanel.h"

#include <algorithm>
#include <string>

#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "panels/CharacterLists.h"

/// The taps on the list's sort controls.
using PickerSorts = characterlists::SortControls<LobbyScene_AutoExploreCitizenListPanel,
                                                 &LobbyScene_AutoExploreCitizenListPanel::UpdateCitizenList>;

namespace {

using State = LobbyScene_AutoExploreCitizenListPanel::PanelState;
using RowState = LobbyScene_CitizenListContent::State;

bool Contains(const std::vector<std::int32_t>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

/// The citizen works in a room of this type.
bool WorksIn(const CharacterManager::CharacterOwn& citizen, int roomType) {
  const RoomManager& rooms = RoomManager::GetInst();
  const auto floor = rooms.GetIsCharacterFloorData(citizen.m_iId);
  if (!floor) return false;
  const auto room = rooms.GetRoomData(floor->m_iShelterRoomId);
  return room && room->m_iType == roomType;
}

// Room type whose workers UpdateCitizenList leaves out of a challenge.
constexpr int kWorkshop = 5;

}  // namespace

void LobbyScene_AutoExploreCitizenListPanel::OpenPanel(const LobbyPanelArgs& args) {
  OpenPanel(static_cast<PanelState>(args.state), args.flag);
}

// Both ways of opening end here. The arguments are written back to m_kArgs so that it also
// describes a panel opened through this typed overload. m_ePanelState must be set before the sort
// controls open, because they are bound to UpdateCitizenList, which chooses its jobs, filters and
// row type by that state.
void LobbyScene_AutoExploreCitizenListPanel::OpenPanel(PanelState state, bool isInit) {
  m_kArgs.state = static_cast<int>(state);
  m_kArgs.flag = isInit;
  m_ePanelState = state;
  GetGameObject().SetActive(true);
  PickerSorts::Open(*this, isInit, SortType::Level);
}

void LobbyScene_AutoExploreCitizenListPanel::CloseOnlyPanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_AutoExploreCitizenListPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  // Only the state opened from the expedition list returns there; the two states that start from a
  // map go back to the map selection.
  if (m_ePanelState == State::AutoExploreAlram) {
    lobby->OpenAutoExploreListPanel();
  } else {
    lobby->OpenMapSelectPanel();
  }
}

void LobbyScene_AutoExploreCitizenListPanel::UpdateSortType() {
  static constexpr const char* kKeys[] = {"LEVEL", "NAME", "JOB", "STATE", "HAPPINESS", "ABILITY"};
  characterlists::ShowSortType(GetGameObject(), static_cast<int>(m_eSortType), kKeys);
}

void LobbyScene_AutoExploreCitizenListPanel::UpdateSortRank() {
  characterlists::ShowSortRank(GetGameObject(), m_eSortRank == SortRank::Up);
}

// Rebuilds the candidates from the player's characters on each call: choose the accepted jobs,
// draw their icons, filter, sort, then hand the list to the reusable rows.
void LobbyScene_AutoExploreCitizenListPanel::UpdateCitizenList(bool isReposition) {
  engine::GameObject& root = GetGameObject();
  m_lTempCitizenList.clear();
  // Hidden first because only the challenge branch below shows it again; otherwise the message of
  // an earlier fill would stay over a list that now has rows.
  panelui::SetShown(root, "Empty", false);
  const MapManager& maps = MapManager::GetInst();
  const bool isChallenge = m_ePanelState == State::ChallengeExplore;
  const MapManager::ThemaDataPtr thema = maps.GetNowSelectThema();
  const MapManager::MapDataPtr map = maps.GetNowSelectMap();
  // Gives the reference below a lasting object to bind to when no theme or map is selected. The
  // empty job list then lets no citizen through.
  static const std::vector<std::int32_t> kNone;
  const std::vector<std::int32_t>& jobs =
      isChallenge ? (map ? map->m_aChallengeJob : kNone) : (thema ? thema->m_aAEJobIds : kNone);

  if (m_pJobGrid != nullptr && m_pJobContent) {
    engine::GameObject& grid = m_pJobGrid->GetGameObject();
    // The old icons go before the new ones are added, since this method runs again on later
    // updates and would otherwise pile them up.
    panelui::ClearChildren(grid);
    for (const int job : jobs) {
      engine::GameObject& icon = m_pJobContent->Instantiate(&grid);
      icon.SetName("Job" + std::to_string(job));
      panelui::SetSprite(icon, "", "lobby_icon_facilities_" + std::to_string(job));
      panelui::SetText(icon, "Label", LanguageManager::GetInst().GetText("JOB_" + std::to_string(job)));
      icon.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
    }
    m_pJobGrid->Reposition();
  }

  const CharacterManager& characters = CharacterManager::GetInst();
  for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
    // Applies to every state: only grade 2 citizens with no pending explore wait are offered, and
    // their job must be in the accepted list.
    if (!citizen || citizen->m_pData->m_iGrade != 2 || citizen->m_iExploreWaitType != 0) continue;
    if (!Contains(jobs, citizen->m_pData->m_iJobId)) continue;
    if (isChallenge) {
      // A challenge also leaves out workshop workers and citizens already on an automatic
      // expedition.
      if (WorksIn(*citizen, kWorkshop) || maps.IsAutoExploreCharacter(citizen->m_iId)) continue;
      // The map's level is an inclusive minimum: for a level 5 map a level 4 citizen is dropped
      // and a level 5 one stays. Without a selected map nobody qualifies.
      if (!map || characters.GetCitizenLevelByExp(citizen->GetExp()) < map->m_iLevel) continue;
    }
    m_lTempCitizenList.push_back(citizen);
  }
  if (isChallenge && m_lTempCitizenList.empty()) {
    panelui::SetShown(root, "Empty", true);
    panelui::SetText(root, "Empty", LanguageManager::GetInst().GetText("CITIZEN_ENTRY_EMPTY_EXPLORE"));
  }
  // The rows receive this type together with the citizens, so it has to be settled before
  // ShowRows. It mirrors the panel state one to one.
  m_eCitizenListContentType = m_ePanelState == State::AutoExploreAlram        ? RowState::AutoExploreAlram
                              : m_ePanelState == State::AutoExploreMapSelect ? RowState::AutoExploreMapSelect
                                                                              : RowState::ChallengeExplore;
  // Sorting comes before ShowRows, which is handed the list in its final order.
  CitizenListSort();
  characterlists::ShowRows<LobbyScene_CitizenListContent::CitizenListItemCellData>(m_pReuseGrid, m_lTempCitizenList,
                                                                                    m_eCitizenListContentType, isReposition);
}

void LobbyScene_AutoExploreCitizenListPanel::CitizenListSort() {
  // Uses the citizen list's own sort, so a change to that rule changes the order in this picker as
  // well.
  LobbyScene_CitizenListPanel::CitizenListSort(m_lTempCitizenList, m_eSortType, m_eSortRank);
}

void LobbyScene_AutoExploreCitizenListPanel::UpdateSortRankBtn() { PickerSorts::FlipRank(*this); }
void LobbyScene_AutoExploreCitizenListPanel::SetSortType(SortType sortType) {
  PickerSorts::TakeType(*this, sortType, false);
}
void LobbyScene_AutoExploreCitizenListPanel::SortTypeBtn() { PickerSorts::ToggleTypeList(*this); }

// The entry holds no pointer to its panel; it looks it up through the lobby controller at each
// tap. If the controller, the panel object or the component is absent, the tap does nothing.
void LobbyScene_AutoExploreCitizenListSortContent::OnClick() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  auto* panel = lobby != nullptr && lobby->m_pAutoExploreCitizenListPanel != nullptr
                    ? lobby->m_pAutoExploreCitizenListPanel->GetComponent<LobbyScene_AutoExploreCitizenListPanel>()
                    : nullptr;
  if (panel != nullptr) PickerSorts::TakeType(*panel, m_eSortType, true);
}
