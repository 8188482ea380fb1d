// Where the client keeps its stored settings: never in a shared temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "game/App.h"
#include "platform/Config.h"
#include "support/TestPaths.h"

namespace {

/// Sets or unsets HOME for one test and puts it back.
class HomeOverride {
 public:
  explicit HomeOverride(const char* value) {
    // Copied into a string, because the pointer getenv returns may stop being valid once setenv or
    // unsetenv changes the variable.
    if (const char* old = std::getenv("HOME")) m_strOld = old;
    if (value != nullptr) {
      ::setenv("HOME", value, 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ~HomeOverride() {
    if (m_strOld) {
      ::setenv("HOME", m_strOld->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  // A copy would restore HOME a second time, possibly in the middle of a later override.
  HomeOverride(const HomeOverride&) = delete;
  HomeOverride& operator=(const HomeOverride&) = delete;

 private:
  // Stays empty when HOME was unset, which is kept apart from a HOME set to an empty string, so
  // the destructor knows whether to set or unset.
  std::optional<std::string> m_strOld;
};

TEST(AppDataFolder, WithoutHomeOrSettingTheClientRefusesInsteadOfUsingATemporaryFolder) {
  platform::Config config;
  {
    HomeOverride home(nullptr);
    EXPECT_THROW(App::DataFolder(config), platform::ConfigError);
  }
  {
    // An empty HOME is still set, so it is a separate case from the null one above and must be
    // refused too.
    HomeOverride home("");
    EXPECT_THROW(App::DataFolder(config), platform::ConfigError);
  }
  // This override lasts to the end of the test, so the data_dir check below runs with a usable
  // HOME and shows that the setting wins over it.
  HomeOverride home("/home/player");
  EXPECT_EQ(App::DataFolder(config), std::filesystem::path("/home/player/.local/share/shelter"));
  config.Set("data_dir", "/srv/shelter-data");
  EXPECT_EQ(App::DataFolder(config), std::filesystem::path("/srv/shelter-data"));
}

TEST(AppDataFolder, AMissingFolderIsMadeForItsOwnerOnly) {
  // The test makes neither "a" nor "shelter" itself, so PrepareDataFolder has to create the
  // missing parent as well.
  const std::filesystem::path folder = testsupport::MakeTempDir("data-folder") / "a" / "shelter";
  App::PrepareDataFolder(folder);
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permission bits.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // An existing folder is left as the user set it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
  App::PrepareDataFolder(folder);
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0750u);
}

}  // namespace

namespace {

TEST(AppReplyCap, TheSettingGivesTheCapAndDefaultsTo4MiB) {
  platform::Config config;
  EXPECT_EQ(App::MaxReplyBytes(config), std::size_t{4} << 20);
  config.Set("max_reply_bytes", "65536");
  EXPECT_EQ(App::MaxReplyBytes(config), 65536u);
  // Zero, a negative number, a unit suffix, an exponent and a leading space are all refused rather
  // than read in part or replaced by the default.
  for (const char* bad : {"0", "-1", "4M", "1e6", " 12"}) {
    config.Set("max_reply_bytes", bad);
    EXPECT_THROW(App::MaxReplyBytes(config), platform::ConfigError) << bad;
  }
}

}  // namespace
