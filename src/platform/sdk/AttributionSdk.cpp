/*
 * Answers the attribution and live-ops calls in process: a call is written to the SDK call log and
 * at most changes a member, so the attribution listener never runs inside it. What it is owed
 * waits as state, a request flag for the popup resources and a queue of deep links, until Poll
 * delivers it. Set and ApplyConfig choose the outcomes and share the same code, while ShowPopup
 * reads a notice back directly.
 */
#include "platform/sdk/AttributionSdk.h"

#include "platform/Config.h"
#include "platform/sdk/SdkLog.h"

namespace platform::sdk {

namespace {
constexpr std::string_view kKind = "attribution";
}  // namespace

void FakeAttributionSdk::Initialize() { Record(kKind, "initialize"); }

void FakeAttributionSdk::SetUserId(const std::string& userId) {
  m_strUserId = userId;
  // The line leaves the id out; GetUserId tells which one is set.
  Record(kKind, "setUserId");
}

void FakeAttributionSdk::InitLiveOps() { Record(kKind, "initLiveOps"); }

void FakeAttributionSdk::SetPushEnabled(bool enabled) {
  m_isPushEnabled = enabled;
  Record(kKind, "setPushEnabled", enabled ? "1" : "0");
}

void FakeAttributionSdk::RequestPopupResources() {
  Record(kKind, "requestPopupResources");
  // A flag, not a count: two requests before the next Poll get one answer.
  m_isResourcesRequested = true;
}

void FakeAttributionSdk::SetNotificationIcon(const std::string& smallIcon, const std::string& largeIcon,
                                             const std::string& colour) {
  // An empty large icon is logged as "-", so the colour does not slide into its place: "small -
  // colour".
  Record(kKind, "setNotificationIcon", smallIcon + " " + (largeIcon.empty() ? "-" : largeIcon) + " " + colour);
}

std::string FakeAttributionSdk::ShowPopup(const std::string& space) {
  Record(kKind, "showPopup", space);
  // Uses find because operator[] would add an empty notice for an unknown space. Showing a notice
  // does not take it down, so the next call returns it again.
  const auto it = m_dNotices.find(space);
  return it == m_dNotices.end() ? std::string() : it->second;
}

void FakeAttributionSdk::CloseAllPopups() { Record(kKind, "closeAllPopups"); }

void FakeAttributionSdk::FirstTimeExperience(const std::string& name) { Record(kKind, "first", name); }

void FakeAttributionSdk::Retention(const std::string& name, const std::string* parameter) {
  // Null means no parameter, while an empty text is still one: the details are "name" for the
  // first and "name \"\"" for the second.
  Record(kKind, "retention", parameter == nullptr ? name : name + " " + Quoted(*parameter));
}

void FakeAttributionSdk::Purchase(const std::string& productId, const std::string& productName,
                                  const std::string& price, int quantity, const std::string& currency) {
  Record(kKind, "purchase",
         productId + " " + productName + " " + price + " " + std::to_string(quantity) + " " + currency);
}

void FakeAttributionSdk::ScheduleNotification(int id, const std::string& text, std::int64_t seconds,
                                              bool alwaysShown) {
  // The text goes last and quoted because it may hold spaces: id 7, 60 seconds, always shown,
  // gives 7 60 always "Hi".
  Record(kKind, "scheduleNotification",
         std::to_string(id) + " " + std::to_string(seconds) + " " + (alwaysShown ? "always " : "") + Quoted(text));
}

void FakeAttributionSdk::CancelNotification(int id) { Record(kKind, "cancelNotification", std::to_string(id)); }

void FakeAttributionSdk::StartSession() { Record(kKind, "startSession"); }

void FakeAttributionSdk::EndSession() { Record(kKind, "endSession"); }

void FakeAttributionSdk::ResumeLiveOps() { Record(kKind, "resumeLiveOps"); }

void FakeAttributionSdk::Poll() {
  // Under Never the flag stays set, so the request is still answered if the setting changes later.
  if (m_isResourcesRequested && m_eResources != Resources::Never) {
    // Cleared before the callback, so that a listener can ask again from inside it and be answered
    // by the next Poll.
    m_isResourcesRequested = false;
    const bool success = m_eResources == Resources::Deliver;
    Record(kKind, "event", success ? "popup-resources ok" : "popup-resources failed");
    if (m_kListener.onPopupResources) m_kListener.onPopupResources(success);
  }
  std::vector<std::string> links;
  // Takes the queue away before the walk: a listener that queues another link then cannot
  // invalidate the loop, and that link waits for the next Poll.
  links.swap(m_lDeeplinks);
  for (const std::string& link : links) {
    Record(kKind, "event", "deeplink " + Quoted(link));
    if (m_kListener.onDeeplink) m_kListener.onDeeplink(link);
  }
}

void FakeAttributionSdk::SetNotice(const std::string& space, std::string text) {
  if (text.empty()) {
    m_dNotices.erase(space);
  } else {
    m_dNotices[space] = std::move(text);
  }
}

void FakeAttributionSdk::ApplyConfig(const Config& config) {
  // The text Set returns is dropped, so an unknown value leaves the setting as it was.
  if (const auto resources = config.Get("liveops_resources")) Set("resources", {*resources});
  if (const auto notice = config.Get("liveops_maintenance")) SetNotice("maintenance", *notice);
}

std::string FakeAttributionSdk::Set(std::string_view key, const std::vector<std::string>& values) {
  if (key == "resources" && values.size() == 1) {
    if (values[0] == "deliver") {
      m_eResources = Resources::Deliver;
    } else if (values[0] == "fail") {
      m_eResources = Resources::Fail;
    } else if (values[0] == "never") {
      m_eResources = Resources::Never;
    } else {
      return "resources takes deliver, fail or never";
    }
    return {};
  }
  // With the space alone the text is empty, which makes SetNotice take the notice down.
  if (key == "notice" && (values.size() == 1 || values.size() == 2)) {
    SetNotice(values[0], values.size() == 2 ? values[1] : std::string());
    return {};
  }
  if (key == "deeplink" && values.size() == 1) {
    QueueDeeplink(values[0]);
    return {};
  }
  return "attribution has resources <deliver|fail|never>, notice <space> [<text>] and deeplink <text>";
}

}  // namespace platform::sdk
