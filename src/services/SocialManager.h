#pragma once
// The games-service wrapper: achievements and leaderboards by the game's own names, reported
// to the games service only while a user is signed in and the name has an id. It keeps a
// record of what it reported, and asks the composition root whether a user is signed in.

#include <functional>
#include <map>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Config;
}

class SocialManager {
 public:
  /// Called with the outcome of a report; may be empty.
  using Callback = std::function<void(bool success)>;

  /// One report as it would have gone out, with the service's id of the name.
  struct RecordedReport {
    std::string m_strName;
    std::string m_strServiceId;
    float m_fProgress = 0.0f;
    long long m_iScore = 0;
    bool m_isScore = false;
  };

  /// The games-service user as the platform knows it (set by the composition root).
  struct UserSource {
    std::function<bool()> isSignedIn;
    std::function<std::string()> userId;
    std::function<void()> signOut;
    /// Asks the service to sign in; reports the outcome through the callback.
    std::function<void(Callback)> signIn;
  };

  static SocialManager& GetInst();
  static void Destroy();

  /// Where the sign-in state comes from; unset answers "not signed in".
  void SetUserSource(UserSource source) { m_kUserSource = std::move(source); }
  bool IsSignedIn() const { return m_kUserSource.isSignedIn && m_kUserSource.isSignedIn(); }
  /// The signed-in user's id ("" when unknown).
  std::string GetUserId() const { return m_kUserSource.userId ? m_kUserSource.userId() : std::string(); }
  void SignOut();
  /// Asks the service to sign in; without a source that can, reports a failure at once.
  void SignIn(const Callback& callback);

  SocialManager();

  /// The service's id of "Achievement_1".."Achievement_10", "Leaderboard_1", "Leaderboard_2";
  /// "" for any other name.
  std::string GetServiceId(const std::string& name) const;
  /// Reads the ids from "games_service_id_<name in lower case>" (e.g.
  /// games_service_id_achievement_1); absent keys keep the development ids.
  void ApplyConfig(const platform::Config& config);
  static std::string ConfigKey(std::string_view name);

  /// When signed in and the name is mapped, reports that progress for the achievement.
  void ReportProgress(const std::string& name, float progress, const Callback& callback = {});
  /// When signed in and the name is mapped, posts the score to that leaderboard.
  void ReportScore(long long score, const std::string& name, const Callback& callback = {});

  /// When signed in, shows the games service's achievements (true) or leaderboards (false)
  /// screen; otherwise nothing.
  void ShowScreen(bool isAchievements) const;

  /// Every report that went out, oldest first.
  const std::vector<RecordedReport>& GetRecordedReports() const { return m_lRecordedReports; }

 private:
  UserSource m_kUserSource;
  /// Game names to the Android games service's ids.
  std::map<std::string, std::string, std::less<>> m_dAndroidMap;
  std::vector<RecordedReport> m_lRecordedReports;

  static std::unique_ptr<SocialManager> s_pInstance;
};
