#pragma once
// The window front end around the client's frame loop: input before each frame, the
// scene drawn after it, screenshots when a scene loads, a popup or a panel opens and the
// run ends, and the window's size kept in the stored settings from one run to the next.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/App.h"
#include "platform/Settings.h"
#include "platform/window/FrontEnd.h"

class WindowHost final : public IAppHost {
 public:
  explicit WindowHost(std::unique_ptr<platform::window::FrontEnd> frontEnd) : m_pFrontEnd(std::move(frontEnd)) {}

  /// Stored settings of the window's size (in window coordinates).
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";

  void BeforeFrame() override {
    if (!m_isSizeRestored) {
      // The stored settings are read once the game has opened them, before its first frame.
      m_isSizeRestored = true;
      if (m_isRestoreSize) {
        const platform::Settings& settings = platform::Settings::Get();
        m_pFrontEnd->GetWindow().Resize(settings.GetInt(kWidthKey, 0), settings.GetInt(kHeightKey, 0));
      }
    }
    m_pFrontEnd->BeforeFrame();
  }
  void AfterFrame() override { m_pFrontEnd->DrawFrame(); }
  void ShowFrame() override { m_pFrontEnd->ShowFrame(); }
  void OnRunEnd() override {
    platform::window::Window& window = m_pFrontEnd->GetWindow();
    if (!window.IsHeadless() && !window.IsFullScreen()) {
      platform::Settings& settings = platform::Settings::Get();
      settings.SetInt(kWidthKey, window.GetWidth());
      settings.SetInt(kHeightKey, window.GetHeight());
      settings.Save();
    }
    m_pFrontEnd->ReportFrameStats();
    m_pFrontEnd->TakeScreenshot("end");
  }

  /// Whether the first frame brings back the stored window size (not when the size was asked
  /// for on the command line).
  void SetRestoreSize(bool restore) { m_isRestoreSize = restore; }

  /// "scene LobbyScene" asks for a screenshot once the scene has faded in, "popup OkCancel
  /// 16 ..." for one of the frame the popup opened in; tagged "scene-LobbyScene" and
  /// "popup-OkCancel-16".
  void OnTraceLine(std::string_view line) override {
    if (line.starts_with("panel-open ")) {
      // Once its opening moves have played.
      m_pFrontEnd->RequestScreenshot("panel-" + std::string(line.substr(11)), kPanelFrames);
    } else if (line.starts_with("scene ")) {
      m_pFrontEnd->RequestScreenshot("scene-" + std::string(line.substr(6)), platform::window::FrontEnd::kFadeFrames);
    } else if (line.starts_with("popup ")) {
      std::string tag = "popup";
      std::string_view rest = line.substr(6);
      // The popup's kind and state, without its text.
      for (int word = 0; word < 2 && !rest.empty() && rest.front() != '"'; ++word) {
        const std::size_t end = rest.find(' ');
        tag += "-" + std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      }
      m_pFrontEnd->RequestScreenshot(tag);
    }
  }

  platform::window::FrontEnd& GetFrontEnd() { return *m_pFrontEnd; }

 private:
  /// Frames a panel takes to open.
  static constexpr int kPanelFrames = 20;

  std::unique_ptr<platform::window::FrontEnd> m_pFrontEnd;
  bool m_isRestoreSize = true;
  bool m_isSizeRestored = false;
};
