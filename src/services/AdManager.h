#pragma once
// AdManager: rewarded full-screen videos, a component on the surviving object
// "AdvertisementHandler". A video is offered by the lobby's random ad box, the stage's death
// result (a revival), the stage's ad box and the automatic-expedition revival; its reward is
// given when the video is closed, or at once when the server's skip flag is set or no video
// is preloaded. While a video runs the sound is muted (the stored sound settings are left as
// they are) and the loading panel is up. One video is kept preloaded.
//
// The rewards themselves are the scenes' (the composition root sets a handler per state);
// the popups and the loading panel go to the lobby's controller, else the stage's.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frame/PopupStates.h"
#include "json/JsonObject.h"
#include "services/SurvivingComponent.h"

class AdManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "AdvertisementHandler";

  /// Which reward follows the video (there is no 0).
  enum class AdState : int { VideoRandom = 1, AdRevival = 2, AdBox = 3, AdAutoExploreRevival = 4 };
  using State = AdState;

  /// One PlayAd call: the state and its side data (may be null).
  struct RecordedAd {
    AdState m_eState = AdState::VideoRandom;
    TolvyJson::JsonObjectCollectionPtr m_pData;
  };
  /// What the end of a video of one state gives; set by the composition root.
  using EndHandler = std::function<void(const RecordedAd& ad)>;

  static AdManager& Instance() { return services::SurvivingComponent<AdManager>::Instance(); }
  static bool HasInstance() { return services::SurvivingComponent<AdManager>::HasInstance(); }
  static void Destroy() { services::SurvivingComponent<AdManager>::Destroy(); }

  /// Each start of the login scene: initialises the SDK, receives its events and asks for a
  /// video to be preloaded.
  void Init();

  /// Starts one rewarded video for `state` with its side data; a second call before the
  /// first ends replaces what is kept.
  void PlayAd(AdState state, TolvyJson::JsonObjectCollectionPtr data = nullptr);
  /// Ends the video: sound back, loading panel closed, the state's reward. Nothing when no
  /// video was started.
  void EndAd();
  /// True when a video is preloaded and can be shown.
  bool IsReady() const;
  /// The SDK's event messages: a hidden video ends it and the next one is preloaded.
  void onAppLovinEventReceived(const std::string& ev);

  void OpenOkPanel(const std::string& str, UI_Ok::State state);
  void OpenLoadingPanel(const std::string& str);
  void CloseLoadingPanel();

  /// The state of the last video and its side data (kept after it ended).
  AdState GetAdState() const { return m_eAdState; }
  const TolvyJson::JsonObjectCollectionPtr& GetJsonData() const { return m_pJsonData; }
  bool IsPlaying() const { return m_isPlaying; }
  /// Every PlayAd of this run, oldest first.
  const std::vector<RecordedAd>& GetPlayedAds() const { return m_lPlayedAds; }

  /// The reward of a state (kept across resets of the instance; ResetHandlers clears them).
  static void SetEndHandler(AdState state, EndHandler handler);
  static void ResetHandlers();

  void Awake() override;
  void Update() override;

 private:
  AdState m_eAdState = AdState::VideoRandom;
  TolvyJson::JsonObjectCollectionPtr m_pJsonData;
  bool m_isPlaying = false;
  std::vector<RecordedAd> m_lPlayedAds;

  static std::array<EndHandler, 5>& Handlers();
};
