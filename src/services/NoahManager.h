#pragma once
// NoahManager: the offer wall, a component on the surviving object "NoahHandler". It connects
// the offer-wall SDK at start-up with the app's credentials, switches it off when the app
// goes to the background and on again when it comes back (then connecting anew and, once that
// succeeds, telling the SDK the player's serial), and passes the SDK's events to the handlers
// registered for them. Rewards of completed offers reach the player as mailbox posts from
// the game server; nothing here credits anything.
//
// The credentials (application key, secret key, install action id, and the engagement
// action id and display title held beside them) are build settings read from the
// configuration or the environment; they are never logged.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "json/PlainValue.h"
#include "platform/sdk/OfferWallSdk.h"
#include "services/SurvivingComponent.h"

namespace platform {
class Config;
}

class NoahManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "NoahHandler";

  /// The app's settings with the offer-wall SDK.
  struct BuildSettings {
    std::string m_strAppKey;
    std::string m_strSecretKey;
    std::string m_strInstallActionId;
    std::string m_strEngagementActionId;
    std::string m_strAppTitle;
  };
  /// Configuration keys of the settings (each also SHELTER_<KEY> in upper case); all secret.
  static constexpr const char* kConfigKeys[] = {"offerwall_app_key", "offerwall_secret_key",
                                                "offerwall_install_action_id",
                                                "offerwall_engagement_action_id", "offerwall_app_title"};
  static void SetBuildSettings(const platform::Config& config);
  static void ResetBuildSettings();
  static const BuildSettings& GetBuildSettings();

  /// Whether this is a debug build: the SDK's debug mode is on only then.
  static constexpr bool kIsDebugBuild =
#ifdef NDEBUG
      false;
#else
      true;
#endif

  static NoahManager& Instance() { return services::SurvivingComponent<NoahManager>::Instance(); }
  static bool HasInstance() { return services::SurvivingComponent<NoahManager>::HasInstance(); }
  static void Destroy() { services::SurvivingComponent<NoahManager>::Destroy(); }

  /// The login scene's start: debug mode (debug builds only), then connect with the three
  /// credentials and no completion or commit handler.
  void Init();
  /// The debug flag; setting it sets the SDK's debug mode too.
  void SetDebug(bool debug);
  bool IsDebug() const { return m_isDebug; }

  /// The app paused (banner closed, SDK suspended) or resumed (SDK resumed, connected again
  /// with ConnectCallBack as the completion handler).
  void OnApplicationPause(bool paused);
  /// A connect's answer: on the SDK's success the SDK's user id becomes the player's serial.
  void ConnectCallBack(const TolvyJson::PlainMap& table);

  /// Shows the offer wall's standard banner with its slide-down effect.
  void ShowBanner();
  void CloseBanner();
  /// Opens the offer wall for the player.
  void OpenOfferWall();
  /// Whether the SDK has offers (the lobby shows its offer-wall button only then).
  bool IsOfferAvailable() const;

  /// The offer wall's identifier of this device ("noahId" of the login requests): kept in
  /// the stored settings under kDeviceIdKey, made at random on first use, never the device's
  /// unique id.
  const std::string& GetDeviceId();
  static constexpr std::string_view kDeviceIdKey = "NoahDeviceId";
  /// The SDK's user id: the player's server serial once set.
  void SetUserId(std::string userId);
  std::string GetUserId() const;

  /// An SDK event as its JSON text (see the table of events in OnEvent).
  void OnEvent(platform::sdk::OfferWallEvent event, const std::string& text);

  /// The handler slots of the SDK's handler interface.
  enum class Handler {
    Commit, Connect, Delete, Point, UserId, Purchase, UsedPoints, BannerView, ShowBanner, Review,
    RewardView, ShowReward, Offer, Shop, BannerWallClosed, OfferViewDisappeared,
  };
  /// A registered handler gets the decoded table, and for the two closing events the text.
  using EventHandler = std::function<void(const TolvyJson::PlainMap* table, const std::string& text)>;
  void SetHandler(Handler slot, EventHandler handler);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  /// Steps 1 to 3 of most events: the decoded table (null when the text is not an object)
  /// and its "result" state.
  static TolvyJson::PlainMapPtr Decode(const std::string& text, int& result);
  /// Passes to the slot's handler, or warns that there is none.
  void Dispatch(Handler slot, const TolvyJson::PlainMap* table, const std::string& text);
  void Connect(bool withCallback);

  std::map<Handler, EventHandler> m_dHandlers;
  bool m_isDebug = false;
  std::string m_strDeviceId;
  int m_iPauseListener = 0;
};
