/*
 * Connects the attribution and live-ops SDK to the login and the lobby. IgaworksSetting asks for
 * the popup resources and starts a wait, which ends either with the SDK's answer or with the time
 * limit in Update. m_fResourceWait is negative when nothing is awaited, so whichever comes second
 * is ignored. Success and time-out both lead to ShowNoticeAndSync, which continues the login; a
 * reported failure leads to an exit popup instead. Deeplinks take a separate path through checks
 * to a hook.
 */
#include "services/AdbrixManager.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "json/JsonText.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "platform/Device.h"
#include "platform/Settings.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"

AdbrixManager::Hooks& AdbrixManager::GetHooks() {
  static Hooks hooks;
  return hooks;
}

void AdbrixManager::ResetHooks() { GetHooks() = Hooks{}; }

void AdbrixManager::Start() {
  m_isPopupResourceLoad = false;
  IgaworksInit();
}

void AdbrixManager::IgaworksInit() {
  platform::sdk::IAttributionSdk& sdk = platform::sdk::Attribution();
  sdk.Initialize();
  // The callbacks hold a Ref instead of a plain pointer and do nothing when it no longer yields a
  // manager.
  const engine::Ref<AdbrixManager> self(this);
  platform::sdk::AttributionListener listener;
  listener.onPopupCancel = [] {};
  listener.onPopupResources = [self](bool success) {
    if (AdbrixManager* manager = self.Get()) manager->OnPopupResources(success);
  };
  listener.onDeeplink = [self](const std::string& deeplink) {
    if (AdbrixManager* manager = self.Get()) manager->mOnReceiveDeeplinkData(deeplink);
  };
  sdk.SetListener(std::move(listener));
}

void AdbrixManager::IgaworksSetting() {
  // With the resources already loaded, the login continues at once without a new request. After a
  // time-out the flag is still false, so the next call asks again.
  if (m_isPopupResourceLoad) {
    ShowNoticeAndSync();
    return;
  }
  platform::sdk::IAttributionSdk& sdk = platform::sdk::Attribution();
  sdk.SetUserId(platform::Device::Instance().UniqueId());
  sdk.InitLiveOps();
  sdk.SetPushEnabled(platform::Settings::Get().GetInt("push", 1) == 1);
  // The wait starts before the request; an answer arriving during the request call would otherwise
  // be dropped as late.
  m_fResourceWait = 0.0f;
  sdk.RequestPopupResources();
  sdk.SetNotificationIcon("ic_dravenholt_pel_small", "", "ff1d3741");
}

void AdbrixManager::Update() {
  platform::sdk::Attribution().Poll();
  if (m_fResourceWait < 0.0f) return;
  // Unscaled time keeps the limit in real seconds even when the game time is slowed or stopped.
  m_fResourceWait += engine::Time::UnscaledDeltaTime();
  if (m_fResourceWait < kPopupResourceWaitSeconds) return;
  // The SDK never answered: the login goes on without its popups.
  m_fResourceWait = -1.0f;
  engine::LogHub::LogWarning("live ops: the popup resources did not arrive; the login goes on without them");
  platform::sdk::Record("attribution", "wait", "popup-resources timed-out");
  ShowNoticeAndSync();
}

void AdbrixManager::OnPopupResources(bool success) {
  // A late answer after the login went on changes nothing.
  if (m_fResourceWait < 0.0f) return;
  m_fResourceWait = -1.0f;
  if (!success) {
    const std::string nickName = PlayerManager::GetInst().GetNickName().value_or("");
    SceneControllers::OpenOkPanel(LanguageManager::GetInst().GetText("ERROR_EXCEPTION", nickName),
                                  UI_Ok::State::GameExit);
    return;
  }
  m_isPopupResourceLoad = true;
  ShowNoticeAndSync();
}

void AdbrixManager::ShowNoticeAndSync() {
  ShowNotice(kMaintenanceSpace);
  // The version request belongs to the login scene's component; where the holder or that component
  // is absent, only the notice is shown.
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) return;
  if (auto* request = holder->GetComponent<LoginScene_WebRequest>()) request->GetAssetBundleVer();
}

void AdbrixManager::ShowNotice(const std::string& space) {
  // Recorded before the popup is asked for, so spaces without a notice are in the list too.
  m_lShownNotices.push_back(space);
  const std::string notice = platform::sdk::Attribution().ShowPopup(space);
  if (notice.empty()) return;
  // A maintenance notice ends the game; the notice of any other space is only read.
  SceneControllers::OpenOkPanel(notice, space == kMaintenanceSpace ? UI_Ok::State::GameExit : UI_Ok::State::Normal);
}

void AdbrixManager::SetPushEnabled(bool enabled) { platform::sdk::Attribution().SetPushEnabled(enabled); }

void AdbrixManager::mOnReceiveDeeplinkData(const std::string& deeplink) {
  if (!PlayerManager::GetInst().m_isClearTutorial) {
    platform::sdk::Record("attribution", "ignored", "deeplink before-tutorial-cleared");
    return;
  }
  const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(deeplink);
  if (!value || !value->IsMap()) {
    platform::sdk::Record("attribution", "ignored", "deeplink not-an-object");
    return;
  }
  // Happens before the type is checked, so an object without a usable type closes the popups as
  // well.
  platform::sdk::Attribution().CloseAllPopups();
  const TolvyJson::PlainValue* type = value->GetMap()->Find("type");
  const std::optional<std::int64_t> number = type != nullptr ? type->GetInteger() : std::nullopt;
  // The range is checked before narrowing to int: a type of 3000000000 is above 2147483647 and is
  // ignored instead of turning into another number.
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    platform::sdk::Record("attribution", "ignored", "deeplink no-integer-type");
    return;
  }
  // The hook is optional; with none set, a valid deeplink ends here.
  if (GetHooks().deeplinkInLobby) GetHooks().deeplinkInLobby(static_cast<int>(*number));
}
