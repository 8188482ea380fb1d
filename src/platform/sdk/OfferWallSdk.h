#pragma once
// The offer-wall SDK: connect with the app's credentials, debug mode, suspend, resume and
// close, its user id, the offer availability flag, the wall and its banner. Its events come
// as JSON texts, numbered by OfferWallEvent, from Poll (once a frame).
//
// FakeOfferWallSdk is the in-process stand-in. Configuration and scripts choose whether a
// connect succeeds ("connect ok|fail"), whether offers are available ("offers 1|0"), and
// deliver any event ("event <number> <json text>"). The credentials given to connect are
// checked for their form and never written anywhere.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Config;
}

namespace platform::sdk {

/// The events of the offer-wall SDK, in the order of its handler interface.
enum class OfferWallEvent : int {
  FifteenMinute = 1,
  Commit = 2,
  Connect = 3,
  Delete = 4,
  PointBalance = 5,
  UserId = 6,
  Purchase = 7,
  BannerClick = 8,
  PointsUsed = 9,
  BannerView = 10,
  Review = 11,
  RewardView = 12,
  Offer = 13,
  Shop = 14,
  BannerWallClosed = 15,
  OfferViewDisappeared = 16,
};

/// The "result" code of a successful call in the SDK's events.
inline constexpr int kOfferWallSuccess = 1;

class IOfferWallSdk {
 public:
  using EventSink = std::function<void(OfferWallEvent event, const std::string& json)>;
  virtual ~IOfferWallSdk() = default;

  virtual void SetEventSink(EventSink sink) = 0;
  virtual void SetDebugMode(bool debug) = 0;
  /// Connects; answered by a Connect event.
  virtual void Connect(const std::string& appKey, const std::string& secretKey,
                       const std::string& installActionId) = 0;
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  virtual void Close() = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual std::string GetUserId() const = 0;
  virtual bool IsOfferAvailable() const = 0;
  virtual void OpenOfferWall(const std::string& userId) = 0;
  virtual void ShowBanner() = 0;
  virtual void CloseBanner() = 0;
  virtual void OpenOfferWallFromBanner() = 0;
  virtual void Poll() = 0;
};

class FakeOfferWallSdk final : public IOfferWallSdk {
 public:
  void SetEventSink(EventSink sink) override { m_fnSink = std::move(sink); }
  void SetDebugMode(bool debug) override;
  void Connect(const std::string& appKey, const std::string& secretKey, const std::string& installActionId) override;
  void Suspend() override;
  void Resume() override;
  void Close() override;
  void SetUserId(const std::string& userId) override;
  std::string GetUserId() const override { return m_strUserId; }
  bool IsOfferAvailable() const override { return m_isOffers; }
  void OpenOfferWall(const std::string& userId) override;
  void ShowBanner() override;
  void CloseBanner() override;
  void OpenOfferWallFromBanner() override;
  void Poll() override;

  bool IsDebugMode() const { return m_isDebug; }
  bool IsConnected() const { return m_isConnected; }
  bool IsSuspended() const { return m_isSuspended; }
  /// True when the last connect was given three credentials of the SDK's form (three capital
  /// letters, "_", 16 lower-case hexadecimal digits).
  bool WereCredentialsWellFormed() const { return m_isCredentialsWellFormed; }

  // --- answers chosen by configuration, tests and scripts ---------------------------------
  void SetConnectOk(bool ok) { m_isConnectOk = ok; }
  void SetOffers(bool offers) { m_isOffers = offers; }
  void QueueEvent(OfferWallEvent event, std::string json) { m_lEvents.push_back({event, std::move(json)}); }
  /// Reads "offerwall_connect" (ok/fail) and "offerwall_offers" (1/0).
  void ApplyConfig(const Config& config);
  /// A script's "sdk offerwall <key> <value...>"; "" when done, else why not.
  std::string Set(std::string_view key, const std::vector<std::string>& values);

  /// Whether `text` has the form of a credential.
  static bool IsCredential(std::string_view text);

 private:
  struct Queued {
    OfferWallEvent event;
    std::string json;
  };
  EventSink m_fnSink;
  std::vector<Queued> m_lEvents;
  std::string m_strUserId;
  bool m_isDebug = false;
  bool m_isConnected = false;
  bool m_isSuspended = false;
  bool m_isConnectOk = true;
  bool m_isOffers = false;
  bool m_isCredentialsWellFormed = false;
};

}  // namespace platform::sdk
