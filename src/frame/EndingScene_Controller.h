#pragma once
// EndingScene_Controller: the ending scene ("EndingScene"), shown instead of the lobby
// after the expedition that clears the last boss map. It fades in a comment and then a
// list of texts, shows a close button, and its OK returns to the lobby.
//
// Timeline from the scene's start (all fades linear): "Comment" 0 -> 1 in 1 s; then "Label"
// and every child of "Grid" are shown at alpha 0; after 1 s they fade 0 -> 1 together in
// 1 s; after a further 1 s "CloseBtn" shows. The close button is the only way out, at the
// earliest 4 s after the start.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}

class EndingScene_Controller : public engine::Component {
 public:
  static constexpr const char* kSceneName = "EndingScene";

  // --- fields (set in the scene) ---------------------------------------------------------
  /// The ending panel; its children are "CloseBtn", "Comment", "Label" and "Grid" (with
  /// any number of children).
  engine::Ref<engine::GameObject> m_pEndingPanel;
  /// The font given to every label under "UI Root".
  std::string m_pFont;

  /// Gives the font to the labels, stops the clip "explore", shows the panel with only
  /// "Comment" (at alpha 0) and starts the timeline.
  void Start() override;
  /// Bound to "CloseBtn": clears the profile's m_isAllClear and fades to "LobbyScene".
  void OkBtn();

  /// The running timeline (inactive once it has ended).
  const engine::tween::Sequence& GetSequence() const { return m_kSequence; }

 private:
  engine::tween::Sequence m_kSequence;
};

/// Builds the ending scene: "UI Root" with "EndingPanel" (its "Comment", "Label", "Grid"
/// with the credit rows, and "CloseBtn" bound to OkBtn), and "SceneController" with the
/// controller.
void BuildEndingScene();
