// Sections: page sets (ids, building, registration), the tutorial panel, paging.

#include "lobby/Tutorial_PagePanel.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/ResourcesManager.h"
#include "lobby/LobbySceneParts.h"

namespace {

constexpr const char* kAtlas = "lobby";
/// Above the lobby's and the stage's panels and above the common popups (depth 1000).
constexpr int kTutorialPanelDepth = 2000;
/// A page set has at most this many pages.
constexpr int kMaxPages = 9;

std::string PageTextId(std::string_view id, int page) {
  return "TUTORIAL_PAGE_" + std::string(id) + "_" + std::to_string(page);
}

/// Builds the page set `id` on `root` (named "TutorialBack_<id>" by the resource).
void BuildPageSet(engine::GameObject& root, const std::string& id) {
  using panelui::ButtonAt;
  using panelui::Node;
  using panelui::Picture;
  using panelui::Text;
  auto& panel = root.AddComponent<Tutorial_PagePanel>();
  // The back covers the screen, so a tap beside the buttons reaches neither a panel nor the
  // shelter.
  Picture(root, "BackGround", kAtlas, "tutorial_bg", 0.0f, 0.0f, 1080.0f, 1920.0f, 0).SetHitArea(true);
  const LanguageManager& texts = LanguageManager::GetInst();
  int pages = 0;
  while (pages < kMaxPages && texts.HasText(PageTextId(id, pages + 1))) ++pages;
  if (pages == 0) pages = 1;
  for (int page = 1; page <= pages; ++page) {
    engine::GameObject& object = Node(root, "Page" + std::to_string(page), 0.0f, 200.0f);
    Picture(object, "Picture", kAtlas, "tutorial_" + id + "_" + std::to_string(page), 0.0f, 250.0f, 800.0f, 500.0f, 1);
    Text(object, "Label", 0.0f, -200.0f, 2, texts.GetText(PageTextId(id, page)));
    panel.m_lTutorialPageList.emplace_back(&object);
  }
  panel.m_pContentNum = &Text(root, "ContentNum", 0.0f, -600.0f, 3);
  engine::Ref<Tutorial_PagePanel> self(&panel);
  ButtonAt(root, "PrevStepBtn", kAtlas, "tutorial_btn_prev", -300.0f, -600.0f, 200.0f, 100.0f, 3, [self] {
    if (Tutorial_PagePanel* p = self.Get()) p->PrevContent();
  });
  ButtonAt(root, "NextStepBtn", kAtlas, "tutorial_btn_next", 300.0f, -600.0f, 200.0f, 100.0f, 3, [self] {
    if (Tutorial_PagePanel* p = self.Get()) p->NextContent();
  });
}

}  // namespace

// --- page sets -------------------------------------------------------------------------------------

const std::vector<std::string>& Tutorial_PagePanel::PageIds() {
  static const std::vector<std::string> kIds = [] {
    std::vector<std::string> ids;
    for (int i = 1; i <= 19; ++i) ids.push_back(std::to_string(i));
    ids.emplace_back("dead");
    return ids;
  }();
  return kIds;
}

void Tutorial_PagePanel::RegisterPageSets() {
  for (const std::string& id : PageIds()) {
    const std::string name = "TutorialBack_" + id;
    ResourceRegistry::GetInst().Register(
        "UI/" + name,
        std::make_shared<const engine::Prefab>(name, [id](engine::GameObject& root) { BuildPageSet(root, id); }));
  }
}

// --- the tutorial panel -------------------------------------------------------------------------------

engine::GameObject& Tutorial_PagePanel::BuildTutorialPanel(engine::GameObject& uiRoot, std::function<void()> onSkip) {
  engine::GameObject& panel = panelui::Node(uiRoot, "TutorialPanel");
  panel.AddComponent<engine::ui::Panel>().SetDepth(kTutorialPanelDepth);
  engine::GameObject& skip = panelui::ButtonAt(panel, "TutorialSkipBtn", kAtlas, "tutorial_btn_skip", 400.0f, 850.0f,
                                               200.0f, 90.0f, 10, std::move(onSkip));
  panelui::Text(skip, "Label", 0.0f, 0.0f, 11, LanguageManager::GetInst().GetText("TUTORIAL_SKIP"));
  panel.SetActive(false);
  return panel;
}

// --- paging ------------------------------------------------------------------------------------------

void Tutorial_PagePanel::ShowPage(int index, bool shown) {
  if (index < 0 || index >= static_cast<int>(m_lTutorialPageList.size())) return;
  if (engine::GameObject* page = m_lTutorialPageList[static_cast<std::size_t>(index)].Get()) page->SetActive(shown);
}

void Tutorial_PagePanel::OpenPanel() {
  for (int i = 0; i < static_cast<int>(m_lTutorialPageList.size()); ++i) ShowPage(i, false);
  m_iNowContent = -1;
  NextContent();
}

void Tutorial_PagePanel::NextContent() {
  if (m_iNowContent >= 0) ShowPage(m_iNowContent, false);
  ++m_iNowContent;
  if (m_iNowContent < static_cast<int>(m_lTutorialPageList.size())) {
    UpdateContent();
    return;
  }
  // The set is gone for the player at once (hidden); the object itself goes when the next
  // set opens or the scene ends, since this runs inside the tap of its own button.
  engine::GameObject& set = GetGameObject();
  set.SetActive(false);
  TutorialManager::Instance().NextStep();
}

void Tutorial_PagePanel::PrevContent() {
  if (m_iNowContent <= 0) return;
  ShowPage(m_iNowContent, false);
  --m_iNowContent;
  UpdateContent();
}

void Tutorial_PagePanel::UpdateContent() {
  if (engine::GameObject* prev = GetGameObject().FindChild("PrevStepBtn")) prev->SetActive(m_iNowContent != 0);
  if (m_pContentNum != nullptr) {
    m_pContentNum->SetText(std::to_string(m_iNowContent + 1) + " / " + std::to_string(m_lTutorialPageList.size()));
  }
  ShowPage(m_iNowContent, true);
}
