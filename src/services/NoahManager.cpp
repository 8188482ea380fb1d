/*
 * Connects the game to the offer wall SDK and passes the SDK's events to handlers kept by slot.
 * The build settings must be in place before Connect reads them. Events enter through the sink set
 * in Awake, go to OnEvent, which decodes their JSON text, and then to Dispatch, which calls the
 * slot's handler. Connect(true) installs ConnectCallBack on that path, so a successful connection
 * is followed by sending the player's id. Resuming the app runs this sequence again.
 */
#include "services/NoahManager.h"

#include <charconv>
#include <utility>

#include "engine/core/LogHub.h"
#include "json/JsonText.h"
#include "net/PlayerManager.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/Settings.h"
#include "platform/sdk/Sdks.h"

using platform::sdk::OfferWallEvent;

namespace {

// Held outside the component, so the settings can be filled before an instance exists and outlast
// it.
NoahManager::BuildSettings& Settings() {
  static NoahManager::BuildSettings settings;
  return settings;
}

/// The names of the handler slots, for the warning about a missing one.
const char* SlotName(NoahManager::Handler slot) {
  using H = NoahManager::Handler;
  // There is no default case, so a compiler can warn when a new slot has no name here.
  switch (slot) {
    case H::Commit: return "commit";
    case H::Connect: return "connect";
    case H::Delete: return "delete";
    case H::Point: return "point";
    case H::UserId: return "user id";
    case H::Purchase: return "purchase";
    case H::UsedPoints: return "used points";
    case H::BannerView: return "banner view";
    case H::ShowBanner: return "show banner";
    case H::Review: return "review";
    case H::RewardView: return "reward view";
    case H::ShowReward: return "show reward";
    case H::Offer: return "offer";
    case H::Shop: return "shop";
    case H::BannerWallClosed: return "banner wall closed";
    case H::OfferViewDisappeared: return "offer view disappeared";
  }
  return "unknown";
}

}  // namespace

// ---- build settings --------------------------------------------------------------------------

void NoahManager::SetBuildSettings(const platform::Config& config) {
  BuildSettings& settings = Settings();
  // The keys are taken by position, so the order of kConfigKeys must match these five assignments.
  // A key missing from the configuration gives an empty text.
  settings.m_strAppKey = config.GetOr(kConfigKeys[0], "");
  settings.m_strSecretKey = config.GetOr(kConfigKeys[1], "");
  settings.m_strInstallActionId = config.GetOr(kConfigKeys[2], "");
  settings.m_strEngagementActionId = config.GetOr(kConfigKeys[3], "");
  settings.m_strAppTitle = config.GetOr(kConfigKeys[4], "");
}

void NoahManager::ResetBuildSettings() { Settings() = BuildSettings{}; }

const NoahManager::BuildSettings& NoahManager::GetBuildSettings() { return Settings(); }

// ---- life cycle ------------------------------------------------------------------------------

void NoahManager::Awake() {
  // Both callbacks test the Ref, so a pause or an event that arrives after the component is gone
  // is dropped.
  const engine::Ref<NoahManager> self(this);
  m_iPauseListener = platform::sdk::AddPauseListener([self](bool paused) {
    if (NoahManager* manager = self.Get()) manager->OnApplicationPause(paused);
  });
  platform::sdk::OfferWall().SetEventSink([self](OfferWallEvent event, const std::string& text) {
    if (NoahManager* manager = self.Get()) manager->OnEvent(event, text);
  });
}

void NoahManager::OnDestroy() {
  platform::sdk::RemovePauseListener(m_iPauseListener);
  platform::sdk::IOfferWallSdk& sdk = platform::sdk::OfferWall();
  // The sink goes first, so nothing that Suspend or Close reports can reach the component while it
  // is being destroyed.
  sdk.SetEventSink(nullptr);
  sdk.Suspend();
  sdk.Close();
}

void NoahManager::Update() { platform::sdk::OfferWall().Poll(); }

void NoahManager::Init() {
  // Debug output of the SDK belongs to development builds only.
  SetDebug(kIsDebugBuild);
  // Without the callback the player's id is not sent from here. The call also clears the Connect
  // and Commit slots, so handlers for those two must be set after Init.
  Connect(false);
}

void NoahManager::SetDebug(bool debug) {
  m_isDebug = debug;
  platform::sdk::OfferWall().SetDebugMode(debug);
}

void NoahManager::Connect(bool withCallback) {
  if (withCallback) {
    // Capturing `this` works because the handler is stored in this object's own map. It replaces
    // whatever handler the Connect slot held, and so does each resume.
    SetHandler(Handler::Connect, [this](const TolvyJson::PlainMap* table, const std::string&) {
      if (table != nullptr) ConnectCallBack(*table);
    });
  } else {
    m_dHandlers.erase(Handler::Connect);
    m_dHandlers.erase(Handler::Commit);
  }
  const BuildSettings& settings = Settings();
  platform::sdk::OfferWall().Connect(settings.m_strAppKey, settings.m_strSecretKey, settings.m_strInstallActionId);
}

void NoahManager::OnApplicationPause(bool paused) {
  platform::sdk::IOfferWallSdk& sdk = platform::sdk::OfferWall();
  if (paused) {
    // The banner is closed while the SDK is still active; resuming does not show it again.
    sdk.CloseBanner();
    sdk.Suspend();
    return;
  }
  sdk.Resume();
  Connect(true);
}

void NoahManager::ConnectCallBack(const TolvyJson::PlainMap& table) {
  // Stays -1 when "result" is absent, is not a text or does not start with a number, since
  // from_chars leaves its target alone when it finds none.
  int result = -1;
  if (const TolvyJson::PlainValue* value = table.Find("result"); value != nullptr && value->GetString() != nullptr) {
    const std::string& text = *value->GetString();
    std::from_chars(text.data(), text.data() + text.size(), result);
  }
  if (result != platform::sdk::kOfferWallSuccess) return;
  // Runs only after a successful connection. When m_strSrl is not set, an empty id is sent.
  SetUserId(PlayerManager::GetInst().m_strSrl.value_or(std::string()));
}

// ---- the wall and its banner ---------------------------------------------------------------

void NoahManager::ShowBanner() { platform::sdk::OfferWall().ShowBanner(); }

void NoahManager::CloseBanner() { platform::sdk::OfferWall().CloseBanner(); }

void NoahManager::OpenOfferWall() {
  platform::sdk::OfferWall().OpenOfferWall(PlayerManager::GetInst().m_strSrl.value_or(std::string()));
}

bool NoahManager::IsOfferAvailable() const { return platform::sdk::OfferWall().IsOfferAvailable(); }

const std::string& NoahManager::GetDeviceId() {
  // Looks in three places in turn: the member, the stored setting, then a new random id. The new
  // id is stored at once, so later runs report the same one; a stored id equal to the device's
  // unique id is replaced in the same way.
  if (m_strDeviceId.empty()) {
    platform::Settings& settings = platform::Settings::Get();
    std::string id = settings.GetString(kDeviceIdKey, "");
    // An id of its own: the SDK never reports the device's unique id.
    if (id.empty() || id == platform::Device::Instance().UniqueId()) {
      id = "noah-" + platform::Device::NewRandomId();
      settings.SetString(kDeviceIdKey, id);
    }
    m_strDeviceId = std::move(id);
  }
  return m_strDeviceId;
}

void NoahManager::SetUserId(std::string userId) { platform::sdk::OfferWall().SetUserId(userId); }

std::string NoahManager::GetUserId() const { return platform::sdk::OfferWall().GetUserId(); }

// ---- events ----------------------------------------------------------------------------------

void NoahManager::SetHandler(Handler slot, EventHandler handler) {
  // An empty handler clears the slot; Dispatch then logs a warning for its events.
  if (handler) {
    m_dHandlers[slot] = std::move(handler);
  } else {
    m_dHandlers.erase(slot);
  }
}

TolvyJson::PlainMapPtr NoahManager::Decode(const std::string& text, int& result) {
  // Reset on each call, so no code from an earlier event is left over. {"result":"5"} and
  // {"result":5} both give 5, {"result":"x"} returns the table with -1, and a JSON array returns
  // null with -1.
  result = -1;
  std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(text);
  if (!value || !value->IsMap()) return nullptr;
  TolvyJson::PlainMapPtr table = value->GetMap();
  if (const TolvyJson::PlainValue* member = table->Find("result"); member != nullptr) {
    if (const std::string* code = member->GetString()) {
      std::from_chars(code->data(), code->data() + code->size(), result);
    } else if (const auto number = member->GetInteger()) {
      result = static_cast<int>(*number);
    }
  }
  return table;
}

void NoahManager::Dispatch(Handler slot, const TolvyJson::PlainMap* table, const std::string& text) {
  const auto it = m_dHandlers.find(slot);
  if (it == m_dHandlers.end() || !it->second) {
    // A missing handler only costs the event: it is logged and dropped.
    engine::LogHub::LogWarning(std::string("offer wall: no ") + SlotName(slot) + " handler");
    return;
  }
  // The handler may replace itself: call a copy.
  const EventHandler handler = it->second;
  // The table belongs to the caller and lives only for this call, so a handler that needs it later
  // must copy what it wants.
  handler(table, text);
}

void NoahManager::OnEvent(OfferWallEvent event, const std::string& text) {
  int result = -1;
  // Most events: decoded, stop unless an object, passed to their handler.
  const auto plain = [&](Handler slot) {
    // The result code is not judged here; the handler gets the table whatever the code says, and
    // ConnectCallBack, for one, checks it itself.
    if (const TolvyJson::PlainMapPtr table = Decode(text, result)) Dispatch(slot, table.get(), text);
  };
  // Events passed on without reading "result": the table, or nothing when not an object.
  const auto passOn = [&](Handler first, std::optional<Handler> second) {
    // Decodes once for both slots and calls them in order. A BannerView event reaches the
    // BannerView handler, then the ShowBanner one. The second slot is looked up after the first
    // handler has run, so that handler may still set or clear it.
    const TolvyJson::PlainMapPtr table = Decode(text, result);
    if (!table) return;
    Dispatch(first, table.get(), text);
    if (second) Dispatch(*second, table.get(), text);
  };
  switch (event) {
    case OfferWallEvent::FifteenMinute:
      // Dropped without decoding, as no slot belongs to this event.
      return;
    case OfferWallEvent::Commit: return plain(Handler::Commit);
    case OfferWallEvent::Connect: return plain(Handler::Connect);
    case OfferWallEvent::Delete: return plain(Handler::Delete);
    case OfferWallEvent::PointBalance: return plain(Handler::Point);
    case OfferWallEvent::UserId: return plain(Handler::UserId);
    case OfferWallEvent::Purchase: return passOn(Handler::Purchase, std::nullopt);
    case OfferWallEvent::BannerClick:
      // Handled here and not by a slot. Decode has to run first because it fills `result`; the
      // wall opens only for an object that carries the success code.
      if (Decode(text, result) && result == platform::sdk::kOfferWallSuccess) {
        platform::sdk::OfferWall().OpenOfferWallFromBanner();
      }
      return;
    case OfferWallEvent::PointsUsed: return passOn(Handler::UsedPoints, std::nullopt);
    case OfferWallEvent::BannerView: return passOn(Handler::BannerView, Handler::ShowBanner);
    case OfferWallEvent::Review: return plain(Handler::Review);
    case OfferWallEvent::RewardView: return passOn(Handler::RewardView, Handler::ShowReward);
    case OfferWallEvent::Offer: return plain(Handler::Offer);
    case OfferWallEvent::Shop: return plain(Handler::Shop);
    case OfferWallEvent::BannerWallClosed: return plain(Handler::BannerWallClosed);
    case OfferWallEvent::OfferViewDisappeared: return plain(Handler::OfferViewDisappeared);
  }
}
