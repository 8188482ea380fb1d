/*
 * Plays the offer-wall SDK in process: calls update flags and the call log, and events are queued
 * as number and JSON until Poll passes them to the sink. Connect queues its own answer, decided by
 * the configured outcome and the form of the credentials; scripts can queue other events through
 * Set.
 */
#include "platform/sdk/OfferWallSdk.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Config.h"
#include "platform/sdk/SdkLog.h"

namespace platform::sdk {

namespace {
constexpr std::string_view kKind = "offerwall";
}  // namespace

bool FakeOfferWallSdk::IsCredential(std::string_view text) {
  // 3 letters, "_" and 16 digits make 20. The length is checked first because the indexing and
  // begin() + 4 below rely on it.
  if (text.size() != 20 || text[3] != '_') return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (text[i] < 'A' || text[i] > 'Z') return false;
  }
  return std::all_of(text.begin() + 4, text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void FakeOfferWallSdk::SetDebugMode(bool debug) {
  m_isDebug = debug;
  Record(kKind, "setDebugMode", debug ? "1" : "0");
}

void FakeOfferWallSdk::Connect(const std::string& appKey, const std::string& secretKey,
                               const std::string& installActionId) {
  m_isCredentialsWellFormed = IsCredential(appKey) && IsCredential(secretKey) && IsCredential(installActionId);
  // The credentials are secrets: only whether they have their form is told.
  Record(kKind, "connect", m_isCredentialsWellFormed ? "credentials" : "bad-credentials");
  // Both conditions must hold, so badly formed credentials fail even when connects are set to
  // succeed. IsConnected changes at once, before the Connect event arrives, and a failed connect
  // also ends an earlier connection.
  const bool ok = m_isConnectOk && m_isCredentialsWellFormed;
  m_isConnected = ok;
  QueueEvent(OfferWallEvent::Connect, std::string("{\"result\":\"") + (ok ? "1" : "0") + "\"}");
}

void FakeOfferWallSdk::Suspend() {
  m_isSuspended = true;
  Record(kKind, "suspend");
}

void FakeOfferWallSdk::Resume() {
  m_isSuspended = false;
  Record(kKind, "resume");
}

// Leaves the event queue alone: a Connect answer still waiting is delivered by the next Poll.
void FakeOfferWallSdk::Close() {
  m_isConnected = false;
  Record(kKind, "close");
}

void FakeOfferWallSdk::SetUserId(const std::string& userId) {
  m_strUserId = userId;
  Record(kKind, "setUserId", userId);
}

void FakeOfferWallSdk::OpenOfferWall(const std::string& userId) { Record(kKind, "openOfferWall", userId); }

void FakeOfferWallSdk::ShowBanner() { Record(kKind, "showBanner"); }

void FakeOfferWallSdk::CloseBanner() { Record(kKind, "closeBanner"); }

void FakeOfferWallSdk::OpenOfferWallFromBanner() { Record(kKind, "openOfferWallFromBanner"); }

void FakeOfferWallSdk::Poll() {
  std::vector<Queued> events;
  // Events queued by the sink during delivery go into the emptied member and wait for the next
  // Poll, leaving this loop's vector untouched.
  events.swap(m_lEvents);
  for (const Queued& queued : events) {
    Record(kKind, "event", std::to_string(static_cast<int>(queued.event)));
    if (m_fnSink) m_fnSink(queued.event, queued.json);
  }
}

void FakeOfferWallSdk::ApplyConfig(const Config& config) {
  if (const auto connect = config.Get("offerwall_connect")) Set("connect", {*connect});
  if (const auto offers = config.Get("offerwall_offers")) Set("offers", {*offers});
}

std::string FakeOfferWallSdk::Set(std::string_view key, const std::vector<std::string>& values) {
  if (key == "connect" && values.size() == 1 && (values[0] == "ok" || values[0] == "fail")) {
    m_isConnectOk = values[0] == "ok";
    return {};
  }
  bool flag = false;
  // A text ParseFlag refuses falls through to the usage message, with the offers setting
  // unchanged.
  if (key == "offers" && values.size() == 1 && ParseFlag(values[0], flag)) {
    m_isOffers = flag;
    return {};
  }
  if (key == "event" && values.size() == 2) {
    char* end = nullptr;
    const long number = std::strtol(values[0].c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and is refused, as is "17" by the
    // range. The check keeps the cast below within the enum; the JSON is queued as given,
    // unparsed.
    if (values[0].empty() || *end != '\0' || number < 1 || number > 16) return "event takes a number 1..16";
    QueueEvent(static_cast<OfferWallEvent>(number), values[1]);
    return {};
  }
  return "offerwall has connect <ok|fail>, offers <1|0> and event <1..16> <json>";
}

}  // namespace platform::sdk
