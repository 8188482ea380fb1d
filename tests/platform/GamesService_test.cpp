// The games-service, permission and screen stand-ins: answers chosen by tests and
// configuration, calls recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/GamesService.h"
#include "platform/Permissions.h"

namespace {

// The service is one shared instance, so it is reset on both sides: no test inherits an outcome, a
// held sign-in or a count from another.
class GamesServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GamesService::Reset(); }
  void TearDown() override { platform::GamesService::Reset(); }
};

TEST_F(GamesServiceTest, SignInAnswersWithTheChosenOutcome) {
  platform::GamesService& service = platform::GamesService::Instance();
  EXPECT_FALSE(service.IsSignedIn());
  std::vector<std::pair<bool, std::string>> answers;
  // Appends each answer, so the comparison below checks the number and order of callbacks as well
  // as their contents.
  const auto record = [&answers](bool success, const std::string& reason) { answers.emplace_back(success, reason); };

  service.SetSignInOutcome(false, "", "refused");
  service.SignIn(record);
  EXPECT_FALSE(service.IsSignedIn());
  EXPECT_EQ(service.UserId(), "");

  service.SetSignInOutcome(true, "user-1");
  service.SignIn(record);
  EXPECT_TRUE(service.IsSignedIn());
  EXPECT_EQ(service.UserId(), "user-1");
  // Both callbacks have already run by now, because a sign-in that is not held answers without a
  // further call. A success carries an empty reason.
  EXPECT_EQ(answers, (std::vector<std::pair<bool, std::string>>{{false, "refused"}, {true, ""}}));

  service.SignOut();
  EXPECT_FALSE(service.IsSignedIn());
  EXPECT_EQ(service.UserId(), "");
  // The refused attempt counts too: one refusal and one success make 2.
  EXPECT_EQ(service.SignInCount(), 2);
  EXPECT_EQ(service.SignOutCount(), 1);
}

TEST_F(GamesServiceTest, HeldSignInAnswersWhenCompleted) {
  platform::GamesService& service = platform::GamesService::Instance();
  // While held, SignIn keeps the callback and CompletePendingSignIn runs it. The second completion
  // returns false and finds nothing to run, so a callback fires once.
  service.SetHoldSignIn(true);
  int calls = 0;
  service.SignIn([&calls](bool, const std::string&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(service.HasPendingSignIn());
  EXPECT_TRUE(service.CompletePendingSignIn());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(service.HasPendingSignIn());
  EXPECT_FALSE(service.CompletePendingSignIn());
}

TEST_F(GamesServiceTest, ConfigurationChoosesTheAnswers) {
  platform::Config config;
  // The starting state and the outcome of the next sign-in are separate settings: the user begins
  // signed in, yet a new attempt fails.
  config.LoadText("games_service_user_id = cfg-user\ngames_service_signed_in = 1\ngames_service_sign_in = fail\n");
  platform::GamesService& service = platform::GamesService::Instance();
  service.ApplyConfig(config);
  EXPECT_TRUE(service.IsSignedIn());
  EXPECT_EQ(service.UserId(), "cfg-user");
  service.SignOut();
  // Starts as true so that the check fails if the callback never runs.
  bool success = true;
  service.SignIn([&success](bool ok, const std::string&) { success = ok; });
  EXPECT_FALSE(success);
}

// Uses no fixture, so it resets the shared instance itself, before and after.
TEST(PermissionsTest, MissingKeepsOrderAndRequestsGrant) {
  platform::Permissions::Reset();
  platform::Permissions& permissions = platform::Permissions::Instance();
  permissions.Grant("b");
  EXPECT_EQ(permissions.Missing({"a", "b", "c"}), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(permissions.Missing({}).empty());
  // A request grants its permissions at once and records their names. "b" was given through Grant,
  // so it does not appear among the requested ones.
  permissions.Request({"a", "c"});
  EXPECT_TRUE(permissions.Missing({"a", "b", "c"}).empty());
  EXPECT_EQ(permissions.Requested(), (std::vector<std::string>{"a", "c"}));
  platform::Permissions::Reset();
}

}  // namespace
