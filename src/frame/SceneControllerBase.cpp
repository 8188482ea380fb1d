/*
 * Forwards popup requests to the scene's feedback panel, found on demand. Opening calls go through
 * ActivatedFeedbackPanel, which switches the panel's object on before the popup opens; closing
 * goes through GetFeedbackPanel alone.
 */
#include "frame/SceneControllerBase.h"

#include <utility>

#include "engine/core/GameObject.h"

UI_FeedbackPanel* SceneControllerBase::GetFeedbackPanel() {
  // A failed search leaves the reference empty, so the next call searches again and finds a panel
  // added later.
  if (!m_pFeedBackPanel) {
    m_pFeedBackPanel = UI_FeedbackPanel::FindInScene();
  }
  return m_pFeedBackPanel.Get();
}

UI_FeedbackPanel* SceneControllerBase::ActivatedFeedbackPanel() {
  UI_FeedbackPanel* panel = GetFeedbackPanel();
  if (panel != nullptr) {
    panel->GetGameObject().SetActive(true);
  }
  return panel;
}

void SceneControllerBase::OpenLoadingPanel(const std::string& text) {
  if (UI_FeedbackPanel* panel = ActivatedFeedbackPanel()) {
    panel->OpenLoadingPanel(text);
  }
}

void SceneControllerBase::CloseLoadingPanel() {
  // Uses the plain lookup so that closing does not switch on a hidden panel.
  if (UI_FeedbackPanel* panel = GetFeedbackPanel()) {
    panel->CloseLoadingPanel();
  }
}

void SceneControllerBase::OpenOkPanel(const std::string& text, UI_Ok::State state) {
  if (UI_FeedbackPanel* panel = ActivatedFeedbackPanel()) {
    panel->OpenOkPanel(text, state);
  }
}

void SceneControllerBase::OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                                            std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) {
  if (UI_FeedbackPanel* panel = ActivatedFeedbackPanel()) {
    panel->OpenOkCancelPanel(text, state, isImg, std::move(sideData));
  }
}
