// The occupation campaign's panels: the map and its cells, the target sheet and its start,
// the citizen list with its sorts, and the shortcuts they share.

#include "pvp/OccupationPanels.h"

#include <algorithm>
#include <string>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/UI_FeedbackPanel.h"
#include "json/JsonObject.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionManager.h"
#include "pvp/OccupationRows.h"

namespace {

using panelui::SetText;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string Text(std::string_view key, std::string_view arg) { return LanguageManager::GetInst().GetText(key, arg); }
// A player without a nickname gets an empty one, so the texts that take it as an argument can
// still be made.
std::string Nick() { return PlayerManager::GetInst().GetNickName().value_or(""); }

/// The text of a target's name.
std::string TargetName(int id) { return Text("INVASION_NAME_" + std::to_string(id)); }

/// Inventory states that return to the campaign panels, and its fuel mode.
constexpr int kInventoryFuel = 1;
// These values tell the inventory which panel asked for it: the citizen list passes 4 and the
// campaign map 5.
constexpr int kInventoryOccupationCitizenList = 4;
constexpr int kInventoryOccupationList = 5;
/// Guide page return states and the campaign's guide row.
constexpr int kGuideOccupationList = 1;
// Passed by the citizen list's guide button; the map's button passes 1.
constexpr int kGuideOccupationCitizenList = 2;
constexpr int kOccupationGuideId = 10;
/// The citizen info card opened from the list.
constexpr int kCitizenInfoInvasionSelect = 4;

/// Draws the first cells under `rewards` with the target's reward rows and hides the rest.
void DrawRewards(const engine::GameObject& rewards, const InvasionManager::OccupationData& target) {
  const std::size_t count = target.m_aRewards.size();
  // The loop runs over the cells and not the rows, so rows beyond the last cell are left out. With
  // two rows and four cells, cells 0 and 1 are drawn and 2 and 3 hidden. Hiding matters because
  // the cells are used again for the next target.
  for (std::size_t i = 0; i < rewards.GetChildCount(); ++i) {
    engine::GameObject& cell = rewards.GetChild(i);
    cell.SetActive(i < count);
    if (i < count) {
      const auto& row = target.m_aRewards[i];
      occupationrows::DrawRewardCell(cell, row[0], row[1], row[2]);
    }
  }
}

/// The RP cure for all: its price, or the notice that nobody needs it.
void OfferRpCure(LobbyScene_Controller* lobby, UI_OkCancel::State state) {
  if (lobby == nullptr) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  long long missing = 0;
  for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
    // The same grade test as in UpdateCitizenList, so the price covers the kind of citizen the
    // campaign lists.
    if (!citizen || citizen->m_pData->m_iGrade != 2) continue;
    // Citizens away on auto exploration are not charged for.
    if (MapManager::GetInst().IsAutoExploreCharacter(citizen->m_iId)) continue;
    const int maxRp = characters.GetMaxRp(*citizen);
    // A citizen at or above the maximum adds nothing, so a surplus does not lower the price of the
    // others.
    if (citizen->m_iRp < maxRp) missing += maxRp - citizen->m_iRp;
  }
  const long long price = missing * GlobalManager::GetInst().GetConstValue_Int("RP_CURE_BY_GOLD");
  // The price is also zero when the price constant is, and then the same notice appears and no
  // purchase is offered.
  if (price == 0) {
    lobby->OpenOkPanel(Text("RP_CURE_NOT_EXIST"), UI_Ok::State::Normal);
    return;
  }
  // The sum is kept in 64 bits and capped at 2147483647 before it becomes an int; a plain cast of
  // a larger price could turn negative.
  const int shown = static_cast<int>(std::min<long long>(price, 0x7FFFFFFF));
  // The price travels with the dialog as "gold", and `state` names the panel that asked, so the
  // answer can be handled without counting again. The number shown and the number passed on are
  // the same.
  auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
  side->Add(std::make_shared<TolvyJson::JsonNumericValue>("gold", shown));
  lobby->OpenOkCancelPanel(Text("RP_CURE_ALL", std::to_string(shown)), state, true, side);
}

/// Hides the lobby's backdrop and `panel`, then opens the campaign's guide page.
void OpenGuide(LobbyPanel& panel, int returnState) {
  // The qualified call runs the base close and not the panel's own. The citizen list's ClosePanel
  // can open the campaign map, which would then come up together with the guide.
  panel.LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) lobby->OpenGuidePanel(kOccupationGuideId, returnState);
}

}  // namespace

// --- the campaign map ------------------------------------------------------------------------------

engine::Vector3 LobbyScene_OccupationPanel::CellPosition(int index) {
  // Rows hold 4, 5, 4, 5 ... cells: a pair of rows holds 9.
  const int pair = index / 9;
  // The place within the nine decides the row: 0 to 3 fall in the row of four, 4 to 8 in the row
  // of five. Index 6 gives row 1, column 2.
  const int inPair = index % 9;
  const int row = 2 * pair + (inPair < 4 ? 0 : 1);
  const int column = inPair < 4 ? inPair : inPair - 4;
  // The row of five starts 59 further left, about half the cell spacing of 116.5, so neighbouring
  // rows interlock like a honeycomb.
  const float left = inPair < 4 ? -171.0f : -230.0f;
  // Index 13 is pair 1, place 4: row 3, column 0, so x = -230 and y = 280 - 304.5 = -24.5.
  return {116.5f * static_cast<float>(column) + left, 280.0f - 101.5f * static_cast<float>(row), 0.0f};
}

void LobbyScene_OccupationPanel::OpenPanel(const LobbyPanelArgs& args) {
  // The base opening comes first; the version without arguments then fills the panel and can also
  // be called alone to draw it again.
  LobbyPanel::OpenPanel(args);
  OpenPanel();
}

void LobbyScene_OccupationPanel::OpenPanel() {
  GetGameObject().SetActive(true);
  engine::GameObject& root = GetGameObject();
  const occupationrows::SideSums side = occupationrows::MySide();
  SetText(root, "MyGroupName", Text("INVASION_MY_GROUP_NAME", Nick()));
  SetText(root, "Ap", Text("INVASION_AP", std::to_string(side.ap)));
  SetText(root, "Dp", Text("INVASION_DP", std::to_string(side.dpNow) + " / " + std::to_string(side.dpMax)));
  SetText(root, "Fuel", " : " + std::to_string(PlayerManager::GetInst().GetFuel()));
  // A preview left open at the last visit must not cover the freshly drawn map.
  if (m_pInvasionRewardBack != nullptr) m_pInvasionRewardBack->SetActive(false);

  const auto& targets = InvasionManager::GetInst().m_lOccupationDataList;
  int cleared = 0;
  if (m_pOccupationScrollView != nullptr) {
    engine::GameObject& view = *m_pOccupationScrollView;
    // The map is built anew at each opening, so the old cells must go first or they would lie
    // under the new ones.
    panelui::ClearChildren(view);
    int index = 0;
    for (const auto& target : targets) {
      if (!target) continue;
      if (m_pOccupationContent != nullptr) {
        engine::GameObject& cell = m_pOccupationContent->Instantiate(&view);
        cell.SetName("Cell" + std::to_string(target->m_iId));
        cell.GetTransform().SetLocalPosition(CellPosition(index));
        if (auto* content = cell.GetComponent<LobbyScene_OccupationContent>()) content->InitContent(target->m_iId);
      }
      // Counts the targets present, so an empty entry leaves no hole in the pattern.
      ++index;
    }
    // The view goes back to its built position and the scroll to its start, so the map opens at
    // the top wherever it was left.
    view.GetTransform().SetLocalPosition({0.0f, -210.0f, 0.0f});
    if (auto* scroll = view.GetComponent<engine::ui::ScrollView>()) scroll->SetDragAmount(0.0f, 0.0f);
  }
  for (const auto& target : targets) {
    if (target && target->m_isClear) ++cleared;
  }
  const int total = static_cast<int>(targets.size());
  // An empty target list gives 0 here and in the label below, and no division by zero.
  const float rate = total > 0 ? static_cast<float>(cleared) / static_cast<float>(total) : 0.0f;
  panelui::SetBar(root, "ProgressRate/Progress/Slider", rate);
  // The label uses whole-number division and rounds down: 2 of 3 cleared give a bar of about 0.667
  // and the text "66%", and 100% appears only when all are cleared.
  SetText(root, "ProgressRate/Progress/Label", std::to_string(total > 0 ? 100 * cleared / total : 0) + "%");
}

void LobbyScene_OccupationPanel::FuelCharge() {
  // The map closes before the inventory opens; the last argument of the call below brings the
  // player back here.
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenItemListPanel(true, kInventoryFuel, kInventoryOccupationList);
}

// The state tells this request apart from the same one made in the citizen list.
void LobbyScene_OccupationPanel::AllRpCure() { OfferRpCure(Lobby(), UI_OkCancel::State::AllRpCureOccupationPanel); }

void LobbyScene_OccupationPanel::OpenOccupationCitizenList() {
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr) return;
  lobby->CloseOccupationPanel();
  // With this state the list's ClosePanel opens the map again, so the way back is fixed here.
  lobby->OpenOccuatpionCitizenListPanel(static_cast<int>(LobbyScene_OccuaptionCitizenPanel::PanelState::OccuaptionSelect));
}

void LobbyScene_OccupationPanel::DirectGuideBtn() { OpenGuide(*this, kGuideOccupationList); }

// --- map cells ---------------------------------------------------------------------------------------

void LobbyScene_OccupationContent::InitContent(int id) {
  m_iId = id;
  if (m_pLabel != nullptr) panelui::SetText(*m_pLabel, "", std::to_string(id));
  // The picture follows from comparing ids with the single open target, so ids must rise in the
  // order of play. With 5 open, cell 3 shows as cleared and cell 7 as locked.
  const int open = InvasionManager::GetInst().GetNowActiveOccupation();
  const auto target = InvasionManager::GetInst().GetOccupationData(id);
  const bool isUniq = target && target->m_isUniq;
  // The default holds for ids below the open one; a unique target has no picture of its own once
  // cleared.
  const char* sprite = "invasion_map_clear";
  if (id == open) {
    sprite = isUniq ? "invasion_maph_open" : "invasion_map_open";
  } else if (id > open) {
    sprite = isUniq ? "invasion_maph_lock " : "invasion_map_lock";
  }
  if (auto* picture = GetGameObject().GetComponent<engine::ui::Sprite>()) picture->SetSpriteName(sprite);
}

void LobbyScene_OccupationContent::OnClick() {
  InvasionManager& invasion = InvasionManager::GetInst();
  const auto target = invasion.GetOccupationData(m_iId);
  if (!target) return;
  // The selection is stored before the sheet opens, because the sheet takes its target from here
  // and not from an argument.
  invasion.m_pNowSelectOccupation = target;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  const int open = invasion.GetNowActiveOccupation();
  // The open target leads to its sheet, a locked one to the reward preview. A cleared one becomes
  // the selection and opens nothing.
  if (m_iId == open) {
    lobby->CloseOccupationPanel();
    lobby->OpenOccupationInfoPanel();
  } else if (m_iId > open && lobby->m_pOccupationRewardBack != nullptr) {
    engine::GameObject& preview = *lobby->m_pOccupationRewardBack;
    preview.SetActive(true);
    // The black backdrop belongs to the common popups' panel, so it is switched on separately;
    // without that panel the preview appears with no backdrop.
    if (UI_FeedbackPanel* feedback = lobby->GetFeedbackPanel()) feedback->SetBlackBack(true);
    SetText(preview, "Name", TargetName(m_iId) + " " + Text("INVASION_REWARD"));
    DrawRewards(panelui::Child(preview, "Rewards"), *target);
  }
}

// --- the target sheet ----------------------------------------------------------------------------------

void LobbyScene_OccupationInfoPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  OpenPanel();
}

void LobbyScene_OccupationInfoPanel::OpenPanel() {
  GetGameObject().SetActive(true);
  const auto target = InvasionManager::GetInst().m_pNowSelectOccupation;
  if (!target) return;
  engine::GameObject& root = GetGameObject();
  const occupationrows::SideSums side = occupationrows::MySide();
  SetText(root, "MyGroupName", Text("INVASION_MY_GROUP_NAME", Nick()));
  SetText(root, "MyGroupAp", std::to_string(side.ap));
  SetText(root, "MyGroupDp", std::to_string(side.dpNow) + " / " + std::to_string(side.dpMax));
  SetText(root, "EnemyGroupName", Text("INVASION_MY_GROUP_NAME", TargetName(target->m_iId)));
  // The strength of one enemy times their number: 12 AP and 5 units show 60.
  SetText(root, "EnemyGroupAp", std::to_string(target->m_iAp * target->m_iUnitCount));
  // The enemy has taken no damage before the battle, so the total stands on both sides of the
  // slash.
  SetText(root, "EnemyGroupDp", std::to_string(target->m_iTotalDp) + " / " + std::to_string(target->m_iTotalDp));
  const PlayerManager& player = PlayerManager::GetInst();
  // Gold is charged per citizen on the player's side: a cost of 50 with 4 citizens shows as 200
  // (50 X 4).
  const int goldNeed = target->m_iGold * side.count;
  SetText(root, "Fuel/Label", " : " + std::to_string(player.GetFuel()) + " / " + std::to_string(target->m_iFuel));
  SetText(root, "Gold/Label",
          " : " + std::to_string(player.GetGold()) + " / " + std::to_string(goldNeed) + " (" +
              std::to_string(target->m_iGold) + " X " + std::to_string(side.count) + ")");
  constexpr engine::ui::Color kShort{1.0f, 0.0f, 0.0f, 1.0f};
  constexpr engine::ui::Color kEnough{0.0f, 1.0f, 0.0f, 1.0f};
  // Having exactly the needed amount counts as enough and is green, in line with the tests in
  // StartInvasion.
  panelui::SetColor(root, "Fuel/Label", player.GetFuel() < target->m_iFuel ? kShort : kEnough);
  panelui::SetColor(root, "Gold/Label", player.GetGold() < goldNeed ? kShort : kEnough);
  DrawRewards(panelui::Child(root, "Rewards"), *target);
}

void LobbyScene_OccupationInfoPanel::StartInvasion() {
  LobbyScene_Controller* lobby = Lobby();
  const auto target = InvasionManager::GetInst().m_pNowSelectOccupation;
  if (lobby == nullptr || !target) return;
  const PlayerManager& player = PlayerManager::GetInst();
  // The side is counted again at the click and not taken from the sheet, so the tests use the
  // present numbers.
  const occupationrows::SideSums side = occupationrows::MySide();
  // The first test that fails decides the notice, and one notice is shown at most. Fuel is tested
  // before gold, so a player short of both hears about the fuel.
  if (player.GetFuel() < target->m_iFuel) {
    lobby->OpenOkPanel(Text("LACK_FUEL"), UI_Ok::State::Normal);
  } else if (player.GetGold() < target->m_iGold * side.count) {
    lobby->OpenOkPanel(Text("LACK_GOLD"), UI_Ok::State::Normal);
  } else if (side.count == 0) {
    // Without a citizen the enemy would walk towards nobody: no battle starts.
    lobby->OpenOkPanel(Text("INVASION_NO_CITIZEN"), UI_Ok::State::Normal);
  } else if (lobby->m_pLobbyWebRequest != nullptr) {
    // The request carries the target's id alone; nothing is deducted here.
    lobby->m_pLobbyWebRequest->InvasionStart(target->m_iId);
  }
}

void LobbyScene_OccupationInfoPanel::ClosePanel() {
  // The sheet hides itself before the map opens, which draws its numbers anew.
  LobbyPanel::ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenOccupationPanel();
}

// --- the citizen list ------------------------------------------------------------------------------------

void LobbyScene_OccuaptionCitizenPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  // The caller's number becomes the panel state, which later decides where closing leads.
  OpenPanel(static_cast<PanelState>(args.state));
}

void LobbyScene_OccuaptionCitizenPanel::OpenPanel(PanelState state) {
  m_ePanelState = state;
  // The stored arguments are kept equal to the state, also when this version is called directly.
  m_kArgs.state = static_cast<int>(state);
  GetGameObject().SetActive(true);
  if (m_pSortTypeList != nullptr) m_pSortTypeList->SetActive(false);
  // Each opening begins with AP, largest first, and a closed menu. This must be set before the
  // updates below, which draw the button, the sort name and the list from these two fields.
  m_eSortType = SortType::AP;
  m_eSortRank = SortRank::Up;
  UpdateMyGroupInfo();
  UpdateSortRank();
  UpdateSortType();
  UpdateCitizenList();
}

void LobbyScene_OccuaptionCitizenPanel::ClosePanel() {
  LobbyPanel::ClosePanel();
  // Only a list opened from the map leads back to it; in another state closing just hides the
  // panel.
  if (m_ePanelState != PanelState::OccuaptionSelect) return;
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenOccupationPanel();
}

// For leaving towards another panel: it hides the list without opening the map, as ClosePanel may.
void LobbyScene_OccuaptionCitizenPanel::OnlyClosePanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_OccuaptionCitizenPanel::UpdateMyGroupInfo() {
  engine::GameObject& root = GetGameObject();
  const occupationrows::SideSums side = occupationrows::MySide();
  SetText(root, "Title", Text("INVASION_MY_GROUP_NAME", Nick()));
  SetText(root, "MyGroupAp", Text("INVASION_AP", std::to_string(side.ap)));
  SetText(root, "MyGroupDp", Text("INVASION_DP", std::to_string(side.dpNow) + " / " + std::to_string(side.dpMax)));
  SetText(root, "Fuel", ": " + std::to_string(PlayerManager::GetInst().GetFuel()));
}

void LobbyScene_OccuaptionCitizenPanel::UpdateSortRank() {
  const bool isUp = m_eSortRank == SortRank::Up;
  panelui::SetSprite(GetGameObject(), "SortRankBtn", isUp ? "invasion_button_up" : "invasion_button_down");
  SetText(GetGameObject(), "SortRankBtn/Label",
          Text(isUp ? "INVASION_CITIZEN_SORT_RANK_UP" : "INVASION_CITIZEN_SORT_RANK_DOWN"));
}

void LobbyScene_OccuaptionCitizenPanel::UpdateSortType() {
  // The sort type's value is the index into these names, so the array must follow the order of the
  // enum. The range test below keeps an unknown value from reading past the end.
  static constexpr const char* kNames[] = {"AP", "DP", "Level"};
  const int type = static_cast<int>(m_eSortType);
  SetText(GetGameObject(), "NowSortType", type >= 0 && type <= 2 ? kNames[type] : "");
}

void LobbyScene_OccuaptionCitizenPanel::UpdateCitizenList() {
  // The list is collected afresh, so changes to the player's citizens since the last call are
  // taken in.
  m_lTempCitizenList.clear();
  for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
    if (citizen && citizen->m_pData->m_iGrade == 2) m_lTempCitizenList.push_back(citizen);
  }
  // Sorted before the rows are made, because row i simply shows entry i.
  CitizenListSort();
  if (m_pCitizenGrid == nullptr) return;
  panelui::ClearChildren(*m_pCitizenGrid);
  if (m_pCitizenContent != nullptr) {
    for (std::size_t i = 0; i < m_lTempCitizenList.size(); ++i) {
      engine::GameObject& row = m_pCitizenContent->Instantiate(m_pCitizenGrid);
      row.SetName("Row" + std::to_string(i));
      if (auto* content = row.GetComponent<LobbyScene_OccuaptionCitizenContent>()) content->Init(m_lTempCitizenList[i]);
    }
  }
  // The grid is arranged once, after the last row has been added; until then the new rows have no
  // places of their own.
  if (auto* grid = m_pCitizenGrid->GetComponent<engine::ui::Grid>()) grid->Reposition();
}

void LobbyScene_OccuaptionCitizenPanel::CitizenListSort() {
  const CharacterManager& characters = CharacterManager::GetInst();
  // All three sorts come down to one number per citizen, so the comparison below needs no cases.
  // An unknown sort type falls back to AP.
  auto value = [&](const CharacterManager::CharacterOwn& c) {
    switch (m_eSortType) {
      case SortType::DP: return characters.GetCharacterNowDp(c);
      case SortType::Level: return characters.GetCitizenLevelByExp(c.GetExp());
      case SortType::AP:
      default: return characters.GetCharacterAp(c);
    }
  };
  // Up lists the largest value first, Down the smallest.
  const bool isUp = m_eSortRank == SortRank::Up;
  std::sort(m_lTempCitizenList.begin(), m_lTempCitizenList.end(), [&](const auto& a, const auto& b) {
    // Both comparisons are strict, as std::sort requires: with >= two equal citizens would each
    // come before the other, which is undefined behaviour. The order among equals is not fixed.
    return isUp ? value(*a) > value(*b) : value(*a) < value(*b);
  });
}

void LobbyScene_OccuaptionCitizenPanel::UpdateSortRankBtn() {
  // The direction is turned before the two updates, which read it for the button and for the
  // order.
  m_eSortRank = m_eSortRank == SortRank::Up ? SortRank::Down : SortRank::Up;
  UpdateSortRank();
  UpdateCitizenList();
}

void LobbyScene_OccuaptionCitizenPanel::SetSortType(SortType sortType) {
  m_eSortType = sortType;
  UpdateSortType();
  UpdateCitizenList();
}

void LobbyScene_OccuaptionCitizenPanel::SortTypeBtn() {
  // A toggle: the sort button opens and closes the menu with it, and a chosen entry uses it to
  // close the menu.
  if (m_pSortTypeList != nullptr) m_pSortTypeList->SetActive(!m_pSortTypeList->IsActiveSelf());
}

void LobbyScene_OccuaptionCitizenPanel::FuelChargeBtn() {
  // ClosePanel could open the campaign map behind the inventory, so the plain close is used.
  OnlyClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) {
    lobby->OpenItemListPanel(true, kInventoryFuel, kInventoryOccupationCitizenList);
  }
}

void LobbyScene_OccuaptionCitizenPanel::AllRpCureBtn() {
  // The same offer as on the map, under a state of its own.
  OfferRpCure(Lobby(), UI_OkCancel::State::AllRpCureOccupationCitizenListPanel);
}

void LobbyScene_OccuaptionCitizenPanel::DirectGuideBtn() { OpenGuide(*this, kGuideOccupationCitizenList); }

// --- its rows and sort entries --------------------------------------------------------------------------------

void LobbyScene_OccuaptionCitizenContent::Init(const CharacterManager::CharacterOwnPtr& characterOwn) {
  // Stored before the test, so a row without a citizen holds null and its click does nothing.
  m_pCharacterOwn = characterOwn;
  if (!characterOwn) return;
  engine::GameObject& row = GetGameObject();
  // A citizen on auto exploration shows the Auto mark and its own back plate in place of AP and
  // DP.
  const bool isAway = MapManager::GetInst().IsAutoExploreCharacter(characterOwn->m_iId);
  occupationrows::DrawCitizenRow(row, *characterOwn);
  panelui::SetShown(row, "Ap", !isAway);
  panelui::SetShown(row, "Dp", !isAway);
  panelui::SetShown(row, "Auto", isAway);
  if (auto* picture = row.GetComponent<engine::ui::Sprite>()) {
    picture->SetSpriteName(isAway ? "invasion_chabox_auto" : "invasion_chabox");
  }
}

void LobbyScene_OccuaptionCitizenContent::OnClick() {
  // Asked again at the click, since the citizen may have left on auto exploration after the row
  // was drawn.
  if (!m_pCharacterOwn || MapManager::GetInst().IsAutoExploreCharacter(m_pCharacterOwn->m_iId)) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  // The list is closed without opening the map. If the panel is absent or of another type the cast
  // gives null and the card still opens.
  if (auto* list = dynamic_cast<LobbyScene_OccuaptionCitizenPanel*>(LobbyScene_Controller::PanelOf(lobby->m_pOccupationCitizenListPanel))) {
    list->OnlyClosePanel();
  }
  // The citizen is handed over through the lobby and not as an argument, so it is set before the
  // card opens.
  lobby->m_pSelectCharacter = m_pCharacterOwn;
  lobby->OpenCitizenInfoPanel(kCitizenInfoInvasionSelect);
}

void LobbyScene_OccupationSortContent::OnClick() {
  if (m_pPanel == nullptr) return;
  // Does the work of SetSortType in the same order: the type first, then the name and list that
  // depend on it.
  m_pPanel->m_eSortType = m_eSortType;
  m_pPanel->UpdateSortType();
  m_pPanel->UpdateCitizenList();
  // An entry can be clicked only while the menu is open, so the toggle closes it here.
  m_pPanel->SortTypeBtn();
}
