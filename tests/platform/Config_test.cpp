// Key=value configuration, environment overrides and secret masking.

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/Config.h"
#include "support/TestPaths.h"

namespace {

TEST(Config, ReadsKeyValueLinesAndSkipsComments) {
  platform::Config config;
  // The lines pin the parsing rules: blanks and the carriage return around a value are trimmed, a
  // '#' starts a comment only at the beginning of a line, and of two "server" lines the later one
  // wins.
  config.LoadText(
      "# comment\n"
      "\n"
      "  server = http://127.0.0.1:12000  \r\n"
      "aes_key=ab#cd=ef\n"
      "   # indented comment\n"
      "empty =\n"
      "server = http://later\n");
  EXPECT_EQ(config.GetOr("server", ""), "http://later");
  EXPECT_EQ(config.GetOr("aes_key", ""), "ab#cd=ef");
  // A key with nothing after the '=' is present with an empty value, which differs from a missing
  // key.
  EXPECT_EQ(config.Get("empty"), std::optional<std::string>(""));
  EXPECT_FALSE(config.Has("missing"));
  EXPECT_EQ(config.GetOr("missing", "fallback"), "fallback");
  EXPECT_THROW(config.GetRequired("missing"), platform::ConfigError);
}

// A malformed line may hold a secret, so the message may point to it by number but must not quote
// it.
TEST(Config, MalformedLineNamesItsNumberButNotItsText) {
  platform::Config config;
  try {
    config.LoadText("a = 1\nsecretvalue-without-equals\n");
    FAIL() << "no ConfigError";
  } catch (const platform::ConfigError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("line 2"), std::string::npos) << what;
    EXPECT_EQ(what.find("secretvalue"), std::string::npos) << what;
  }
  // A line with an '=' but no key is malformed too.
  EXPECT_THROW(config.LoadText(" = value\n"), platform::ConfigError);
  EXPECT_THROW(config.LoadFile("/nonexistent/config.ini"), platform::ConfigError);
}

TEST(Config, EnvironmentOverridesListedKeys) {
  platform::Config config;
  config.LoadText("server = http://file\ndownload = http://file/tovrask/\n");
  // APP_AES_KEY is set but empty and still counts as an override. "download" has no variable and
  // keeps the file's value, and APP_OTHER is ignored because "other" is not among the listed keys.
  const std::map<std::string, std::string> env{{"APP_SERVER", "http://env"}, {"APP_AES_KEY", ""},
                                               {"APP_OTHER", "ignored"}};
  // The lookup is passed in, so the test does not depend on the variables of the process it runs
  // in.
  config.ApplyEnvironment("APP_", {"server", "aes_key", "download"}, [&](const std::string& name) {
    const auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  });
  EXPECT_EQ(config.GetOr("server", ""), "http://env");
  EXPECT_EQ(config.GetOr("download", ""), "http://file/tovrask/");
  EXPECT_EQ(config.Get("aes_key"), std::optional<std::string>(""));
  EXPECT_FALSE(config.Has("other"));
  EXPECT_EQ(platform::Config::EnvironmentName("SHELTER_", "geo_service"), "SHELTER_GEO_SERVICE");
}

TEST(Config, DumpMasksSecrets) {
  platform::Config config;
  config.LoadText("aes_key = devStandinKey016\naes_iv = 1029384756102938\nserver = http://s\n");
  config.MarkSecret("aes_key");
  config.MarkSecret("aes_iv");
  const std::string dump = config.Dump();
  // Lines come out sorted by key, not in loading order: aes_iv precedes aes_key. The mask has a
  // fixed width, so it does not give away a secret's length either.
  EXPECT_EQ(dump, "aes_iv = ***\naes_key = ***\nserver = http://s\n");
}

TEST(Config, DevelopmentFileHasTheStandinEndpoints) {
  platform::Config config;
  // The path climbs two levels from the fixture folder, so moving that folder breaks this test.
  config.LoadFile(testsupport::FixtureDir().parent_path().parent_path() / "content" / "config" / "dev.ini");
  EXPECT_EQ(config.GetOr("server", ""), "http://127.0.0.1:12000");
  EXPECT_EQ(config.GetOr("download", ""), "http://127.0.0.1:12000/tovrask/");
  // 16 bytes is the AES-128 key length and also the AES block size, which the IV has to match.
  EXPECT_EQ(config.GetRequired("aes_key").size(), 16U);
  const std::string& iv = config.GetRequired("aes_iv");
  EXPECT_EQ(iv.size(), 16U);
  EXPECT_EQ(iv.find_first_not_of("0123456789"), std::string::npos);
}

}  // namespace
