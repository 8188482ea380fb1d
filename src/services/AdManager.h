#pragma once
// Advertising, the offer wall and store purchases. This build has none of their SDKs: each
// wrapper records what it was asked to do. Their rewards and confirmations belong to the
// platform services and are added with them.
//
// Sections:
//   AdManager    - rewarded advertisements
//   NoahManager  - the offer wall and its banner
//   InAppManager - store purchases

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "json/JsonObject.h"

class AdManager {
 public:
  /// What an advertisement rewards.
  enum class AdState : int { VideoRandom = 1, AdRevival = 2, AdBox = 3, AdAutoExploreRevival = 4 };

  struct RecordedAd {
    AdState m_eState = AdState::VideoRandom;
    TolvyJson::JsonObjectCollectionPtr m_pData;
  };

  static AdManager& Instance();
  static void Destroy();

  /// Starts the advertising SDK (the stand-in counts the starts).
  void Init() { ++m_iInitCount; }
  int GetInitCount() const { return m_iInitCount; }

  /// Shows an advertisement whose reward follows the state; `data` may be null.
  void PlayAd(AdState state, TolvyJson::JsonObjectCollectionPtr data = nullptr);

  const std::vector<RecordedAd>& GetPlayedAds() const { return m_lPlayedAds; }

  /// What the end of an advertisement of one state gives; set by the scenes' composition.
  using EndHandler = std::function<void(const RecordedAd& ad)>;
  void SetEndHandler(AdState state, EndHandler handler);
  /// The advertisement being shown closes: the handler of its state runs once. Nothing when
  /// no advertisement is being shown.
  void EndAd();
  bool IsPlaying() const { return m_oPlaying.has_value(); }

  /// True when an advertising video is loaded and can be shown (the stand-in: as set, ready
  /// by default).
  bool IsReady() const { return m_isReady; }
  void SetReady(bool ready) { m_isReady = ready; }

 private:
  std::vector<RecordedAd> m_lPlayedAds;
  std::optional<RecordedAd> m_oPlaying;
  std::array<EndHandler, 5> m_aEndHandlers{};
  bool m_isReady = true;
  int m_iInitCount = 0;
  static std::unique_ptr<AdManager> s_pInstance;
};

class NoahManager {
 public:
  static NoahManager& Instance();
  static void Destroy();

  /// Connects the offer-wall SDK (the stand-in counts the connections).
  void Init() { ++m_iInitCount; }
  int GetInitCount() const { return m_iInitCount; }

  /// Shows the offer wall's standard-size banner (the stand-in counts the showings).
  void ShowBanner() { ++m_iShowBannerCount; }
  int GetShowBannerCount() const { return m_iShowBannerCount; }
  /// Closes the offer wall's banner.
  void CloseBanner() { ++m_iCloseBannerCount; }
  int GetCloseBannerCount() const { return m_iCloseBannerCount; }

  /// The offer-wall SDK's own identifier of this device ("noahId" of the login requests):
  /// kept in the stored settings under kDeviceIdKey, made at random on first use, and
  /// never the same as the device's unique id.
  const std::string& GetDeviceId();
  static constexpr std::string_view kDeviceIdKey = "NoahDeviceId";

  /// The offer wall's user id: the player's server serial, set at each login.
  void SetUserId(std::string userId) { m_strUserId = std::move(userId); }
  const std::string& GetUserId() const { return m_strUserId; }

 private:
  std::string m_strUserId;
  std::string m_strDeviceId;
  int m_iCloseBannerCount = 0;
  int m_iShowBannerCount = 0;
  int m_iInitCount = 0;
  static std::unique_ptr<NoahManager> s_pInstance;
};

class InAppManager {
 public:
  static InAppManager& Instance();
  static void Destroy();

  /// Starts the store's initialisation (the stand-in counts the starts).
  void Init() { ++m_iInitCount; }
  int GetInitCount() const { return m_iInitCount; }

  /// Starts the store purchase of a store-bought sale.
  void BuyProductID(const std::string& productId) { m_lStartedPurchases.push_back(productId); }
  const std::vector<std::string>& GetStartedPurchases() const { return m_lStartedPurchases; }
  /// Confirms the pending store transaction of a product once the game server accepted it.
  void ConfirmPendingPurchase(const std::string& productId) { m_lConfirmedPurchases.push_back(productId); }
  const std::vector<std::string>& GetConfirmedPurchases() const { return m_lConfirmedPurchases; }

 private:
  std::vector<std::string> m_lStartedPurchases;
  std::vector<std::string> m_lConfirmedPurchases;
  int m_iInitCount = 0;
  static std::unique_ptr<InAppManager> s_pInstance;
};
