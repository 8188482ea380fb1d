// The guide list, its rows and the guide page.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "frame/PanelUi.h"
#include "panels/options/OptionPanels.h"

namespace {

// Shows the list of guides and the page of a single guide, and leads the player back to where they
// came from. Each panel stores the state it was opened with, and its closing uses that state to
// choose which panel to open next. A tapped row hides the list and opens the page in state
// GuideList, so closing the page brings the list back. Texts are found by keys made of a prefix
// and the guide's id.
std::string PageText(std::string_view prefix, int id) {
  return LanguageManager::GetInst().GetText(std::string(prefix) + std::to_string(id));
}

// Starts at the object itself and climbs, resetting the nearest scroll view and no other; without
// one it does nothing.
void ScrollToTop(engine::GameObject& object) {
  for (engine::GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    if (auto* view = at->GetComponent<engine::ui::ScrollView>()) {
      view->ResetPosition();
      return;
    }
  }
}

/// The state of the panel on `object` as its router reports it (0 without a panel).
int StateOf(engine::GameObject* object) {
  LobbyPanel* panel = LobbyScene_Controller::PanelOf(object);
  // Reopening a panel with the state it still holds keeps its own way back intact.
  return panel != nullptr ? panel->GetPanelState() : 0;
}

}  // namespace

// --- list rows ----------------------------------------------------------------------------

void LobbyScene_GuideListContent::Init(std::shared_ptr<GuideManager::GuideData> data) {
  m_pGuideData = std::move(data);
  // Reads the member because data was moved from above. A row without a guide asks for
  // "GUIDE_TITLE_0".
  panelui::SetText(GetGameObject(), "Label", PageText("GUIDE_TITLE_", m_pGuideData ? m_pGuideData->m_iId : 0));
}

// Calling the list's ClosePanel here would also open the panel behind it, such as the settings,
// along with the page.
void LobbyScene_GuideListContent::OpenGuide() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || !m_pGuideData) return;
  // The list is hidden without its closing logic: the page reopens it when it closes.
  if (lobby->m_pGuideListPanel != nullptr) lobby->m_pGuideListPanel->SetActive(false);
  lobby->OpenGuidePanel(m_pGuideData->m_iId, static_cast<int>(LobbyScene_GuidePanel::PanelState::GuideList));
}

// --- the list -----------------------------------------------------------------------------

void LobbyScene_GuideListPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  OpenPanel(static_cast<PanelState>(args.state));
}

void LobbyScene_GuideListPanel::OpenPanel(PanelState state) {
  GetGameObject().SetActive(true);
  m_ePanelState = state;
  // The panel is already shown and its state stored, so closing still works when the grid or row
  // template is missing.
  if (m_pGrid == nullptr || m_pGuideListContent == nullptr) return;
  // The rows of the last opening go first, or each reopening would add the guides again.
  panelui::ClearChildren(*m_pGrid);
  for (const auto& guide : GuideManager::GetInst().m_lGuideList) {
    engine::GameObject& row = m_pGuideListContent->Instantiate(m_pGrid);
    if (auto* content = row.GetComponent<LobbyScene_GuideListContent>()) content->Init(guide);
  }
  // Runs once after the last row is added, and before the scroll reset, which then works on the
  // finished layout.
  if (auto* grid = m_pGrid->GetComponent<engine::ui::Grid>()) grid->Reposition();
  ScrollToTop(*m_pGrid);
}

void LobbyScene_GuideListPanel::ClosePanel() {
  LobbyScene_Controller* lobby = Lobby();
  // This panel closes before the next one opens. The base part runs even without a lobby; only the
  // way back is skipped.
  LobbyPanel::ClosePanel();
  if (lobby == nullptr) return;
  switch (m_ePanelState) {
    case PanelState::Option:
      lobby->OpenSettingPanel();
      break;
    case PanelState::CitizenInfo:
      lobby->OpenCitizenInfoPanel(StateOf(lobby->m_pCitizenInfoPanel));
      break;
    case PanelState::RoomList:
      lobby->OpenRoomPanel(StateOf(lobby->m_pRoomPanel));
      break;
    case PanelState::UnlockRoom:
      lobby->OpenUnLockRoomPanel();
      break;
    case PanelState::MapSelect:
      lobby->OpenMapSelectPanel();
      break;
    case PanelState::PvP:
      // This panel is opened through its own component, not a lobby method, hence the separate
      // null check.
      if (lobby->m_pLobbyPvP != nullptr) lobby->m_pLobbyPvP->OpenPvPPanel();
      break;
  }
}

// --- one page -----------------------------------------------------------------------------

void LobbyScene_GuidePanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  std::shared_ptr<GuideManager::GuideData> data = GuideManager::GetInst().GetGuideData(args.id);
  // A local copy gives both cases the same type. For an unknown id such as 42 only m_iId is set,
  // and the title key becomes "GUIDE_TITLE_42".
  GuideManager::GuideData page;
  if (data) {
    page = *data;
  } else {
    page.m_iId = args.id;  // a page the catalogue lacks shows its text keys
  }
  OpenPanel(page, static_cast<PanelState>(args.state));
}

void LobbyScene_GuidePanel::OpenPanel(const GuideManager::GuideData& data, PanelState state) {
  GetGameObject().SetActive(true);
  m_ePanelState = state;
  const engine::GameObject& root = GetGameObject();
  panelui::SetText(root, "Title", PageText("GUIDE_TITLE_", data.m_iId));
  if (m_pGuideGrid == nullptr) return;
  panelui::SetSprite(*m_pGuideGrid, "GuideInfo/Sprite", data.m_strImgName);
  panelui::SetText(*m_pGuideGrid, "GuideInfo/Summary", PageText("GUIDE_SUMMARY_", data.m_iId));
  panelui::SetText(*m_pGuideGrid, "GuideInfo/Explain", PageText("GUIDE_EXPLAIN_", data.m_iId));
  // The explanation sits under the summary, pushed down by the summary's wrapped height.
  engine::GameObject& summary = panelui::Child(*m_pGuideGrid, "GuideInfo/Summary");
  engine::GameObject& explain = panelui::Child(*m_pGuideGrid, "GuideInfo/Explain");
  // Measured after the text is set, since the wrapped height depends on it.
  const float summaryHeight = panelui::LabelAt(*m_pGuideGrid, "GuideInfo/Summary").GetHeight();
  const engine::Vector3 summaryAt = summary.GetTransform().GetLocalPosition();
  const engine::Vector3 explainAt = explain.GetTransform().GetLocalPosition();
  // With the summary at y 200 and 80 high, the explanation goes to 200 - 80 - 50 = 70. Its x stays
  // as laid out.
  explain.GetTransform().SetLocalPosition({explainAt.x, summaryAt.y - summaryHeight - 50.0f, 0.0f});
  // The page background covers the whole page height, so all of it can be dragged.
  if (m_pGuideBack != nullptr) {
    if (auto* back = m_pGuideBack->GetComponent<engine::ui::Widget>()) {
      // Heights are halved because positions are taken as centres: y 200 with height 80 gives a
      // top of 240.
      const float top = summaryAt.y + summaryHeight * 0.5f;
      // Read again because the explanation was just moved; explainAt still holds the old y.
      const engine::Vector3 placed = explain.GetTransform().GetLocalPosition();
      const float explainHeight = panelui::LabelAt(*m_pGuideGrid, "GuideInfo/Explain").GetHeight();
      const float low = placed.y - explainHeight * 0.5f;
      back->SetSize(590.0f, top - low);
      // The midpoint centres the background on the text. With top 240 and an explanation 300 high
      // at y 70, low is -80, so the height is 320 and the centre 80.
      m_pGuideBack->GetTransform().SetLocalPosition({0.0f, (top + low) * 0.5f, 0.0f});
    }
  }
  // Comes last, once texts and background have their final size.
  ScrollToTop(*m_pGuideGrid);
}

void LobbyScene_GuidePanel::ClosePanel() {
  LobbyScene_Controller* lobby = Lobby();
  LobbyPanel::ClosePanel();
  if (lobby == nullptr) return;
  // There is no default: a state not listed closes the page and opens nothing.
  switch (m_ePanelState) {
    case PanelState::CitizenInfo:
      lobby->OpenCitizenInfoPanel(StateOf(lobby->m_pCitizenInfoPanel));
      break;
    case PanelState::OccupationList:
      lobby->OpenOccupationPanel();
      break;
    case PanelState::OccupationCitizenList:
      lobby->OpenOccuatpionCitizenListPanel(StateOf(lobby->m_pOccupationCitizenListPanel));
      break;
    case PanelState::GuideList:
      // OpenGuide only hid the list, so it still holds its first state; opened from the options,
      // it returns as Option and later closes to the settings.
      lobby->OpenGuideListPanel(StateOf(lobby->m_pGuideListPanel));
      break;
  }
}
