// The citizen list panel: opening and closing, the rebuild, sorting, background, sort
// controls and the banish-all button.

#include "panels/citizens/LobbyScene_CitizenListPanel.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ReuseGrid.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/UI_FeedbackPanel.h"
#include "lobby/LobbyScene_Controller.h"
#include "net/PlayerManager.h"
#include "panels/CharacterLists.h"

/// The taps on the list's sort controls.
using CitizenSorts =
    characterlists::SortControls<LobbyScene_CitizenListPanel, &LobbyScene_CitizenListPanel::UpdateCitizenList>;

namespace {

using ContentState = LobbyScene_CitizenListContent::State;
using CitizenPtr = CharacterManager::CharacterOwnPtr;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Accepts null pointers, so the caller can test raw list entries. The grade2 predicate in
// UpdateCitizenList takes a reference instead and relies on collect to drop nulls first.
bool IsGrade2(const CitizenPtr& c) { return c && c->m_pData->m_iGrade == 2; }

// Looks the room up in two steps, citizen to floor record, then floor record to room. 0 stands for
// both "no floor record" and "no such room", so a test like RoomTypeOf(c) != 5 lets unplaced
// citizens through.
int RoomTypeOf(const CharacterManager::CharacterOwn& citizen) {
  const auto floor = RoomManager::GetInst().GetIsCharacterFloorData(citizen.m_iId);
  if (!floor) return 0;
  const auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
  return room ? room->m_iType : 0;
}

// A floor record in a room of whatever type counts as working. This is stricter than the
// RoomTypeOf test used for exploring and PvP, which rules out a single room type.
bool IsWorking(const CharacterManager::CharacterOwn& citizen) {
  return RoomManager::GetInst().GetIsCharacterFloorData(citizen.m_iId) != nullptr;
}

bool IsAuto(const CharacterManager::CharacterOwn& citizen) {
  return MapManager::GetInst().IsAutoExploreCharacter(citizen.m_iId);
}

using characterlists::Compare;

// Unweighted sum, so con 3, dex 4, str 5 and luck 2 sort as 14, level with any other split that
// adds up to 14.
int AbilitySum(const CharacterManager::CharacterOwn& c) { return c.GetCon() + c.GetDex() + c.GetStr() + c.GetLuck(); }

}  // namespace

// --- opening and closing ------------------------------------------------------------------------

void LobbyScene_CitizenListPanel::OpenPanel(const LobbyPanelArgs& args) {
  // The base class sees the arguments first, then the typed overload does the panel's own work.
  // Calling the typed overload directly skips the base step, which is why that overload writes
  // m_kArgs itself.
  LobbyPanel::OpenPanel(args);
  OpenPanel(static_cast<PanelState>(args.state), args.flag);
}

void LobbyScene_CitizenListPanel::OpenPanel(PanelState state, bool isInit) {
  // The state has to be stored before CitizenSorts::Open, because UpdateCitizenList, the rebuild
  // handed to that helper, picks its source list, filter and title from m_ePanelState.
  m_ePanelState = state;
  m_kArgs.state = static_cast<int>(state);
  m_kArgs.flag = isInit;
  GetGameObject().SetActive(true);
  CitizenSorts::Open(*this, isInit, SortType::Level);
}

void LobbyScene_CitizenListPanel::ClosePanel() {
  // The panel is closed before the next one opens. Without a lobby controller the close still
  // happens and only the way back is dropped.
  LobbyPanel::ClosePanel();
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  switch (m_ePanelState) {
    case PanelState::ExploreStart: lobby->OpenMapSelectPanel(); break;
    case PanelState::Create: lobby->OpenRoomPanel(1); break;
    case PanelState::Live: lobby->OpenRoomPanel(0); break;
    case PanelState::Product: lobby->OpenRoomPanel(3); break;
    case PanelState::Gate: lobby->OpenRoomPanel(4); break;
    // ExploreWait, AllShow, InComeWait and PvP open nothing here, so closing in those states just
    // leaves whatever is beneath.
    default: break;
  }
}

// --- the rebuild ---------------------------------------------------------------------------------

void LobbyScene_CitizenListPanel::UpdateCitizenList(bool isReposition) {
  engine::GameObject& root = GetGameObject();
  m_lTempCitizenList.clear();
  // Both labels start hidden and are shown again further down only for the states that use them,
  // so one left over from an earlier state can't linger.
  panelui::SetShown(root, "Count", false);
  panelui::SetShown(root, "SelectMap", false);

  PlayerManager& player = PlayerManager::GetInst();
  const CharacterManager& characters = CharacterManager::GetInst();
  const auto& inside = *player.m_lCharacterList;
  const char* title = "";
  const char* emptyKey = nullptr;
  int background = 1;
  // Copies matching pointers into the panel's own vector, so the later sort reorders that vector
  // and not the player's lists. Null entries are dropped before keep runs, which lets the
  // predicates take a reference.
  auto collect = [this](const CharacterManager::CharacterOwnList& source, auto&& keep) {
    for (const CitizenPtr& c : source) {
      if (c && keep(*c)) m_lTempCitizenList.push_back(c);
    }
  };
  auto grade2 = [](const CharacterManager::CharacterOwn& c) { return c.m_pData->m_iGrade == 2; };
  // Used by the four room states: a citizen who already has a floor record, is on auto exploration
  // or has a non-zero explore wait type can't be offered for another slot.
  auto free = [&](const CharacterManager::CharacterOwn& c) {
    return grade2(c) && !IsWorking(c) && !IsAuto(c) && c.m_iExploreWaitType == 0;
  };
  switch (m_ePanelState) {
    case PanelState::ExploreStart: {
      title = "CITIZEN_LIST_EXPLORE_START";
      emptyKey = "CITIZEN_ENTRY_EMPTY_EXPLORE";
      m_eCitizenListContentType = ContentState::Explore;
      const auto map = MapManager::GetInst().GetNowSelectMap();
      // With no map selected the level bar falls to 0. With a level 10 map, a level 9 citizen is
      // left out and a level 10 one is listed.
      const int minLevel = map ? map->m_iLevel : 0;
      collect(inside, [&](const CharacterManager::CharacterOwn& c) {
        // Citizens placed in rooms may still be listed here, except those in a room of type 5. The
        // level is worked out from experience, since the citizen record is asked for its exp and
        // not for a level.
        return grade2(c) && c.m_iExploreWaitType == 0 && RoomTypeOf(c) != 5 && !IsAuto(c) &&
               characters.GetCitizenLevelByExp(c.GetExp()) >= minLevel;
      });
      break;
    }
    case PanelState::ExploreWait:
      title = "CITIZEN_LIST_EXPLORE_RETURN";
      m_eCitizenListContentType = ContentState::ExploreWait;
      // The wait list is taken whole, without the grade test the other states apply.
      collect(*player.m_lExploreWaitList, [](const CharacterManager::CharacterOwn&) { return true; });
      break;
    case PanelState::AllShow:
      title = "CITIZEN_LIST_ALL";
      m_eCitizenListContentType = ContentState::Normal;
      collect(inside, grade2);
      break;
    case PanelState::InComeWait:
      title = "CITIZEN_LIST_MOVE_IN";
      background = 2;
      m_eCitizenListContentType = ContentState::InComeWait;
      collect(*player.m_lWaitCharacterList, grade2);
      break;
    case PanelState::Create:
    case PanelState::Live:
    case PanelState::Product:
    case PanelState::Gate: {
      title = "CITIZEN_LIST_SLOT";
      m_eCitizenListContentType = ContentState::SlotPlace;
      // The four room states share one case and differ only in the empty text and in the extra
      // health test for Live.
      const bool isLive = m_ePanelState == PanelState::Live;
      emptyKey = m_ePanelState == PanelState::Create ? "CITIZEN_ENTRY_EMPTY_CREATE"
                 : isLive                            ? "CITIZEN_ENTRY_EMPTY_LIVE"
                 : m_ePanelState == PanelState::Product ? "CITIZEN_ENTRY_EMPTY_PRODUCT"
                                                        : "CITIZEN_ENTRY_EMPTY_GATE";
      collect(inside, [&](const CharacterManager::CharacterOwn& c) {
        // Live adds a health condition: a citizen at 80 of 100 HP is listed, one at 100 of 100 is
        // not.
        return free(c) && (!isLive || characters.GetNowHp(c) != characters.GetMaxHp(c));
      });
      break;
    }
    case PanelState::PvP:
      title = "CITIZEN_LIST_PVP";
      emptyKey = "CITIZEN_ENTRY_EMPTY_PVP";
      m_eCitizenListContentType = ContentState::PvP;
      collect(inside, [&](const CharacterManager::CharacterOwn& c) {
        // The same conditions as ExploreStart without the map's level bar. A change to who may
        // leave the shelter probably concerns both filters.
        return grade2(c) && c.m_iExploreWaitType == 0 && RoomTypeOf(c) != 5 && !IsAuto(c);
      });
      break;
  }
  SetBackGround(background);
  panelui::SetText(root, "Title", Text(title));

  if (m_ePanelState == PanelState::ExploreStart) {
    if (const auto map = MapManager::GetInst().GetNowSelectMap()) {
      panelui::SetShown(root, "SelectMap", true);
      panelui::SetText(root, "SelectMap",
                       Text("MAP_" + std::to_string(map->m_iId)) + " (Lv." + std::to_string(map->m_iLevel) + ")");
    }
  } else if (m_ePanelState == PanelState::InComeWait) {
    panelui::SetShown(root, "Count", true);
    // The count is taken after filtering, so it matches the rows shown and not the raw length of
    // the waiting list.
    characterlists::ShowOutsideCount(root, static_cast<int>(m_lTempCitizenList.size()));
  }

  // Sorting must come before ShowRows, which is given this vector as the display order.
  CitizenListSort(m_lTempCitizenList, m_eSortType, m_eSortRank);

  panelui::SetShown(root, "Empty", false);
  if (m_lTempCitizenList.empty()) {
    panelui::SetShown(root, "Empty", true);
    if (emptyKey != nullptr) panelui::SetText(root, "Empty", Text(emptyKey));
  } else if (m_lTempCitizenList.size() == 1 &&
             (m_ePanelState == PanelState::ExploreStart || m_ePanelState == PanelState::ExploreWait)) {
    panelui::SetShown(root, "Empty", true);
    panelui::SetText(root, "Empty", Text(m_ePanelState == PanelState::ExploreStart ? "EXPLORE_START_SELECT_CITIZEN"
                                                                                  : "EXPLORE_RETURN_SELECT_CITIZEN"));
  }
  panelui::SetShown(root, "SendPvP", m_ePanelState == PanelState::PvP);

  characterlists::ShowRows<LobbyScene_CitizenListContent::CitizenListItemCellData>(
      m_pReuseGrid, m_lTempCitizenList, m_eCitizenListContentType, isReposition);
}

// --- sorting ---------------------------------------------------------------------------------------

void LobbyScene_CitizenListPanel::CitizenListSort(std::vector<CitizenPtr>& list, SortType type, SortRank rank) {
  const int s = rank == SortRank::Up ? -1 : 1;
  const CharacterManager& characters = CharacterManager::GetInst();
  auto compare = [&](const CitizenPtr& a, const CitizenPtr& b) -> int {
    switch (type) {
      case SortType::Level: return Compare(a->GetExp(), b->GetExp(), s);
      case SortType::Name:
        // Names take the direction as a flag, while the numeric keys pass it as the sign s.
        return characterlists::CompareNames(a->m_pData->m_strName, b->m_pData->m_strName, rank == SortRank::Down);
      case SortType::Job: return Compare(a->m_pData->m_iJobId, b->m_pData->m_iJobId, s);
      case SortType::State:
        // The operands are swapped compared with the other keys, so for the same rank the state
        // order runs the opposite way. Keep the swap when editing this line.
        return Compare(characters.GetNowCharacterStateRank(*b), characters.GetNowCharacterStateRank(*a), s);
      case SortType::Happiness:
        return Compare(characters.GetNowHappinessRate(*a), characters.GetNowHappinessRate(*b), s);
      case SortType::Ability: return Compare(AbilitySum(*a), AbilitySum(*b), s);
    }
    return 0;
  };
  // A value outside 1 to 6, such as 0 or 7 cast to SortType, leaves the list in the order it came
  // in.
  if (static_cast<int>(type) < 1 || static_cast<int>(type) > 6) return;
  // The strict "< 0" gives false both ways for equal keys, as std::sort requires. std::sort isn't
  // stable, so citizens with equal keys may land in either order.
  std::sort(list.begin(), list.end(), [&](const CitizenPtr& a, const CitizenPtr& b) { return compare(a, b) < 0; });
}

// --- background and sort controls ------------------------------------------------------------------

void LobbyScene_CitizenListPanel::SetBackGround(int kind) {
  engine::GameObject& root = GetGameObject();
  panelui::SetShown(root, "BackGround1", kind == 1);
  panelui::SetShown(root, "BackGround2", kind == 2);
  characterlists::PlaceSortControls(root, kind != 1);
}

void LobbyScene_CitizenListPanel::UpdateSortType() {
  // The keys follow the order of SortType, whose values start at 1 and not 0. A new sort type
  // needs an entry here, a case in CitizenListSort and a wider range check there.
  static constexpr const char* kKeys[] = {"LEVEL", "NAME", "JOB", "STATE", "HAPPINESS", "ABILITY"};
  characterlists::ShowSortType(GetGameObject(), static_cast<int>(m_eSortType), kKeys);
}

void LobbyScene_CitizenListPanel::UpdateSortRank() {
  characterlists::ShowSortRank(GetGameObject(), m_eSortRank == SortRank::Up);
}

// These four taps hold no logic of their own. They go through CitizenSorts, which is bound to
// UpdateCitizenList as the way to rebuild the list.
void LobbyScene_CitizenListPanel::SortTypeBtn() { CitizenSorts::ToggleTypeList(*this); }
void LobbyScene_CitizenListPanel::UpdateSortRankBtn() { CitizenSorts::FlipRank(*this); }
void LobbyScene_CitizenListPanel::SetSortType(SortType sortType) { CitizenSorts::TakeType(*this, sortType, false); }
void LobbyScene_CitizenListPanel::SortContentClick(SortType sortType) { CitizenSorts::TakeType(*this, sortType, true); }

void LobbyScene_CitizenListSortContent::OnClick() {
  // The panel is found by walking up the hierarchy, so an entry must sit somewhere below it.
  // Elsewhere the tap does nothing.
  if (auto* panel = GetGameObject().GetComponentInParent<LobbyScene_CitizenListPanel>()) {
    panel->SortContentClick(m_eSortType);
  }
}

// --- banish all --------------------------------------------------------------------------------------

void LobbyScene_CitizenListPanel::AllRemoveBtn() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  int count = 0;
  int points = 0;
  for (const CitizenPtr& c : *PlayerManager::GetInst().m_lWaitCharacterList) {
    // The same grade test as the InComeWait list, so the total covers the citizens that list
    // shows.
    if (!IsGrade2(c)) continue;
    ++count;
    points += CharacterManager::GetInst().GetCharacterBanishPoint(*c);
  }
  if (UI_FeedbackPanel* popup = lobby->GetFeedbackPanel()) {
    popup->GetGameObject().SetActive(true);
    const LanguageManager& lang = LanguageManager::GetInst();
    // The CitizenAllRemove state tells the popup which action is being confirmed, as no callback
    // is passed.
    popup->OpenBanishOkCancelPanel(lang.GetText("WAIT_CITIZEN_ALL_KICK", std::to_string(count)),
                                   lang.GetText("GET_BANISH_POINT", std::to_string(points)),
                                   UI_BanishOkCancel::State::CitizenAllRemove, nullptr);
  }
}
