#pragma once
// A scene controller for tests: implements the four contract calls by recording them, and
// keeps the state of its loading panel, so tests can check what the player would see.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frame/ISceneController.h"
#include "frame/PopupStates.h"

namespace testsupport {

class RecordingSceneController : public engine::Component, public ISceneController {
 public:
  enum class CallKind { OpenLoading, CloseLoading, Ok, OkCancel };

  /// One call as it arrived.
  struct Call {
    CallKind m_eKind = CallKind::OpenLoading;
    std::string m_strText;
    UI_Ok::State m_eOkState = UI_Ok::State::Normal;
    UI_OkCancel::State m_eOkCancelState = UI_OkCancel::State::Revival;
    bool m_isImg = false;
    std::shared_ptr<TolvyJson::JsonObjectCollection> m_pSideData;
  };

  explicit RecordingSceneController(SceneControllerKind kind = SceneControllerKind::Login) : m_eKind(kind) {}

  SceneControllerKind GetControllerKind() const override { return m_eKind; }

  void OpenLoadingPanel(const std::string& text) override {
    m_isLoadingOpen = true;
    m_strLoadingText = text;
    m_lCalls.push_back(Call{CallKind::OpenLoading, text, {}, {}, false, nullptr});
  }
  void CloseLoadingPanel() override {
    m_isLoadingOpen = false;
    m_lCalls.push_back(Call{CallKind::CloseLoading, {}, {}, {}, false, nullptr});
  }
  void OpenOkPanel(const std::string& text, UI_Ok::State state) override {
    m_lCalls.push_back(Call{CallKind::Ok, text, state, {}, false, nullptr});
  }
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state, bool isImg,
                         std::shared_ptr<TolvyJson::JsonObjectCollection> sideData) override {
    m_lCalls.push_back(Call{CallKind::OkCancel, text, {}, state, isImg, std::move(sideData)});
  }

  /// The calls of one kind, oldest first.
  std::vector<Call> CallsOf(CallKind kind) const {
    std::vector<Call> out;
    for (const Call& call : m_lCalls) {
      if (call.m_eKind == kind) out.push_back(call);
    }
    return out;
  }
  std::vector<Call> OkPopups() const { return CallsOf(CallKind::Ok); }
  std::vector<Call> OkCancelPopups() const { return CallsOf(CallKind::OkCancel); }
  void Clear() { m_lCalls.clear(); }

  SceneControllerKind m_eKind;
  bool m_isLoadingOpen = false;
  std::string m_strLoadingText;
  std::vector<Call> m_lCalls;
};

}  // namespace testsupport
