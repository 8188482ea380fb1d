#pragma once
// The advertising SDK: full-screen interstitial videos, one kept preloaded. Its events reach
// the listener as short texts on the main thread, from Poll (called once a frame by the
// wrapper), never from inside a call.
//
// FakeAdSdk is the in-process stand-in this build runs on. What it does next is chosen by
// configuration and the script driver: whether a preload fills ("ready"), and whether a shown
// video is watched to the end or closed early ("watch"). Either way the video ends with the
// hidden event.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Config;
}

namespace platform::sdk {

/// The events an advertising SDK delivers.
inline constexpr std::string_view kAdEventLoaded = "interstitial-loaded";
inline constexpr std::string_view kAdEventLoadFailed = "interstitial-load-failed";
inline constexpr std::string_view kAdEventDisplayed = "interstitial-displayed";
inline constexpr std::string_view kAdEventHidden = "interstitial-hidden";

class IAdSdk {
 public:
  using EventListener = std::function<void(const std::string& event)>;
  virtual ~IAdSdk() = default;

  virtual void Initialize() = 0;
  /// Where the SDK's events go (one receiver).
  virtual void SetEventListener(EventListener listener) = 0;
  /// Asks for an interstitial to be loaded; answered by a loaded or load-failed event.
  virtual void PreloadInterstitial() = 0;
  /// True while a loaded interstitial waits to be shown.
  virtual bool HasPreloadedInterstitial() const = 0;
  /// Shows the preloaded interstitial: displayed, later hidden. Nothing without one.
  virtual void ShowInterstitial() = 0;
  /// Delivers the events that are due.
  virtual void Poll() = 0;
};

class FakeAdSdk final : public IAdSdk {
 public:
  /// How a shown video ends.
  enum class Watch { ToEnd, ClosedEarly };
  /// Polls a video lasts when watched to the end, and when closed early.
  static constexpr int kWatchPolls = 60;
  static constexpr int kClosePolls = 8;

  void Initialize() override;
  void SetEventListener(EventListener listener) override { m_fnListener = std::move(listener); }
  void PreloadInterstitial() override;
  bool HasPreloadedInterstitial() const override { return m_isPreloaded; }
  void ShowInterstitial() override;
  void Poll() override;

  // --- answers chosen by configuration, tests and scripts ---------------------------------
  /// Whether preloads fill; also makes a preloaded interstitial appear or go at once.
  void SetReady(bool ready);
  bool IsReadySetting() const { return m_isFill; }
  void SetWatch(Watch watch) { m_eWatch = watch; }
  /// Reads "ad_ready" (0/1) and "ad_watch" ("end" or "close"); other keys are left alone.
  void ApplyConfig(const Config& config);
  /// A script's "sdk ad <key> <value>"; "" when done, else why not.
  std::string Set(std::string_view key, std::string_view value);

  bool IsShowing() const { return m_iShowPolls >= 0; }

 private:
  void Deliver(std::string_view event);

  EventListener m_fnListener;
  bool m_isFill = true;
  Watch m_eWatch = Watch::ToEnd;
  bool m_isPreloaded = false;
  bool m_isLoadPending = false;
  /// Polls since the video was shown; -1 when none is shown.
  int m_iShowPolls = -1;
};

}  // namespace platform::sdk
