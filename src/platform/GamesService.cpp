/*
 * Answers sign-in requests from an outcome chosen beforehand. SignIn answers at once or, while
 * answers are held, parks its callback until CompletePendingSignIn; both ways end in Answer, which
 * updates the user state before it calls back. ApplyConfig and Set change the prepared answers
 * from settings and script commands. Sign-ins, progress, scores and screen requests are passed to
 * sdk::Record.
 */
#include "platform/GamesService.h"

#include <utility>

#include "platform/Config.h"
#include "platform/sdk/SdkLog.h"

namespace platform {

std::unique_ptr<GamesService> GamesService::s_pInstance;

GamesService& GamesService::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<GamesService>();
  }
  return *s_pInstance;
}

void GamesService::Reset() { s_pInstance.reset(); }

void GamesService::Activate(bool debugLog) {
  m_isActivated = true;
  m_isDebugLog = debugLog;
}

void GamesService::SignIn(SignInCallback callback) {
  ++m_iSignInCount;
  sdk::Record("games", "signIn");
  if (m_isHoldSignIn) {
    // There is one slot: a further sign-in while held replaces the parked callback.
    m_fnPending = std::move(callback);
    return;
  }
  Answer(callback);
}

void GamesService::SignOut() {
  ++m_iSignOutCount;
  m_isSignedIn = false;
  m_strUserId.clear();
}

void GamesService::SetSignedIn(bool signedIn, std::string userId) {
  m_isSignedIn = signedIn;
  // The id is dropped when signing out, so UserId() is "" whenever nobody is signed in.
  m_strUserId = signedIn ? std::move(userId) : std::string();
}

void GamesService::SetSignInOutcome(bool success, std::string userId, std::string reason) {
  m_isSignInSuccess = success;
  m_strSignInUserId = std::move(userId);
  m_strSignInReason = std::move(reason);
}

bool GamesService::CompletePendingSignIn() {
  if (!m_fnPending) {
    return false;
  }
  SignInCallback callback = std::move(m_fnPending);
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly. This
  // comes before Answer, so that a callback which calls SignIn again can park a new one without
  // losing it.
  m_fnPending = nullptr;
  Answer(callback);
  return true;
}

void GamesService::ApplyConfig(const Config& config) {
  // Read first, because the signed-in answer below uses this id.
  if (auto id = config.Get("games_service_user_id")) {
    m_strSignInUserId = *id;
  }
  if (auto signedIn = config.Get("games_service_signed_in")) {
    SetSignedIn(*signedIn == "1", m_strSignInUserId);
  }
  if (auto outcome = config.Get("games_service_sign_in")) {
    // Every value other than "fail" counts as success.
    m_isSignInSuccess = *outcome != "fail";
    m_strSignInReason = m_isSignInSuccess ? "" : "sign-in refused";
  }
}

void GamesService::ReportProgress(const std::string& id, double progress) {
  // The cast drops the fraction: 99.9 is recorded as "99".
  sdk::Record("games", "achievement", id + " " + std::to_string(static_cast<int>(progress)));
}

void GamesService::ReportScore(const std::string& id, long long score) {
  sdk::Record("games", "score", id + " " + std::to_string(score));
}

void GamesService::ShowScreen(bool isAchievements) {
  sdk::Record("games", "show", isAchievements ? "achievements" : "leaderboards");
}

std::string GamesService::Set(const std::string& key, const std::vector<std::string>& values) {
  bool flag = false;
  if (key == "signedin" && !values.empty() && values.size() <= 2 && sdk::ParseFlag(values[0], flag)) {
    // Without a second value, the id prepared for sign-ins is used.
    SetSignedIn(flag, values.size() == 2 ? values[1] : m_strSignInUserId);
    return {};
  }
  if (key == "signin" && values.size() == 1 && (values[0] == "success" || values[0] == "fail")) {
    m_isSignInSuccess = values[0] == "success";
    m_strSignInReason = m_isSignInSuccess ? "" : "sign-in refused";
    return {};
  }
  return "games has signedin <1|0> [<user id>] and signin <success|fail>";
}

void GamesService::Answer(const SignInCallback& callback) {
  // A refused sign-in leaves the current user state as it was.
  if (m_isSignInSuccess) {
    m_isSignedIn = true;
    m_strUserId = m_strSignInUserId;
  }
  if (callback) {
    callback(m_isSignInSuccess, m_isSignInSuccess ? std::string() : m_strSignInReason);
  }
}

}  // namespace platform
