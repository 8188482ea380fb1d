// The shipped tables and built-in language tables load through the real reader, from the
// files and from the packed archive, and the constants the client reads are all there.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/BuiltInLanguage.h"
#include "data/CellKinds.h"
#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "frame/LanguageManager.h"
#include "game/App.h"
#include "platform/archive/TextArchive.h"

namespace {

// Both tests share this folder, a path built into the test binary through SHELTER_CONTENT_DIR.
const std::filesystem::path kTables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";

// Opens in binary mode so that the bytes reach the table reader unchanged, line ends included. A
// file that cannot be opened yields an empty string rather than an error, which is why both tests
// check that the path exists before they call this.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SampleTablesLoad : public ::testing::Test {
 protected:
  // The skip leaves SetUp at once, and the test body then does not run. The reset has to come
  // before the two language calls: it returns the singletons to their fresh state, so running it
  // afterwards would drop the built-in texts that ExpectLoaded looks for.
  void SetUp() override {
    if (!std::filesystem::exists(kTables / "global.txt")) {
      GTEST_SKIP() << "no sample tables yet";
    }
    Reset();
    BuiltInLanguage::FixLanguageInit();
    BuiltInLanguage::WebErrorLanguageInit();
  }
  void TearDown() override { Reset(); }
  /// Every engine service and game singleton, as a fresh process has them.
  static void Reset() { App::ResetAll(); }

  // Shared by both tests, so files and archive are held to the same result. The checks are EXPECT
  // rather than ASSERT, so one run reports every missing key, each with its name.
  static void ExpectLoaded() {
    const GlobalManager& global = GlobalManager::GetInst();
    for (const char* key :
         {"ABILITY_CON_MAX", "ABILITY_DEX_MAX", "ABILITY_LUCK_MAX", "ABILITY_STR_MAX",
          "AD_REVIVAL_RATE", "AUTO_DEFAULT_MAX_ITEM", "AUTO_FASE_RETURN_RUBY",
          "AUTO_FASE_RETURN_SECOND", "BASIC_HAPPINESS", "DEFAULT_MAX_HP", "DEFAULT_MAX_ITEM",
          "DEFAULT_MAX_RP", "DEFAULT_PVP_AIR_DMG", "DEFAULT_SPEED", "DESIRE_EVENT_CITIZEN_RANGE",
          "DESIRE_INTERVAL", "DESIRE_MAX_CITIZEN_RATE_PER", "EXP_UP_BY_SECOND", "EXP_UP_VALUE",
          "GACHA_BANISH_POINT", "GATE_REPAIR_PRICE_PER_HP", "HP_CURE_ACCEL_RUBY",
          "HP_CURE_ACCEL_SECOND", "HP_ONE_CURE_BY_SECOND", "INVASION_PENALTY_CNT_RATE",
          "INVASION_PENALTY_MAX_CNT", "INVASION_UNLOCK_MAP_ID", "LEVEL_UP_PLUS_RATE",
          "MAX_BANISH_POINT", "MAX_HAPPINESS", "MAX_OUTSIDE_CHARACTER_CNT", "MAX_SEARCH",
          "MISSION_CHANGE_RUBY", "POLLUTION_CURE_ACCEL_RUBY", "POLLUTION_CURE_ACCEL_SECOND",
          "PRODUCT_ITEM_ACCEL_RUBY", "PRODUCT_ITEM_ACCEL_SECOND", "PVP_MATCHING_BASE_PRICE",
          "RANDOM_AD_GACHA_NEXT_TIME", "RANDOM_AD_GACHA_RATE", "REGIST_CITIZEN_GEN_ID",
          "RP_CURE_BY_GOLD", "SAD_HAPPINESS"}) {
      EXPECT_NO_THROW(global.GetConstValue(key)) << key;
    }
    // It is not enough that this key exists; its text must also parse as a nested integer list.
    EXPECT_NO_THROW(cells::ReadIntGrid(global.GetConstValue("INVASION_PENALTY_CNT_RATE"), 2));
    const LanguageManager& language = LanguageManager::GetInst();
    EXPECT_TRUE(language.HasText("EXIT"));
    EXPECT_TRUE(language.HasText("ERROR_EXCEPTION"));
    EXPECT_TRUE(language.HasText("WEB_SERVER_ERROR_96"));
    // An empty list passes this loop, so it checks the words that were loaded, not that there are
    // any.
    for (const std::string& word : language.m_lProhibitLanguage) {
      EXPECT_FALSE(word.empty());
    }
  }
};

TEST_F(SampleTablesLoad, FromTheTableFiles) {
  CsvManager& csv = CsvManager::GetInst();
  for (const std::string_view name : CsvManager::LoadOrder()) {
    const std::filesystem::path file = kTables / (std::string(name) + ".txt");
    // A name in the load order without a file is left out of the list here, not reported as a
    // failure.
    if (std::filesystem::exists(file)) {
      csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(
          platform::ArchiveAsset{std::string(name), true, ReadFile(file)}));
    }
  }
  // ASSERT ends the test on a throw, so ExpectLoaded does not add a long list of missing keys
  // caused by a half-finished load.
  ASSERT_NO_THROW(csv.CsvFileRead());
  ExpectLoaded();
}

TEST_F(SampleTablesLoad, FromThePackedArchive) {
  const std::filesystem::path archivePath =
      std::filesystem::path(SHELTER_BINARY_DIR) / "content" / "csv_106.dravenholt";
  if (!std::filesystem::exists(archivePath)) {
    GTEST_SKIP() << "the table archive is not packed in this build";
  }
  const platform::TextArchive archive = platform::TextArchive::FromBytes(ReadFile(archivePath));
  EXPECT_NE(archive.Find("global"), nullptr);
  // Replaces the whole asset list, where the other test appends file by file; from here on both go
  // through the same CsvFileRead.
  CsvManager::GetInst().m_pCsvs = archive.Assets();
  ASSERT_NO_THROW(CsvManager::GetInst().CsvFileRead());
  ExpectLoaded();
}

}  // namespace
