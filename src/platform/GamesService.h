#pragma once
// The games service that signs players in with their platform account (Android: channel 1,
// iOS: channel 2). This build runs headless, so the service is an in-process stand-in: what
// it answers (already signed in, the user id, the outcome of a sign-in) is set by
// configuration or by tests, and its calls are counted.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Config;

class GamesService {
 public:
  /// Outcome of a sign-in: success flag and the service's reason text.
  using SignInCallback = std::function<void(bool success, const std::string& reason)>;

  /// The process-wide service; created on first use.
  static GamesService& Instance();
  /// Forgets the service (answers and counts back to their defaults).
  static void Reset();

  /// Makes the service the one that signs players in; `debugLog` turns its log on.
  void Activate(bool debugLog);
  bool IsActivated() const { return m_isActivated; }
  bool IsDebugLog() const { return m_isDebugLog; }

  /// Whether the local user is signed in.
  bool IsSignedIn() const { return m_isSignedIn; }
  /// The signed-in user's id; "" when nobody is signed in.
  const std::string& UserId() const { return m_strUserId; }

  /// Asks the service to sign the local user in. The callback gets the outcome chosen with
  /// SetSignInOutcome: at once, or, while held (SetHoldSignIn), when CompletePendingSignIn
  /// runs. A success signs the user in with the configured id.
  void SignIn(SignInCallback callback);
  void SignOut();

  // --- answers chosen by configuration and tests ----------------------------------------
  /// Sets whether the local user is already signed in, and as whom.
  void SetSignedIn(bool signedIn, std::string userId);
  /// The outcome of the next sign-ins: success with `userId`, or failure with `reason`.
  void SetSignInOutcome(bool success, std::string userId, std::string reason = "");
  /// Holds sign-in answers until CompletePendingSignIn.
  void SetHoldSignIn(bool hold) { m_isHoldSignIn = hold; }
  bool HasPendingSignIn() const { return static_cast<bool>(m_fnPending); }
  /// Answers a held sign-in with the configured outcome; false when none is held.
  bool CompletePendingSignIn();
  /// Reads "games_service_signed_in" (0/1), "games_service_user_id" and
  /// "games_service_sign_in" ("success" or "fail"); absent keys keep the current answers.
  void ApplyConfig(const Config& config);

  /// Reports achievement progress (0..100) under the service's id; "sdk games achievement".
  void ReportProgress(const std::string& id, double progress);
  /// Posts a leaderboard score under the service's id; "sdk games score".
  void ReportScore(const std::string& id, long long score);
  /// Shows the service's own achievements (true) or leaderboards (false) screen over the
  /// game; "sdk games show achievements|leaderboards".
  void ShowScreen(bool isAchievements);
  /// A script's "sdk games signedin <1|0> [<user id>]" or "sdk games signin <success|fail>";
  /// "" when done, else why not.
  std::string Set(const std::string& key, const std::vector<std::string>& values);

  int SignInCount() const { return m_iSignInCount; }
  int SignOutCount() const { return m_iSignOutCount; }

 private:
  void Answer(const SignInCallback& callback);

  bool m_isActivated = false;
  bool m_isDebugLog = false;
  bool m_isSignedIn = false;
  std::string m_strUserId;
  bool m_isSignInSuccess = true;
  std::string m_strSignInUserId = "games-service-user";
  std::string m_strSignInReason;
  bool m_isHoldSignIn = false;
  SignInCallback m_fnPending;
  int m_iSignInCount = 0;
  int m_iSignOutCount = 0;

  static std::unique_ptr<GamesService> s_pInstance;
};

}  // namespace platform
