// shelter-window.so: the client's window front end, loaded by the executable when it needs a
// window or screenshots (see app/shelter/WindowModule.h).

#include "WindowModule.h"

#include <memory>
#include <string>
#include <utility>

#include "WindowHost.h"
#include "platform/window/FrontEnd.h"

extern "C" __attribute__((visibility("default"))) bool shelter_window_make_host(const WindowModuleRequest& request,
                                                                                 std::ostream& report,
                                                                                 std::shared_ptr<IAppHost>& host,
                                                                                 std::string& error) {
  platform::window::FrontEndOptions frontEnd;
  frontEnd.m_kWindow.m_isHeadless = request.m_isHeadless;
  frontEnd.m_kWindow.m_fScale = request.m_fScale;
  frontEnd.m_kWindow.m_isSoftwareRenderer = request.m_isSoftwareRenderer;
  frontEnd.m_strScreenshotDir = request.m_strScreenshotDir;
  frontEnd.m_isFrameStats = request.m_isFrameStats;
  try {
    auto windowHost = std::make_shared<WindowHost>(std::make_unique<platform::window::FrontEnd>(std::move(frontEnd), report));
    windowHost->SetRestoreSize(request.m_isRestoreSize);
    host = std::move(windowHost);
    return true;
  } catch (const platform::window::FrontEndError& e) {
    error = e.what();
    return false;
  }
}

// The executable finds the entry by name; this checks that it keeps the declared type.
[[maybe_unused]] static constexpr WindowModuleMakeHost kEntryType = &shelter_window_make_host;
