/*
 * Drives the real table load end to end: each test puts text assets into the CsvManager's archive
 * list, runs the load, then reads the results from the LanguageManager and GlobalManager
 * singletons. Those singletons are shared state, so the fixture resets everything around each
 * test. The failure tests depend on the load running in its fixed order and stopping at the first
 * error: tables and rows before the bad spot stay loaded, and later ones are never reached. The
 * last tests fill the same language maps from the built-in tables, where the fix table has to go
 * in before the web errors because it empties the maps.
 */
#include "data/CsvManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "data/BuiltInLanguage.h"
#include "data/GlobalManager.h"
#include "data/TableReader.h"
#include "frame/LanguageManager.h"
#include "game/App.h"
#include "support/TestPaths.h"

namespace {

using Asset = platform::ArchiveAsset;

/// Fresh managers for each test, as the login scene makes them at every start.
class CsvManagerTest : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps a test independent of singletons that other code in
  // the process may have touched first.
  void SetUp() override { DestroyAll(); }
  void TearDown() override { DestroyAll(); }
  /// Every engine service and game singleton, as a fresh process has them.
  static void DestroyAll() { App::ResetAll(); }

  /// Sets the archive's assets (name, text) and runs the load.
  static void Load(const std::vector<std::pair<std::string, std::string>>& tables) {
    // Only the archive list is emptied here. Text already in the LanguageManager stays, which the
    // built-in id test needs.
    CsvManager& csv = CsvManager::GetInst();
    csv.m_pCsvs.clear();
    for (const auto& [name, text] : tables) {
      csv.m_pCsvs.push_back(std::make_shared<Asset>(Asset{name, true, text}));
    }
    // The tables after the language and constant tables, each of only a header: no rows;
    // the production times, which may not be empty, have one.
    const auto order = CsvManager::LoadOrder();
    // The first five names are the caller's job and match GoodTables, so a table left out there is
    // truly missing during the load; from index 5 on, each name gets a filler.
    for (std::size_t i = 5; i < order.size(); ++i) {
      const std::string text = order[i] == "product_cnts" ? "count;second\r\n0;60\r\n" : "id\r\n";
      csv.m_pCsvs.push_back(std::make_shared<Asset>(Asset{std::string(order[i]), true, text}));
    }
    // A TableError from the load passes through to the calling test.
    csv.CsvFileRead();
  }

  // Tests change entries by position: 1 is the item texts, 3 the prohibited words, 4 the
  // constants. The monster table has its columns in another order, and one prohibited word has a
  // carriage return inside it.
  static std::vector<std::pair<std::string, std::string>> GoodTables() {
    return {
        {"language_system", "id;korean;japanese\r\nHELLO;\xEC\x95\x88\xEB\x85\x95;\xE3\x82\x84\xE3\x81\x82\r\n"},
        {"language_item", "id;korean;japanese\r\nITEM_1;k1;j1\r\n"},
        {"language_monster", "japanese;id;korean\r\nj2;MON_1;k2\r\n"},
        {"language_prohibit", "language\r\nbad\r\nwo\rrd\r\n"},
        {"global", "key;value\r\nMAX_HAPPINESS;100\r\nSAD_HAPPINESS;30\r\n"},
    };
  }
};

TEST_F(CsvManagerTest, LoadOrderHoldsTheSixtyTwoTablesOnce) {
  const auto order = CsvManager::LoadOrder();
  ASSERT_EQ(order.size(), 62u);
  EXPECT_EQ(order.front(), "language_system");
  EXPECT_EQ(order[4], "global");
  EXPECT_EQ(order[49], "packages");
  EXPECT_EQ(order.back(), "guide_steps");
  // A set drops duplicates, so a size of 62 proves that no name appears twice.
  EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), 62u);
  // This name is in the load order yet has no parser, so a null parser does not by itself mean an
  // unknown table name.
  EXPECT_EQ(CsvManager::FindParser("packages"), nullptr);
  EXPECT_NE(CsvManager::FindParser("global"), nullptr);
  EXPECT_EQ(CsvManager::FindParser("not_a_table"), nullptr);
}

TEST_F(CsvManagerTest, LoadsLanguageAndConstantTables) {
  Load(GoodTables());  // no "packages": loads normally
  const LanguageManager& language = LanguageManager::GetInst();
  EXPECT_EQ(language.GetText("HELLO"), "\xE3\x82\x84\xE3\x81\x82");
  // The row is "j2;MON_1;k2" under "japanese;id;korean", so this holds only if cells are matched
  // to columns by header name.
  EXPECT_EQ(language.m_dKorean.at("MON_1"), "k2");
  EXPECT_EQ(language.m_dJapanese.at("ITEM_1"), "j1");
  // The stray carriage return in "wo\rrd" is dropped, which gives "word".
  EXPECT_EQ(language.m_lProhibitLanguage, (std::vector<std::string>{"bad", "word"}));

  const GlobalManager& global = GlobalManager::GetInst();
  EXPECT_EQ(global.GetConstValue("MAX_HAPPINESS"), "100");
  EXPECT_EQ(global.GetConstValue_Int("SAD_HAPPINESS"), 30);
  EXPECT_EQ(global.GetConstMap().size(), 2u);
}

TEST_F(CsvManagerTest, MissingConstantIsAnError) {
  Load(GoodTables());
  GlobalManager& global = GlobalManager::GetInst();
  EXPECT_THROW(global.GetConstValue("DEFAULT_MAX_HP"), GlobalConstError);
  EXPECT_THROW(global.GetConstValue_Int("DEFAULT_MAX_HP"), GlobalConstError);
  // Written straight into the map to get a value that is present but not an integer: the text
  // lookup returns it unchanged, while the integer lookup throws the same error type as for a
  // missing key.
  global.m_dGlobalMap["RATE"] = "[[1,2]]";
  EXPECT_EQ(global.GetConstValue("RATE"), "[[1,2]]");
  EXPECT_THROW(global.GetConstValue_Int("RATE"), GlobalConstError);
  // A new start forgets the constants until the archive is loaded again.
  GlobalManager::Destroy();
  EXPECT_THROW(GlobalManager::GetInst().GetConstValue("MAX_HAPPINESS"), GlobalConstError);
}

TEST_F(CsvManagerTest, EmptyProhibitedWordsAreIgnored) {
  auto tables = GoodTables();
  // Row 1 has an empty word and row 2 only a carriage return, which is empty once that is removed.
  // Only "ng" may remain.
  tables[3].second = "id;language\r\n1;\r\n2;\r\r\n3;ng\r\n";
  Load(tables);
  EXPECT_EQ(LanguageManager::GetInst().m_lProhibitLanguage, (std::vector<std::string>{"ng"}));
  // An empty word is contained in any name, so keeping one would make this harmless name
  // prohibited.
  EXPECT_FALSE(LanguageManager::GetInst().ProhibitLanguageCheck("Player"));
  // The match ignores case and finds the word inside a longer name: "KiNGdom" contains "NG".
  EXPECT_TRUE(LanguageManager::GetInst().ProhibitLanguageCheck("KiNGdom"));
}

TEST_F(CsvManagerTest, FailingRowStopsTheLoadWithEarlierTablesLoaded) {
  auto tables = GoodTables();
  tables[4].second = "key;value\r\nA;1\r\nB;2\r\nA;3\r\nC;4\r\n";  // "A" repeats at line 4
  try {
    Load(tables);
    FAIL() << "the load went on";
  } catch (const TableError& error) {
    EXPECT_NE(std::string(error.what()).find("table 'global', line 4"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(LanguageManager::GetInst().HasText("MON_1"));  // tables before it are loaded
  const auto& constants = GlobalManager::GetInst().GetConstMap();
  EXPECT_EQ(constants.size(), 2u);  // the rows before the bad one
  EXPECT_EQ(constants.count("C"), 0u);
}

TEST_F(CsvManagerTest, MissingOrNonTextTableStopsTheLoadThere) {
  auto tables = GoodTables();
  tables.erase(tables.begin() + 4);  // no "global"
  EXPECT_THROW(Load(tables), TableError);
  EXPECT_TRUE(LanguageManager::GetInst().HasText("ITEM_1"));
  EXPECT_FALSE(LanguageManager::GetInst().m_lProhibitLanguage.empty());

  DestroyAll();
  // Filled by hand because Load marks each asset as text. The later tables can be left out, since
  // the load stops at the second one.
  CsvManager& csv = CsvManager::GetInst();
  for (const auto& [name, text] : GoodTables()) {
    // "language_item" is there, but not as a text asset; the first asset of a name counts.
    const bool isText = name != "language_item";
    csv.m_pCsvs.push_back(std::make_shared<Asset>(Asset{name, isText, isText ? text : ""}));
  }
  // A valid second copy: if the lookup skipped the non-text asset, it would return this one and
  // the checks below would fail.
  csv.m_pCsvs.push_back(std::make_shared<Asset>(Asset{"language_item", true, "id;korean;japanese\r\n"}));
  // Handed on as it is, so the load says it is not UTF-8 rather than missing.
  ASSERT_NE(csv.FindCsv("language_item"), nullptr);
  EXPECT_FALSE(csv.FindCsv("language_item")->m_isText);
  try {
    csv.CsvFileRead();
    ADD_FAILURE() << "no error";
  } catch (const TableError& error) {
    EXPECT_NE(std::string(error.what()).find("'language_item' is not UTF-8 text"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(LanguageManager::GetInst().HasText("HELLO"));
  EXPECT_FALSE(GlobalManager::GetInst().GetConstMap().size() > 0);
}

TEST_F(CsvManagerTest, DownloadedTextIdAlreadyBuiltInStopsTheLoad) {
  BuiltInLanguage::LoadText("Csv_Pel/language_fix", "id;korean;japanese\r\nEXIT;k;j\r\n", true);
  auto tables = GoodTables();
  // ITEM_2 comes before the clashing EXIT, so it is added before the load stops; the monster table
  // comes later and is not read.
  tables[1].second = "id;korean;japanese\r\nITEM_2;a;b\r\nEXIT;x;y\r\n";
  EXPECT_THROW(Load(tables), TableError);
  EXPECT_EQ(LanguageManager::GetInst().m_dKorean.at("EXIT"), "k");  // never replaced
  EXPECT_TRUE(LanguageManager::GetInst().HasText("ITEM_2"));
  EXPECT_FALSE(LanguageManager::GetInst().HasText("MON_1"));
}

TEST_F(CsvManagerTest, BuiltInTablesLoadFromTheContentFolder) {
  const auto dir = testsupport::MakeTempDir("builtin-lang");
  std::filesystem::create_directories(dir / "lang" / "Csv_Pel");
  {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(dir / "lang" / "Csv_Pel" / "language_fix.txt", std::ios::binary)
        << "id;korean;japanese\r\nEXIT;k-exit;j-exit\r\n";
    std::ofstream(dir / "lang" / "language_web_error.txt", std::ios::binary)
        << "id;korean;japanese\r\nWEB_SERVER_ERROR_96;k96;j96\r\n";
  }
  // Planted so that the emptying of the maps can be seen.
  LanguageManager::GetInst().AddText("OLD", "o", "o");
  BuiltInLanguage::FixLanguageInit(dir);
  BuiltInLanguage::WebErrorLanguageInit(dir);
  const LanguageManager& language = LanguageManager::GetInst();
  EXPECT_FALSE(language.HasText("OLD"));  // the fix table empties the maps first
  EXPECT_EQ(language.GetText("EXIT"), "j-exit");
  EXPECT_EQ(language.GetText("WEB_SERVER_ERROR_96"), "j96");
  // Loading the web errors twice repeats their ids.
  EXPECT_THROW(BuiltInLanguage::WebErrorLanguageInit(dir), TableError);
  EXPECT_THROW(BuiltInLanguage::FixLanguageInit(dir / "nowhere"), TableError);
}

TEST_F(CsvManagerTest, ShippedBuiltInTablesLoad) {
  const auto fix = BuiltInLanguage::ResourcePath(BuiltInLanguage::kFixResource,
                                                 BuiltInLanguage::DefaultContentDir());
  // Only the fix table decides whether to skip. When it exists, the web error table must load too.
  if (!std::filesystem::exists(fix)) {
    GTEST_SKIP() << "no built-in language tables in the content folder yet";
  }
  BuiltInLanguage::FixLanguageInit();
  BuiltInLanguage::WebErrorLanguageInit();
  EXPECT_TRUE(LanguageManager::GetInst().HasText("EXIT"));
  EXPECT_TRUE(LanguageManager::GetInst().HasText("ERROR_EXCEPTION"));
}

}  // namespace
