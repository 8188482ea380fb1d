#pragma once
// The tutorial's paged explanation panel and the UI resources the tutorial shows: the page
// sets "TutorialBack_<id>" (ids "1" to "19" and "dead") and the scenes' "TutorialPanel"
// with its skip button.
//
// A page set is built in code: a full-screen back that keeps taps off the shelter, one page
// per text of the language tables ("TUTORIAL_PAGE_<id>_1", "_2", ... while the text exists;
// at least one page), the counter "ContentNum" and the buttons "PrevStepBtn" and
// "NextStepBtn".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Label;
}
}  // namespace engine

/// One page set: one page visible at a time, forward and back; past the last page the
/// tutorial goes on and the set removes itself.
class Tutorial_PagePanel : public engine::Component {
 public:
  /// The ids of the page sets.
  static const std::vector<std::string>& PageIds();
  /// Registers the page sets as UI resources "UI/TutorialBack_<id>" (each built on use, so
  /// the texts are those of the language loaded then).
  static void RegisterPageSets();
  /// Builds the scene's "TutorialPanel" under `uiRoot` (hidden, above every panel and popup)
  /// with its "TutorialSkipBtn" running `onSkip`.
  static engine::GameObject& BuildTutorialPanel(engine::GameObject& uiRoot, std::function<void()> onSkip);

  /// Hides every page, index -1, then NextContent.
  void OpenPanel();
  /// Hides the visible page and shows the next; past the last page advances the tutorial
  /// and destroys the page set at once.
  void NextContent();
  /// Hides the visible page and shows the previous; on the first page nothing changes.
  void PrevContent();
  /// Shows the page at the index, the previous button unless on the first page, and the
  /// counter "n / count".
  void UpdateContent();

  engine::ui::Label* m_pContentNum = nullptr;
  std::vector<engine::Ref<engine::GameObject>> m_lTutorialPageList;
  int m_iNowContent = -1;

 private:
  void ShowPage(int index, bool shown);
};
