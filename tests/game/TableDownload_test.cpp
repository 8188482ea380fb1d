// The table download wired into the real table loader: the archive's tables are parsed in
// the frame the fetch completes, before "downAssetBundle"'s complete handler and before the
// next queued request; the assets are released afterwards, also when a table fails.

#include "game/TableDownload.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "frame/LanguageManager.h"
#include "net/WebServerFixture.h"
#include "platform/archive/ArchiveCache.h"
#include "platform/archive/ZipBuilder.h"
#include "support/TestPaths.h"

namespace {

using Type = WebServer::RequestData::Type;

class TableDownloadWiringTest : public nettest::WebServerFixture {
 protected:
  // The served folder is set here because SetUp starts with the base class's SetUp, which must
  // already find it. The cache lies beside it under the same root, so both are new for a test.
  TableDownloadWiringTest() {
    m_strRoot = testsupport::MakeTempDir("table-download");
    m_strFilesDir = (m_strRoot / "files").string();
  }

  void SetUp() override {
    nettest::WebServerFixture::SetUp();
    CsvManager::Destroy();
    GlobalManager::Destroy();
    Server().SetArchiveCacheFolder(m_strRoot / "cache");
    TableDownload::Install(Server(), [this](std::string_view address, bool isFromCache) {
      m_lFetches.emplace_back(std::string(address), isFromCache);
    });
    // At each handler: were the archive's tables already read, and are the assets gone?
    m_pRoutes->m_fnOnComplete = [this](WebServer::RequestData& request) {
      // "HELLO" is added by WriteArchive, so finding it means that the archive was read. A load
      // that went well leaves "downAssetBundle tables"; " assets-held" is added if the raw tables
      // were not released.
      m_lSeen.push_back(request.m_strApi + (LanguageManager::GetInst().HasText("HELLO") ? " tables" : " no-tables") +
                        (CsvManager::GetInst().m_pCsvs.empty() ? "" : " assets-held"));
    };
  }

  void TearDown() override {
    nettest::WebServerFixture::TearDown();
    CsvManager::Destroy();
    GlobalManager::Destroy();
    // A "HELLO" left behind would make the next test's handlers report tables that its own archive
    // had not delivered.
    LanguageManager::Destroy();
  }

  /// The sample tables as the archive of `version`, with the text "HELLO" added to the
  /// system language table and the constant MAX_HAPPINESS set to `happiness`; `globalExtra`
  /// is appended to the "global" table.
  void WriteArchive(int version, const std::string& happiness, const std::string& globalExtra = "",
                    std::vector<std::pair<std::string, std::string>> entries = {}) {
    // Taken before the loop appends to the same vector, so that only the caller's entries are
    // searched for a replacement. The iterators are fetched anew in each pass because appending
    // can move the storage.
    const std::size_t given = entries.size();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SHELTER_CONTENT_DIR) / "tables")) {
      // An entry given by the caller replaces the sample table of that name.
      if (std::any_of(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(given),
                      [&entry](const auto& e) { return e.first == entry.path().filename().string(); })) {
        continue;
      }
      // Binary mode keeps the "\r\n" line ends, which the search for the MAX_HAPPINESS line below
      // relies on.
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      std::string table = text.str();
      if (entry.path().stem() == "language_system") {
        table += "HELLO;k;j\r\n";
      } else if (entry.path().stem() == "global") {
        const std::string line = "MAX_HAPPINESS;100\r\n";
        const std::size_t at = table.find(line);
        EXPECT_NE(at, std::string::npos);
        // If the line was not found, the position is npos and replace throws std::out_of_range, so
        // no archive is written with the constant unchanged.
        table.replace(at, line.size(), "MAX_HAPPINESS;" + happiness + "\r\n");
        table += globalExtra;
      }
      entries.emplace_back(entry.path().filename().string(), std::move(table));
    }
    // Follows the end of the address that the download asks for. The version is part of the name,
    // so archives of several versions can lie side by side.
    const std::filesystem::path file = std::filesystem::path(m_strFilesDir) / "Android" / "server2" /
                                       "AssetBundles" / ("csv_" + std::to_string(version) + ".dravenholt");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the archive is complete
    // on disk before a request can read it.
    std::ofstream(file, std::ios::binary) << testsupport::BuildZip(entries);
  }

  std::filesystem::path m_strRoot;
  std::vector<std::pair<std::string, bool>> m_lFetches;
  std::vector<std::string> m_lSeen;
};

TEST_F(TableDownloadWiringTest, TablesAreReadBeforeTheCompleteHandlerAndTheNextRequest) {
  WriteArchive(106, "100");
  PlayerManager::GetInst().m_iAssetBundleVer = 106;

  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  // The text is there before anything is pumped: starting the request sets it at once.
  EXPECT_EQ(m_pController->m_strLoadingText, "REQUESTING\nCode : 1554\nWEB_REQUEST_START");
  Server().StartWebRequest("login", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());

  // The login was queued while the download was still pending, yet its handler comes second and
  // finds the tables read.
  EXPECT_EQ(m_lSeen, (std::vector<std::string>{"downAssetBundle tables", "login tables"}));
  EXPECT_EQ(GlobalManager::GetInst().m_dGlobalMap.at("MAX_HAPPINESS"), "100");
  ASSERT_EQ(m_lFetches.size(), 1u);
  EXPECT_TRUE(m_lFetches[0].first.ends_with("/tovrask/Android/server2/AssetBundles/csv_106.dravenholt"))
      << m_lFetches[0].first;
  EXPECT_FALSE(m_lFetches[0].second);
  EXPECT_TRUE(m_lExceptions.empty());
}

TEST_F(TableDownloadWiringTest, OneFetchPerVersionAndTheCachedArchiveIsReadAgain) {
  WriteArchive(106, "100");
  WriteArchive(107, "120");
  const auto loginOnce = [this](std::uint32_t version) {
    // A new login: fresh tables, as the login scene's start makes them.
    LanguageManager::Destroy();
    CsvManager::Destroy();
    GlobalManager::Destroy();
    PlayerManager::GetInst().m_iAssetBundleVer = version;
    Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
    // A failed assertion leaves only this lambda, not the test; the checks after the three logins
    // still run.
    ASSERT_TRUE(PumpUntilIdle());
  };
  loginOnce(106);
  loginOnce(106);
  EXPECT_EQ(GlobalManager::GetInst().m_dGlobalMap.at("MAX_HAPPINESS"), "100");
  loginOnce(107);
  EXPECT_EQ(GlobalManager::GetInst().m_dGlobalMap.at("MAX_HAPPINESS"), "120");

  std::size_t downloads = 0;
  for (const auto& request : m_pStandin->Requests()) {
    downloads += request.method == "GET" ? 1 : 0;
  }
  // Three logins but two GET requests: 106 is downloaded, then read from the cache, and 107 is
  // downloaded. The fetch callback is called for the cached read too, hence three entries below.
  EXPECT_EQ(downloads, 2u);
  ASSERT_EQ(m_lFetches.size(), 3u);
  EXPECT_FALSE(m_lFetches[0].second);
  EXPECT_TRUE(m_lFetches[1].second);
  EXPECT_FALSE(m_lFetches[2].second);
  EXPECT_EQ(m_lSeen, (std::vector<std::string>(3, "downAssetBundle tables")));
}

TEST_F(TableDownloadWiringTest, BadTableStopsTheLoadKeepsEarlierTablesAndReleasesTheAssets) {
  // The sample table already sets MAX_HAPPINESS, so the appended row repeats the key, and that is
  // what the load fails on.
  WriteArchive(106, "100", "MAX_HAPPINESS;90\r\n");
  PlayerManager::GetInst().m_iAssetBundleVer = 106;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  Server().StartWebRequest("login", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());

  // The error reached the engine's boundary once; the login scene's handler never ran.
  ASSERT_EQ(m_lExceptions.size(), 1u);
  EXPECT_NE(m_lExceptions[0].find("MAX_HAPPINESS"), std::string::npos) << m_lExceptions[0];
  // The download's own handler is skipped, but the queue is not stuck: the login still completes.
  EXPECT_EQ(m_lSeen, (std::vector<std::string>{"login tables"}));
  // The language table was read before the global one failed, and it is not rolled back.
  EXPECT_TRUE(LanguageManager::GetInst().HasText("HELLO"));
  EXPECT_TRUE(CsvManager::GetInst().m_pCsvs.empty());
}

TEST_F(TableDownloadWiringTest, AnArchiveWhoseTablesFailIsNotKeptSoTheNextStartFetchesItAgain) {
  WriteArchive(106, "100", "MAX_HAPPINESS;90\r\n");
  PlayerManager::GetInst().m_iAssetBundleVer = 106;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    LanguageManager::Destroy();
    CsvManager::Destroy();
    GlobalManager::Destroy();
    Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
    ASSERT_TRUE(PumpUntilIdle());
    // Looked up by the address of the latest fetch and the version, the pair that the cache files
    // an archive under.
    EXPECT_FALSE(std::filesystem::exists(platform::ArchiveCache(m_strRoot / "cache").PathFor(
        m_lFetches.back().first, 106)));
  }
  std::size_t downloads = 0;
  for (const auto& request : m_pStandin->Requests()) downloads += request.method == "GET" ? 1 : 0;
  // One download per start; had the first archive been kept, the second start would have read the
  // same bad table from the cache.
  EXPECT_EQ(downloads, 2u);
  ASSERT_EQ(m_lFetches.size(), 2u);
  EXPECT_FALSE(m_lFetches[1].second) << "the second start did not take it from the cache";
}

TEST_F(TableDownloadWiringTest, OnlyTheTablesAreUnpackedAndTheWholeIsCappedAt16MiB) {
  // An entry that names no table is never unpacked, however large: the load goes on.
  WriteArchive(106, "100", "", {{"notes.txt", std::string(WebServer::kMaxArchiveBytes + 1, 'x')}});
  PlayerManager::GetInst().m_iAssetBundleVer = 106;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(m_lExceptions.empty());
  EXPECT_EQ(m_lSeen, (std::vector<std::string>{"downAssetBundle tables"}));

  // A table past the cap stops the unpacking with an archive error.
  m_lSeen.clear();
  // The id line adds 4 bytes to a column of exactly the cap, so the table is just too large. It
  // goes by the name of a real table and therefore is unpacked, unlike the notes above.
  WriteArchive(107, "100", "", {{"missiles.txt", "id\r\n" + std::string(WebServer::kMaxArchiveBytes, '1')}});
  LanguageManager::Destroy();
  PlayerManager::GetInst().m_iAssetBundleVer = 107;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(m_lExceptions.size(), 1u);
  EXPECT_NE(m_lExceptions[0].find("exceeds the limit"), std::string::npos) << m_lExceptions[0];
  // The unpacking failed before the handler's turn, so nothing was recorded since the list was
  // cleared.
  EXPECT_TRUE(m_lSeen.empty());
}

TEST(TableDownloadTest, LoadTablesOfAnArchiveWithoutTablesIsATableError) {
  // There is no fixture here, so the test clears the singletons itself, before and after.
  CsvManager::Destroy();
  const platform::TextArchive archive = platform::TextArchive::FromBytes(testsupport::BuildZip({{"other.txt", "x"}}));
  EXPECT_ANY_THROW(TableDownload::LoadTables(archive));
  // The assets are released on the way out of a failed load as well, not just after a good one.
  EXPECT_TRUE(CsvManager::GetInst().m_pCsvs.empty());
  CsvManager::Destroy();
  LanguageManager::Destroy();
}

}  // namespace
