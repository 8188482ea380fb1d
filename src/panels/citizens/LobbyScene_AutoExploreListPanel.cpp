// The automatic-expedition list and its theme rows.

#include "panels/citizens/LobbyScene_AutoExploreListPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

// Fills the theme table from MapManager at each opening and lets a row's button act on the theme
// it was given. OpenPanel clears the table, makes a row per theme and passes the theme to Init,
// which keeps the pointer and draws the row. Init and AutoExploreBtn both test the cleared flag
// before the character serial, so a row's look and its action follow the same order. The button
// reads the theme's fields at the press, not a copy taken when the row was drawn.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

constexpr int kCheckListExplore = 2;
constexpr int kPickerAutoExploreAlram = 0;

}  // namespace

void LobbyScene_AutoExploreListPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  // The base call has already run, so a scene without the table or the row template still gets the
  // base opening and only the rows are left out.
  if (m_pAutoExploreListTable == nullptr || !m_pAutoExploreListContent) return;
  engine::GameObject& table = m_pAutoExploreListTable->GetGameObject();
  panelui::ClearChildren(table);
  for (const MapManager::ThemaDataPtr& thema : *MapManager::GetInst().m_lThemaDataList) {
    if (!thema) continue;
    engine::GameObject& row = m_pAutoExploreListContent->Instantiate(&table);
    row.SetName("Thema" + std::to_string(thema->m_iId));
    if (auto* content = row.GetComponent<LobbyScene_AutoExploreListContent>()) content->Init(thema);
  }
  // The grid is laid out once, after the last row exists. The scroll view is reset after that, so
  // that it starts from the finished layout.
  m_pAutoExploreListTable->Reposition();
  if (engine::GameObject* view = table.GetParent()) {
    if (auto* scroll = view->GetComponent<engine::ui::ScrollView>()) scroll->ResetPosition();
  }
}

void LobbyScene_AutoExploreListContent::Init(MapManager::ThemaDataPtr data) {
  m_pThemaData = std::move(data);
  if (!m_pThemaData) return;
  const MapManager::ThemaData& thema = *m_pThemaData;
  engine::GameObject& row = GetGameObject();
  const std::string id = std::to_string(thema.m_iId);
  SetText(row, "Name", Text("MAP_THEMA_NAME_" + id));
  SetSprite(row, "BackGround", "auto_thumbnail_" + id);
  // All three state blocks start hidden because the branches below only switch blocks on. A state
  // that matches no case therefore shows none of them.
  for (const char* part : {"State/Lock", "State/Explore", "State/Die"}) SetShown(row, part, false);
  // A null key keeps the label the row template came with.
  const auto button = [&](const char* sprite, const char* key) {
    SetSprite(row, "InfoBtn", sprite);
    if (key != nullptr) SetText(row, "InfoBtn/Label", Text(key));
  };
  const auto explore = [&](bool lock, const char* sprite, const char* key) {
    SetShown(row, "State/Explore", true);
    SetShown(row, "State/Explore/Lock", lock);
    SetSprite(row, "State/Explore", sprite);
    SetText(row, "State/Explore/Label", Text(key));
  };
  // This test comes before the serial, so an uncleared theme draws as locked even if it names a
  // character.
  if (!thema.m_isClear) {
    SetShown(row, "State/Lock", true);
    button("auto_content_red_btn", "AUTO_EXPLORE_IMPOSSIBLE");
    return;
  }
  if (thema.m_iAECharacterSrl == 0) {
    explore(true, "auto_content_icon_nothing", "AUTO_EXPLORE_NOT_ENTRY");
    button("auto_content_btn", "AUTO_EXPLORE_START");
    return;
  }
  switch (thema.m_iAECharacterState) {
    case 1:
      explore(false, "auto_content_icon_ing", "AUTO_EXPLORE_ING");
      button("auto_content_yellow_btn", "AUTO_EXPLORE_TRACE");
      break;
    case 2:
      explore(false, "auto_content_icon_return", "AUTO_EXPLORE_RETURN");
      button("auto_content_yellow_btn", "AUTO_EXPLORE_TRACE");
      break;
    case 3:
    case 4:
      SetShown(row, "State/Die", true);
      button("auto_content_yellow_btn", "AUTO_EXPLORE_TRACE");
      break;
    // A character in a state outside 1 to 4 gets the yellow button, but no state block and no new
    // label.
    default: button("auto_content_yellow_btn", nullptr); break;
  }
}

void LobbyScene_AutoExploreListContent::AutoExploreBtn() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || !m_pThemaData) return;
  const MapManager::ThemaData& thema = *m_pThemaData;
  MapManager& maps = MapManager::GetInst();
  // The selection is set before the branches, so it changes even when a locked theme only gets a
  // message.
  maps.SetNowSelectThema(thema.m_iId);
  if (thema.m_isClear && thema.m_iAECharacterSrl != 0) {
    if (lobby->m_pLobbyWebRequest == nullptr) return;
    MapManager::AutoExploreInfo info;
    info.m_iCharacterSrl = thema.m_iAECharacterSrl;
    info.m_iThemaId = thema.m_iId;
    // The list stays open while the request runs. Nothing here opens the info panel.
    lobby->m_pLobbyWebRequest->AutoExploreUpdate({info}, kCheckListExplore);
    return;
  }
  if (thema.m_isClear) {
    lobby->CloseAutoExploreListPanel();
    lobby->OpenAutoExploreCitizenListPanel(kPickerAutoExploreAlram, true);
    return;
  }
  // The first map of the theme with a boss rate other than 0 gives the message its map name. If
  // maps 11 and 12 have rate 0 and map 13 has 5, the text uses "MAP_13".
  int bossMap = 0;
  for (const auto& map : *maps.m_lMapDataList) {
    if (map && map->m_iThemaId == thema.m_iId && map->m_iBossRate != 0) {
      bossMap = map->m_iId;
      break;
    }
  }
  lobby->OpenOkPanel(LanguageManager::GetInst().GetText("AUTO_EXPLORE_CONDITION_NOT", Text("MAP_" + std::to_string(bossMap)),
                                                         Text("MAP_THEMA_NAME_" + std::to_string(thema.m_iId))),
                     UI_Ok::State::Normal);
}
