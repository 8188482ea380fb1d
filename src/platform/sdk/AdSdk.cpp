/*
 * Plays the part of an interstitial ad service without any real ads. Requests only record
 * themselves and set state; Poll() then moves a pending load or a running show on and reports each
 * step to the listener. Settings decide whether loads succeed and how a show ends.
 */
#include "platform/sdk/AdSdk.h"

#include "platform/Config.h"
#include "platform/sdk/SdkLog.h"

namespace platform::sdk {

namespace {
constexpr std::string_view kKind = "ad";

}  // namespace

void FakeAdSdk::Initialize() { Record(kKind, "initialize"); }

void FakeAdSdk::PreloadInterstitial() {
  Record(kKind, "preload");
  m_isLoadPending = true;
}

void FakeAdSdk::ShowInterstitial() {
  if (!m_isPreloaded || IsShowing()) {
    Record(kKind, "show", "none-loaded");
    return;
  }
  Record(kKind, "show");
  // A show uses up the loaded ad, so the next one needs another preload or SetReady(true).
  m_isPreloaded = false;
  m_iShowPolls = 0;
}

void FakeAdSdk::Poll() {
  if (m_isLoadPending) {
    // Cleared before the event goes out, so a listener that preloads again has its request kept
    // for the next Poll().
    m_isLoadPending = false;
    m_isPreloaded = m_isFill;
    Deliver(m_isFill ? kAdEventLoaded : kAdEventLoadFailed);
  }
  if (!IsShowing()) return;
  ++m_iShowPolls;
  if (m_iShowPolls == 1) {
    Deliver(kAdEventDisplayed);
    return;
  }
  const bool toEnd = m_eWatch == Watch::ToEnd;
  if (m_iShowPolls >= (toEnd ? kWatchPolls : kClosePolls)) {
    m_iShowPolls = -1;
    Record(kKind, "video", toEnd ? "watched" : "closed-early");
    Deliver(kAdEventHidden);
  }
}

void FakeAdSdk::Deliver(std::string_view event) {
  Record(kKind, "event", event);
  if (m_fnListener) m_fnListener(std::string(event));
}

void FakeAdSdk::SetReady(bool ready) {
  m_isFill = ready;
  // Takes effect at once, without a Poll() or an event.
  m_isPreloaded = ready && !IsShowing();
}

void FakeAdSdk::ApplyConfig(const Config& config) {
  if (const auto ready = config.Get("ad_ready")) Set("ready", *ready);
  if (const auto watch = config.Get("ad_watch")) Set("watch", *watch);
}

// Returns an empty text on success, otherwise the reason; a refused value changes nothing.
// ApplyConfig() ignores the reason.
std::string FakeAdSdk::Set(std::string_view key, std::string_view value) {
  if (key == "ready") {
    bool ready = false;
    if (!ParseFlag(value, ready)) return "ready takes 1 or 0";
    SetReady(ready);
    return {};
  }
  if (key == "watch") {
    if (value == "end") {
      m_eWatch = Watch::ToEnd;
    } else if (value == "close") {
      m_eWatch = Watch::ClosedEarly;
    } else {
      return "watch takes end or close";
    }
    return {};
  }
  return "ad has ready and watch";
}

}  // namespace platform::sdk
