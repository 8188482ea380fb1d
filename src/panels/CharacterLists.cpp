// The citizen and mutant lists' shared sort controls, name order and waiting count.

#include "panels/CharacterLists.h"

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"

namespace characterlists {

namespace {

// Redraws the sort controls and waiting count of a character list and orders names for its sorts.
// The functions keep no state: each finds its widgets by name under the given root, so a caller
// must call again whenever the sort or the count changes. Label texts are looked up by key in
// LanguageManager.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

int CompareNames(const std::string& a, const std::string& b, bool isDown) {
  // Swapping the operands reverses the order: "Ann" against "Bob" gives -1 with isDown and 1
  // without.
  const int c = isDown ? a.compare(b) : b.compare(a);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void ShowSortType(const engine::GameObject& root, int type, std::span<const char* const> keys) {
  // With three keys, type 3 reads keys[2] and type 4 blanks the label. Without the lower bound,
  // type 0 would pass the size test and its index would wrap.
  const bool isKnown = type >= 1 && static_cast<std::size_t>(type) <= keys.size();
  panelui::SetText(root, "SortListBtn/Label", isKnown ? Text(keys[static_cast<std::size_t>(type) - 1]) : "");
}

void ShowSortRank(const engine::GameObject& root, bool isUp) {
  panelui::SetSprite(root, "SortRankBtn", isUp ? "invasion_button_up" : "invasion_button_down");
  panelui::SetText(root, "SortRankBtn/Label", Text(isUp ? "INVASION_CITIZEN_SORT_RANK_UP" : "INVASION_CITIZEN_SORT_RANK_DOWN"));
}

void ToggleShown(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(!object->IsActiveSelf());
}

void Hide(engine::GameObject* object) {
  if (object != nullptr) object->SetActive(false);
}

void PlaceSortControls(const engine::GameObject& root, bool withAllRemove) {
  if (withAllRemove) {
    panelui::SetLocal(root, "SortListBtn", 110.0f, 448.0f);
    // Button and pop-up both move left by 170 (280 to 110, 0 to -170), which keeps the entries
    // under the button.
    panelui::SetLocal(root, "SortTypeListPanel", -170.0f, 0.0f);
  } else {
    panelui::SetLocal(root, "SortListBtn", 280.0f, 448.0f);
    panelui::SetLocal(root, "SortTypeListPanel", 0.0f, 0.0f);
  }
  panelui::SetShown(root, "AllRemoveBtn", withAllRemove);
}

void ShowOutsideCount(const engine::GameObject& root, int count) {
  const int limit = GlobalManager::GetInst().GetConstValue_Int("MAX_OUTSIDE_CHARACTER_CNT");
  panelui::SetText(root, "Count", std::to_string(count) + "/" + std::to_string(limit));
  // A count equal to the limit keeps the ordinary colour; the next one turns it.
  panelui::SetColor(root, "Count", count > limit ? panelui::kExceeded : panelui::kOrdinary);
}

}  // namespace characterlists
