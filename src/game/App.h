#pragma once
// The client application: reads the configuration, puts the subsystems together (server
// client, route table, "global" sync, table download, scenes, popups, login hooks), loads
// the login scene and runs the engine at 60 frames per second.
//
// Sections:
//   AppOptions - what the executable's command line chooses
//   App        - set-up, the frame loop, tear-down
//
// Two paces:
//   real time  frames follow the wall clock, 60 per second
//   headless   frames run as fast as they can, except while the server client has an
//              exchange in flight: then they follow the wall clock, so that the game's
//              10-second request time-out means 10 real seconds of waiting for the server
// Either pace can run an input script (ScriptRunner.h); the trace (Trace.h) goes to the
// output stream in both.
//
// Configuration keys (file, then the SHELTER_* environment variables, then overrides):
// "server", "download", "geo_service", "aes_key", "aes_iv", "data_dir" (stored settings
// and the table-archive cache; empty = $HOME/.local/share/shelter, made with mode 0700;
// without HOME either the client refuses to start), "support_mail",
// "store_host", "package_id", "game_title". The key and vector are secrets: never traced.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Config.h"

class Trace;

/// Something that runs around the frame loop below the game, such as a window front end:
/// it feeds input before each frame and shows the scene after it.
class IAppHost {
 public:
  virtual ~IAppHost() = default;
  /// Before each frame: window events become engine input.
  virtual void BeforeFrame() {}
  /// After each frame and its trace: the scene is drawn.
  virtual void AfterFrame() {}
  /// When the frame's turn comes (at once when frames run as fast as they can): the drawn
  /// frame is shown.
  virtual void ShowFrame() {}
  /// Each line the trace writes, as it is written.
  virtual void OnTraceLine(std::string_view /*line*/) {}
  /// The run is over (script ended, time up or the game quit), before anything is torn down.
  virtual void OnRunEnd() {}
};

struct AppOptions {
  /// The configuration file; empty for config/dev.ini in the content folder beside the
  /// executable.
  std::filesystem::path m_strConfigPath;
  /// Settings applied over the file and the environment.
  std::vector<std::pair<std::string, std::string>> m_lOverrides;
  /// Read the SHELTER_* environment variables (tests turn this off).
  bool m_isUseEnvironment = true;
  /// Frames as fast as they can (see the paces above).
  bool m_isHeadless = false;
  /// The input script's text; none: just run.
  std::optional<std::string> m_strScript;
  /// Without a script: end after this much game time (0 = run until the game quits).
  double m_fMaxSeconds = 0.0;
  /// Runs after the last frame, before everything is torn down (tests read the managers).
  std::function<void()> m_fnBeforeTearDown;
  /// The host around the frame loop (none: nothing is shown).
  std::shared_ptr<IAppHost> m_pHost;
};

class App {
 public:
  /// Exit codes of Run.
  static constexpr int kExitOk = 0;
  static constexpr int kExitScriptFailed = 1;
  static constexpr int kExitBadSetup = 2;
  /// The run ended, but a stored setting could not be written (the trace says which).
  static constexpr int kExitStorageFailed = 3;

  /// Seconds of one frame (60 frames per second).
  static constexpr float kFrameDt = 1.0f / 60.0f;

  App(AppOptions options, std::ostream& trace);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// Sets up, runs until the script ends, the game quits or the time is up, tears down.
  /// Returns kExitOk, kExitScriptFailed (the reason is on the trace), kExitBadSetup
  /// (configuration or script unreadable; the reason is in GetError()) or
  /// kExitStorageFailed (a stored setting could not be written).
  int Run();
  const std::string& GetError() const { return m_strError; }

  /// The configuration the options give: file, environment, overrides; secrets marked.
  /// Throws platform::ConfigError.
  static platform::Config LoadConfig(const AppOptions& options);
  /// The data folder of a configuration. Throws platform::ConfigError when neither
  /// "data_dir" nor HOME names one.
  /// The reply cap of the "max_reply_bytes" setting (4 MiB when not set); anything but a
  /// positive number is a ConfigError.
  static std::size_t MaxReplyBytes(const platform::Config& config);
  static std::filesystem::path DataFolder(const platform::Config& config);
  /// Makes a missing data folder, readable by its owner only. Throws platform::ConfigError.
  static void PrepareDataFolder(const std::filesystem::path& folder);

  /// Drops every engine service and game singleton the client sets up, so that a second
  /// run in the same process starts fresh.
  static void ResetAll();

 private:
  void SetUp(const platform::Config& config);
  /// Connects the social layer to the games-service stand-in, configured by `config`.
  static void InstallGamesService(const platform::Config& config);
  /// One frame: tick, trace, draw, pace, show.
  void Frame();
  /// The host shows the drawn frame.
  void ShowFrame();
  bool IsQuit() const;

  AppOptions m_kOptions;
  std::ostream& m_kTraceOut;
  std::string m_strError;
  bool m_isStorageFailed = false;
  std::unique_ptr<Trace> m_pTrace;
  std::chrono::steady_clock::time_point m_tNextFrame;
};
