// shelter: the game client.
//
//   shelter [--config FILE] [--headless] [--script FILE] [--seconds N]
//           [--screenshots DIR] [--window-scale S] [--software-renderer] [--frame-stats]
//
// Runs the game at 60 frames per second from the login scene on, printing its trace (see
// src/game/Trace.h) on standard output. --headless runs frames as fast as they can (real
// time only while a server request is in flight); --script plays an input script (syntax
// in src/game/ScriptRunner.h and the README) and ends with it; --seconds ends a run
// without a script after that much game time. The run also ends when the game quits.
//
// Where there is a display (DISPLAY or WAYLAND_DISPLAY set) the game opens in a portrait
// window (the size it had at the end of the last run, else 540 x 960, or 1080 x 1920 times
// --window-scale; resizable, 9:16 with bars) and takes the mouse, touches and keys;
// --software-renderer draws it without the graphics card. With --screenshots it runs
// headless on the software renderer and writes a PNG of the screen at each scene change,
// popup and panel and at the end into DIR, printing "screenshot <path>" for each; it draws
// no other frame. Without a display and without --screenshots it runs headless and draws
// nothing. --help lists the options.
// --frame-stats prints at the end "frame-stats frames N late L median M ms p95 P ms" of the
// window's frames (late: longer than 1/60 s and 2 ms); F3 shows the same figures in the window.
//
// Configuration: the file (default config/dev.ini in the folder "content" beside the
// executable), overridden by the environment variables SHELTER_SERVER, SHELTER_DOWNLOAD,
// SHELTER_GEO_SERVICE, SHELTER_AES_KEY, SHELTER_AES_IV, SHELTER_DATA_DIR,
// SHELTER_SUPPORT_MAIL, SHELTER_CONTENT_DIR ... The key is never printed. The game's content
// is read from "content_dir" when it is set, else from the folder "content" beside the
// executable.
//
// Exit status: 0 done, 1 the script failed (the trace says where), 2 bad arguments,
// configuration or script, 3 a stored setting could not be written (the account may be lost).

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "WindowModule.h"
#include "game/App.h"

namespace {

constexpr const char* kUsage =
    "usage: shelter [--config FILE] [--headless] [--script FILE] [--seconds N]\n"
    "               [--screenshots DIR] [--window-scale S] [--software-renderer] [--frame-stats] [--help]\n";

constexpr const char* kOptions =
    "  --config FILE        configuration file (default: config/dev.ini in the content folder)\n"
    "  --headless           frames as fast as they go, no window (real time while a request is out)\n"
    "  --script FILE        play an input script, then end\n"
    "  --seconds N          without a script: end after N seconds of game time\n"
    "  --screenshots DIR    run headless and write a PNG into DIR at each scene, popup and panel\n"
    "  --window-scale S     window = 1080 x 1920 times S (0.1 to 4; default: the last size, or 0.5)\n"
    "  --software-renderer  draw the window without the graphics card\n"
    "  --frame-stats        print the window's frame times at the end\n"
    "  --help               this text\n"
    "In the window: mouse = finger, Escape = back, arrow keys or WASD steer, F3 overlay, F11 full screen.\n";

int Usage(std::string_view problem) {
  std::cerr << "shelter: " << problem << "\n" << kUsage;
  return App::kExitBadSetup;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

/// The window module's entry, from shelter-window.so beside the executable (never from the
/// working folder or a search path); null with `error` set when it cannot be loaded. The
/// module stays loaded for the rest of the process: the host's code lives in it.
WindowModuleMakeHost LoadWindowModule(std::string& error) {
  std::error_code failure;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
  if (failure) {
    error = "cannot find the executable's folder for the window module: " + failure.message();
    return nullptr;
  }
  const std::filesystem::path path = executable.parent_path() / kWindowModuleFile;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    error = "cannot load the window module " + path.string() + ": " + (why != nullptr ? why : "unknown error");
    return nullptr;
  }
  void* entry = dlsym(module, kWindowModuleEntry);
  if (entry == nullptr) {
    error = "the window module " + path.string() + " has no " + kWindowModuleEntry;
    return nullptr;
  }
  return reinterpret_cast<WindowModuleMakeHost>(entry);
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  std::string screenshotDir;
  float windowScale = 0.5f;
  bool isScaleGiven = false;
  bool isSoftwareRenderer = false;
  bool isFrameStats = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << kOptions;
      return App::kExitOk;
    } else if (arg == "--config" && hasValue) {
      options.m_strConfigPath = args[++i];
    } else if (arg == "--headless") {
      options.m_isHeadless = true;
    } else if (arg == "--script" && hasValue) {
      const std::string& path = args[++i];
      std::ifstream file(path, std::ios::binary);
      if (!file) {
        return Usage("cannot read the script " + path);
      }
      std::ostringstream text;
      text << file.rdbuf();
      options.m_strScript = text.str();
    } else if (arg == "--seconds" && hasValue) {
      char* end = nullptr;
      const double seconds = std::strtod(args[++i].c_str(), &end);
      if (*end != '\0' || !(seconds > 0.0) || seconds > 86400.0 * 365.0) {
        return Usage("bad number of seconds " + args[i]);
      }
      options.m_fMaxSeconds = seconds;
    } else if (arg == "--screenshots" && hasValue) {
      screenshotDir = args[++i];
      if (screenshotDir.empty()) {
        return Usage("empty screenshot folder");
      }
    } else if (arg == "--window-scale" && hasValue) {
      char* end = nullptr;
      const double scale = std::strtod(args[++i].c_str(), &end);
      if (*end != '\0' || !(scale >= 0.1) || scale > 4.0) {
        return Usage("bad window scale " + args[i] + " (0.1 to 4)");
      }
      windowScale = static_cast<float>(scale);
      isScaleGiven = true;
    } else if (arg == "--software-renderer") {
      isSoftwareRenderer = true;
    } else if (arg == "--frame-stats") {
      isFrameStats = true;
    } else {
      return Usage("unknown or incomplete argument " + arg);
    }
  }

  // The front end: a window on a display; headless screenshots without one or when asked.
  const bool hasDisplay = HasDisplay();
  const bool isWindow = hasDisplay && screenshotDir.empty() && !options.m_isHeadless;
  if (!hasDisplay && screenshotDir.empty() && !options.m_isHeadless) {
    std::cerr << "shelter: no display: running headless (--screenshots DIR writes what it shows)\n";
  }
  if (!isWindow) {
    options.m_isHeadless = true;
  }
  if (isWindow || !screenshotDir.empty()) {
    WindowModuleRequest request;
    request.m_isHeadless = !isWindow;
    request.m_fScale = windowScale;
    request.m_isSoftwareRenderer = isSoftwareRenderer;
    request.m_strScreenshotDir = screenshotDir;
    request.m_isFrameStats = isFrameStats;
    request.m_isRestoreSize = !isScaleGiven;
    std::string error;
    const WindowModuleMakeHost makeHost = LoadWindowModule(error);
    if (makeHost == nullptr || !makeHost(request, std::cout, options.m_pHost, error)) {
      std::cerr << "shelter: " << error << "\n";
      return App::kExitBadSetup;
    }
  }

  App app(std::move(options), std::cout);
  const int code = app.Run();
  if (code == App::kExitBadSetup) {
    std::cerr << "shelter: " << app.GetError() << "\n";
  }
  return code;
}
