#pragma once
// SceneControllerBase: the part that the controllers of the login, lobby, play and invasion
// scenes share. It implements the four contract calls of ISceneController by forwarding them
// to the scene's feedback panel, which the opening calls first make active.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frame/ISceneController.h"
#include "frame/UI_FeedbackPanel.h"

/// Base of the scene controllers on the object "SceneController". Derived controllers name
/// their kind (GetControllerKind) and set m_pFeedBackPanel in their scene; when it is unset,
/// the panel at "UI Root/FeedbackPanel" is used. Without a feedback panel every call does
/// nothing, so a scene without popups never fails in its error path.
class SceneControllerBase : public engine::Component, public ISceneController {
 public:
  /// The scene's popup host.
  engine::Ref<UI_FeedbackPanel> m_pFeedBackPanel;

  /// m_pFeedBackPanel, or the scene's "UI Root/FeedbackPanel" (kept once found), or null.
  UI_FeedbackPanel* GetFeedbackPanel();

  /// Feedback panel's object on, then UI_FeedbackPanel::OpenLoadingPanel.
  void OpenLoadingPanel(const std::string& text) override;
  /// UI_FeedbackPanel::CloseLoadingPanel only.
  void CloseLoadingPanel() override;
  /// Feedback panel's object on, then UI_FeedbackPanel::OpenOkPanel.
  void OpenOkPanel(const std::string& text, UI_Ok::State state) override;
  /// Feedback panel's object on, then UI_FeedbackPanel::OpenOkCancelPanel with the side data
  /// (the login controller overrides this to drop it).
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                         std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) override;

 protected:
  /// The feedback panel with its object made active, or null.
  UI_FeedbackPanel* ActivatedFeedbackPanel();
};
