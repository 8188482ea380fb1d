/*
 * Runs one video at a time from request to reward. PlayAd stores the state and side data and marks
 * the video as running; EndAd, called at once or on the SDK's hidden event, undoes the muting and
 * the loading panel and calls the handler of that state. Handlers are static, so they can be set
 * before an instance exists.
 */
#include "services/AdManager.h"

#include <utility>

#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "net/PlayerManager.h"
#include "platform/sdk/Sdks.h"
#include "services/ServiceScenes.h"

std::array<AdManager::EndHandler, 5>& AdManager::Handlers() {
  // States run from 1 to 4 and index the array directly, so slot 0 is spare.
  static std::array<EndHandler, 5> handlers{};
  return handlers;
}

void AdManager::SetEndHandler(AdState state, EndHandler handler) {
  const auto index = static_cast<std::size_t>(state);
  if (index < Handlers().size()) Handlers()[index] = std::move(handler);
}

void AdManager::ResetHandlers() { Handlers() = {}; }

void AdManager::Awake() {
  // The instance receives the SDK's messages from its creation on.
  platform::sdk::Ad().SetEventListener([self = engine::Ref<AdManager>(this)](const std::string& ev) {
    if (AdManager* manager = self.Get()) manager->onAppLovinEventReceived(ev);
  });
}

void AdManager::Init() {
  platform::sdk::IAdSdk& sdk = platform::sdk::Ad();
  sdk.Initialize();
  Awake();
  sdk.PreloadInterstitial();
}

bool AdManager::IsReady() const { return platform::sdk::Ad().HasPreloadedInterstitial(); }

void AdManager::PlayAd(AdState state, TolvyJson::JsonObjectCollectionPtr data) {
  SoundManager::Instance().OffAllSound();
  m_eAdState = state;
  m_pJsonData = std::move(data);
  // Must be set before the early EndAd below, which would otherwise return without a reward.
  m_isPlaying = true;
  m_lPlayedAds.push_back(RecordedAd{m_eAdState, m_pJsonData});
  OpenLoadingPanel(LanguageManager::GetInst().GetText("AD_REQUEST"));
  if (PlayerManager::GetInst().m_isSkipAdVideo || !IsReady()) {
    EndAd();
    return;
  }
  platform::sdk::Ad().ShowInterstitial();
}

void AdManager::onAppLovinEventReceived(const std::string& ev) {
  // Displayed, loaded and load-failed messages change nothing; a failed load waits for the
  // next closed video to try again.
  if (ev != platform::sdk::kAdEventHidden) return;
  EndAd();
  platform::sdk::Ad().PreloadInterstitial();
}

void AdManager::EndAd() {
  // A second end for the same PlayAd stops here, so the reward is given once.
  if (!m_isPlaying) return;
  // Cleared before the handler runs; a video started by the handler would otherwise be marked as
  // ended.
  m_isPlaying = false;
  SoundManager::Instance().OnAllSound();
  CloseLoadingPanel();
  const auto index = static_cast<std::size_t>(m_eAdState);
  // The handler may start the next video: it gets a copy of what this one kept.
  const RecordedAd ad{m_eAdState, m_pJsonData};
  if (index < Handlers().size() && Handlers()[index]) Handlers()[index](ad);
}

void AdManager::OpenOkPanel(const std::string& str, UI_Ok::State state) { servicescenes::OpenOkPanel(str, state); }

void AdManager::OpenLoadingPanel(const std::string& str) { servicescenes::OpenLoadingPanel(str); }

void AdManager::CloseLoadingPanel() { servicescenes::CloseLoadingPanel(); }

void AdManager::Update() { platform::sdk::Ad().Poll(); }
