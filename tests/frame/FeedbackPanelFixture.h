#pragma once
// A fresh world with a "UI Root" and the feedback panel built under it, for the tests of the
// popups, the badges and the scene controllers. Every singleton they touch is reset before
// and after each test.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSystem.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "frame/UI_FeedbackPanel.h"
#include "game/App.h"
#include "model/BonusEventManager.h"
#include "net/PlayerManager.h"
#include "platform/Device.h"
#include "platform/Settings.h"

namespace testsupport {

class FeedbackPanelFixture : public ::testing::Test {
 protected:
  static constexpr const char* kOk = "UI Root/FeedbackPanel/OkBack";
  static constexpr const char* kOkCancel = "UI Root/FeedbackPanel/OkCancelBack";
  static constexpr const char* kImgOk = "UI Root/FeedbackPanel/ImgOkBack";
  static constexpr const char* kImgOkCancel = "UI Root/FeedbackPanel/ImgOkCancelBack";
  static constexpr const char* kBanish = "UI Root/FeedbackPanel/BanishOkCancelBack";
  static constexpr const char* kLoading = "UI Root/FeedbackPanel/LoadingPanel";
  static constexpr const char* kBack = "UI Root/FeedbackPanel/BlackBack";

  void SetUp() override {
    CleanAll();
    SoundManager::LoadBuiltInClips();
    m_pUiRoot = &engine::GameObject::Create("UI Root");
    m_pPanel = &BuildFeedbackPanel(*m_pUiRoot);
    m_hLog = engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Exception || type == engine::LogType::Error) {
        m_lErrors.emplace_back(message);
      }
    });
  }
  void TearDown() override {
    engine::LogHub::RemoveListener(m_hLog);
    CleanAll();
  }

  /// Every engine service and game singleton, as a fresh process has them.
  static void CleanAll() { App::ResetAll(); }

  UI_FeedbackPanel& Panel() { return *m_pPanel; }
  std::string Label(const std::string& path) { return m_kDriver.ReadLabel(path).value_or("<no label>"); }
  bool Shown(const std::string& path) { return m_kDriver.IsShown(path); }
  /// Taps through the real hit test and fails the test when the tap cannot be delivered.
  void Tap(const std::string& path) {
    const engine::ui::UiDriver::Result result = m_kDriver.Tap(path);
    ASSERT_TRUE(result.ok) << path << ": " << result.error;
  }

  engine::ui::UiDriver m_kDriver;
  engine::GameObject* m_pUiRoot = nullptr;
  UI_FeedbackPanel* m_pPanel = nullptr;
  std::vector<std::string> m_lErrors;
  engine::LogListenerHandle m_hLog;
};

}  // namespace testsupport
