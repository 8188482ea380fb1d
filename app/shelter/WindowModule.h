#pragma once
// The window front end lives in a module of its own, shelter-window.so beside the
// executable, loaded only when the game opens a window or writes screenshots. A headless
// run then never maps SDL, its fonts and the display and sound libraries they bring, which
// is most of what starting the client costs. The module takes the engine, the settings and
// the standard library from the executable (which exports its symbols), so there is one
// copy of each.

#include <memory>
#include <ostream>
#include <string>

#include "game/App.h"

struct WindowModuleRequest {
  /// Headless screenshots on the software renderer instead of a window.
  bool m_isHeadless = false;
  float m_fScale = 0.5f;
  bool m_isSoftwareRenderer = false;
  std::string m_strScreenshotDir;
  bool m_isFrameStats = false;
  /// The first frame brings back the stored window size (not when a scale was asked for).
  bool m_isRestoreSize = true;
};

/// Makes the window host: true with `host` set, or false with `error` saying why. Screenshot
/// and frame-stats lines go to `report`.
using WindowModuleMakeHost = bool (*)(const WindowModuleRequest& request, std::ostream& report,
                                      std::shared_ptr<IAppHost>& host, std::string& error);

inline constexpr const char* kWindowModuleEntry = "shelter_window_make_host";
inline constexpr const char* kWindowModuleFile = "shelter-window.so";
