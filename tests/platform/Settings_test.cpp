// Stored settings: typed access, persistence across restarts, and damaged files.

#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestPaths.h"

namespace {

using platform::Settings;

using testsupport::ReadFile;

// Binary mode and truncation put exactly the given bytes on disk, which the damaged-file cases
// depend on.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each test gets a fresh fixture and so its own call to MakeTempDir. The folder must stay declared
// before the file, since members are initialised in declaration order and the file's path is built
// from the folder.
class SettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path folder = testsupport::MakeTempDir("settings");
  std::filesystem::path file = folder / Settings::kFileName;
};

TEST_F(SettingsTest, TypedGetsUseThePerCallDefault) {
  // Without a folder the store lives in memory only: Save still succeeds and the file path stays
  // empty.
  Settings s;
  EXPECT_EQ(s.GetInt("musicOn", 1), 1);
  EXPECT_EQ(s.GetString("PlayerName", "none"), "none");
  s.SetInt("musicOn", 0);
  s.SetFloat("volume", 0.25f);
  s.SetString("PlayerName", "Robin");
  EXPECT_EQ(s.GetInt("musicOn", 1), 0);
  EXPECT_EQ(s.GetFloat("volume", 1.0f), 0.25f);
  EXPECT_EQ(s.GetString("PlayerName"), "Robin");
  // Another type's getter sees the default.
  EXPECT_EQ(s.GetInt("PlayerName", 7), 7);
  // Getters do not convert between types: musicOn holds the int 0, yet the string and float
  // getters return their defaults.
  EXPECT_EQ(s.GetString("musicOn", "x"), "x");
  EXPECT_EQ(s.GetFloat("musicOn", 2.0f), 2.0f);
  EXPECT_TRUE(s.HasKey("volume"));
  s.DeleteKey("volume");
  EXPECT_FALSE(s.HasKey("volume"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("PlayerName"));
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(s.GetFilePath().empty());
}

TEST_F(SettingsTest, ValuesSurviveARestart) {
  // Serves as both key and value. Its newline, NUL and colons would confuse a reader that looked
  // for separators instead of trusting the stored lengths, and the explicit length keeps the NUL
  // from ending the text.
  const std::string awkward("line\nbreak \0 and 12:34 colon", 27);
  {
    Settings s(folder);
    s.SetInt("AccountKind", 2);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies.
    s.SetInt("Negative", -2147483647 - 1);
    s.SetFloat("effectsVolume", 0.1f);
    s.SetString("AccountId", "acct-0001");
    s.SetString(awkward, awkward);
    s.SetString("Empty", "");
    s.SetInt("Gone", 1);
    s.DeleteKey("Gone");
  }  // no Save(): every change is already on disk
  // The first store is gone, so everything checked from here on was read back from the file.
  Settings s(folder);
  EXPECT_FALSE(s.LoadWasDamaged());
  EXPECT_EQ(s.GetInt("AccountKind"), 2);
  EXPECT_EQ(s.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(s.GetFloat("effectsVolume"), 0.1f);  // bit-exact
  EXPECT_EQ(s.GetString("AccountId"), "acct-0001");
  EXPECT_EQ(s.GetString(awkward), awkward);
  // An empty string is a stored value; only DeleteKey makes a key absent.
  EXPECT_TRUE(s.HasKey("Empty"));
  EXPECT_FALSE(s.HasKey("Gone"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(SettingsTest, AWriteCutOffHalfWayLosesNothing) {
  {
    Settings s(folder);
    s.SetString("PlayerName", "Robin");
    s.SetInt("LastLevel", 12);
  }
  // A crash while writing the next version: the temporary file holds half of it.
  const std::string full = ReadFile(file);
  // Loading must take the values from the real file, pay no heed to this half-written one, and
  // clear it away.
  WriteFile(file.string() + ".tmp", full.substr(0, full.size() / 2));
  Settings s(folder);
  EXPECT_FALSE(s.LoadWasDamaged());
  EXPECT_EQ(s.GetString("PlayerName"), "Robin");
  EXPECT_EQ(s.GetInt("LastLevel"), 12);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(SettingsTest, ADamagedFileKeepsItsReadablePartAndNeverThrows) {
  {
    Settings s(folder);
    s.SetString("A", "first");
    s.SetString("B", "second");
    s.SetString("C", "third");
  }
  const std::string full = ReadFile(file);
  // Offset of the newline that ends the "A" entry: the first newline ends the header line, the
  // second ends "A". Cutting at secondLine + 1 therefore keeps the header and one whole entry.
  const std::size_t secondLine = full.find('\n', full.find('\n') + 1);
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> kept;
  };
  std::string flipped = full;
  // Entries look like the handwritten one in the "huge length" case, so 20 bytes past the newline
  // lies inside the text "second", where 'c' becomes 'b'. All lengths still add up, so only a
  // check of the content can notice it.
  flipped[secondLine + 20] ^= 0x01;  // inside the "B" entry
  // Loading keeps the entries before the first damage and drops everything after it. That is why
  // "C" is lost along with a flipped "B", although its own bytes are intact.
  const std::vector<Case> cases = {
      {"truncated in the last entry", full.substr(0, full.size() - 3), {"A", "B"}},
      {"truncated after the first entry", full.substr(0, secondLine + 1), {"A"}},
      {"a flipped byte in the second entry", flipped, {"A"}},
      {"garbage", std::string("\x01\x02garbage\n", 10), {}},
      {"header only", "SETTINGS 1\n", {}},
      {"empty", "", {}},
      {"huge length", "SETTINGS 1\ns 00000000 99999999999:x 1:y\n", {}},
  };
  for (const Case& c : cases) {
    WriteFile(file, c.bytes);
    Settings s(folder);
    for (const char* key : {"A", "B", "C"}) {
      const bool expected = std::find(c.kept.begin(), c.kept.end(), key) != c.kept.end();
      EXPECT_EQ(s.HasKey(key), expected) << c.what << " key " << key;
    }
    // The next write replaces the damaged file with a sound one.
    s.SetInt("Fresh", 1);
    // Opened while s still exists, which works because SetInt has already written the file.
    Settings reread(folder);
    EXPECT_FALSE(reread.LoadWasDamaged()) << c.what;
    EXPECT_EQ(reread.GetInt("Fresh"), 1) << c.what;
  }
}

// Reset leaves a store in memory with no folder, and Init replaces it with one backed by the
// folder. The HudMode set before Init does not carry over, while the 3 set after it stays in the
// file through a Reset and returns with the next Init.
TEST_F(SettingsTest, TheGlobalStoreIsResettable) {
  Settings::Reset();
  Settings::Get().SetInt("HudMode", 1);
  EXPECT_TRUE(Settings::Get().GetFilePath().empty());
  Settings::Init(folder);
  EXPECT_FALSE(Settings::Get().HasKey("HudMode"));
  Settings::Get().SetInt("HudMode", 3);
  Settings::Reset();
  EXPECT_FALSE(Settings::Get().HasKey("HudMode"));
  Settings::Init(folder);
  EXPECT_EQ(Settings::Get().GetInt("HudMode"), 3);
  // Detaches the global store from this test's folder, so later tests do not write there.
  Settings::Reset();
}

// The data folder cannot take the file: a folder stands where the file should be (this
// works as root too, unlike permission bits).
TEST_F(SettingsTest, AFailedWriteIsToldOnceAndTriedAgainAtTheNextChange) {
  std::vector<std::string> told;
  // The listener belongs to the class, not to one store, so it can be in place before the store is
  // constructed.
  Settings::SetWriteErrorListener([&told](const std::string& reason) { told.push_back(reason); });
  {
    std::filesystem::create_directory(file);
    Settings settings(folder);
    EXPECT_TRUE(settings.LoadWasDamaged());
    EXPECT_FALSE(settings.CanWrite());
    settings.SetString("GuestLoginID", "guest-1");
    EXPECT_TRUE(settings.HasWriteFailed());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("stored settings cannot be written"), std::string::npos);
    // The change is kept in memory and written once the folder takes it.
    std::filesystem::remove(file);
    // A write covers the whole store, so this change also brings the earlier GuestLoginID to disk,
    // as the reload below confirms.
    settings.SetInt("Provision", 1);
    EXPECT_FALSE(settings.HasWriteFailed());
  }
  Settings reloaded(folder);
  EXPECT_EQ(reloaded.GetString("GuestLoginID"), "guest-1");
  // Still one: the successful retry and the reload tell the listener nothing.
  EXPECT_EQ(told.size(), 1u);
  Settings::Reset();
}

// Setting a key to the value it holds writes nothing (the file, removed behind the store's
// back, stays away); a new value, another type or another float's bits are changes.
TEST_F(SettingsTest, SettingTheValueAKeyHoldsWritesNothing) {
  Settings settings(folder);
  settings.SetString("NickName", "Rin");
  settings.SetInt("Provision", 1);
  settings.SetFloat("volume", 0.0f);
  struct Case {
    const char* what;
    void (*set)(Settings&);
    bool writes;
  };
  // The cases share one store and run in order, so each compares against what the earlier ones
  // left behind. 0.0f and -0.0f are equal under ==, so the store has to compare bits to see that
  // change.
  const Case cases[] = {
      {"same text", [](Settings& s) { s.SetString("NickName", "Rin"); }, false},
      {"same int", [](Settings& s) { s.SetInt("Provision", 1); }, false},
      {"same float", [](Settings& s) { s.SetFloat("volume", 0.0f); }, false},
      {"other text", [](Settings& s) { s.SetString("NickName", "Ren"); }, true},
      {"other int", [](Settings& s) { s.SetInt("Provision", 0); }, true},
      {"other float bits", [](Settings& s) { s.SetFloat("volume", -0.0f); }, true},
      {"other type", [](Settings& s) { s.SetString("Provision", "0"); }, true},
      {"new key", [](Settings& s) { s.SetInt("push", 1); }, true},
  };
  for (const Case& c : cases) {
    // With the file gone before each case, its presence afterwards shows whether the setter wrote.
    std::filesystem::remove(file);
    c.set(settings);
    EXPECT_EQ(std::filesystem::exists(file), c.writes) << c.what;
  }
  // The file was removed before every case, yet all changes are here, because the last write
  // stored every key and not just the new one.
  Settings reloaded(folder);
  EXPECT_EQ(reloaded.GetString("NickName"), "Ren");
  EXPECT_EQ(reloaded.GetString("Provision"), "0");
  EXPECT_EQ(reloaded.GetInt("push"), 1);
}

TEST_F(SettingsTest, AFileGrownPastTheLimitKeepsItsWholeEntriesAndANonRegularOneLoadsAsEmpty) {
  Settings seed(folder);
  seed.SetInt("Provision", 1);
  seed.SetString("GuestLoginID", "guest-7f3a");
  const std::string whole = ReadFile(file);
  struct Case {
    const char* what;
    std::string tail;
  };
  // Both tails push the file past kMaxFileBytes. In the second, the declared length matches the
  // run of 'y', so the entry's lengths agree and it is the limit that cuts it short.
  const Case cases[] = {
      {"junk past the limit", std::string(Settings::kMaxFileBytes, 'x')},
      // An entry that the limit cuts in two is dropped with the rest.
      {"an entry across the limit", "s 00000000 4:Long " + std::to_string(Settings::kMaxFileBytes) + ":" +
                                        std::string(Settings::kMaxFileBytes, 'y') + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(file, whole + c.tail);
    Settings big(folder);
    // The load reports damage and still returns both entries that came before the junk.
    EXPECT_TRUE(big.LoadWasDamaged());
    EXPECT_EQ(big.GetInt("Provision"), 1);
    EXPECT_EQ(big.GetString("GuestLoginID"), "guest-7f3a") << "the guest account is not lost";
    EXPECT_FALSE(big.HasKey("Long"));
  }

  const std::filesystem::path devFolder = testsupport::MakeTempDir("settings-dev");
  // /dev/zero never reaches an end, so a loader that read until end of file would hang here. It
  // has to report damage and start empty instead.
  std::filesystem::create_symlink("/dev/zero", devFolder / Settings::kFileName);
  Settings device(devFolder);
  EXPECT_TRUE(device.LoadWasDamaged());
  EXPECT_FALSE(device.HasKey("Provision"));
}

}  // namespace
