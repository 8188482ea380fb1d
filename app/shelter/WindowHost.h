#pragma once
// The window front end around the client's frame loop: input before each frame, the
// scene drawn after it, and screenshots when a scene loads, a popup opens and the run ends.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/App.h"
#include "platform/window/FrontEnd.h"

class WindowHost final : public IAppHost {
 public:
  explicit WindowHost(std::unique_ptr<platform::window::FrontEnd> frontEnd) : m_pFrontEnd(std::move(frontEnd)) {}

  void BeforeFrame() override { m_pFrontEnd->BeforeFrame(); }
  void AfterFrame() override { m_pFrontEnd->AfterFrame(); }
  void OnRunEnd() override {
    m_pFrontEnd->ReportFrameStats();
    m_pFrontEnd->TakeScreenshot("end");
  }

  /// "scene LobbyScene" asks for a screenshot once the scene has faded in, "popup OkCancel
  /// 16 ..." for one of the frame the popup opened in; tagged "scene-LobbyScene" and
  /// "popup-OkCancel-16".
  void OnTraceLine(std::string_view line) override {
    if (line.starts_with("scene ")) {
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
  std::unique_ptr<platform::window::FrontEnd> m_pFrontEnd;
};
