// The table-archive fetch "downAssetBundle" through the game-server client's queue, served
// by the stand-in's download route.

#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/WebServerFixture.h"
#include "platform/archive/TextArchive.h"
#include "support/TestPaths.h"

namespace nettest {
namespace {

using Type = WebServer::RequestData::Type;

/// Writes a zip archive of (name, text) entries.
void WriteArchive(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::filesystem::create_directories(file.parent_path());
  int error = 0;
  // ZIP_TRUNCATE drops what an existing file at this path contains, so the archive holds exactly
  // the given entries.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, text] : entries) {
    // The final 0 tells libzip not to free the buffer. The bytes are not copied but read when the
    // archive is closed, so `entries` has to stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    ASSERT_NE(source, nullptr);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  }
  // Nothing reaches the disk before the close, so its result is the check that the archive was
  // really written.
  ASSERT_EQ(zip_close(archive), 0);
}

class WebServerAssetBundleTest : public WebServerFixture {
 protected:
  WebServerAssetBundleTest() {
    m_strRoot = testsupport::MakeTempDir("webserver-archive");
    m_strFilesDir = (m_strRoot / "files").string();
  }

  void SetUp() override {
    WebServerFixture::SetUp();
    // The cache folder and the loader are set after the base SetUp, which begins by resetting the
    // whole application.
    Server().SetArchiveCacheFolder(m_strRoot / "cache");
    Server().SetTableLoader([this](const platform::TextArchive& archive) {
      m_lLoaded.push_back(archive.Names());
      // The loader writes to the same log as the route tables, so a single list shows whether the
      // tables were loaded before the handlers ran.
      m_pRoutes->m_lLog.push_back("tables");
    });
  }

  std::filesystem::path ArchiveFile(int version) const {
    // The path must match the one the client requests below the download address. Version 106, for
    // example, is looked for as csv_106 in Android/server2/AssetBundles. If the client's path
    // changes, this one has to follow.
    return std::filesystem::path(m_strFilesDir) / "Android" / "server2" / "AssetBundles" /
           ("csv_" + std::to_string(version) + ".dravenholt");
  }

  std::size_t DownloadCount() const {
    std::size_t count = 0;
    for (const auto& request : m_pStandin->Requests()) {
      // Downloads are told from API exchanges by their method, so a "login" sent in the same test
      // does not add to the count.
      if (request.method == "GET") ++count;
    }
    return count;
  }

  std::filesystem::path m_strRoot;
  std::vector<std::vector<std::string>> m_lLoaded;
};

TEST_F(WebServerAssetBundleTest, FetchLoadsTheTablesBeforeCompleteAndTheNextRequest) {
  std::string tables[2] = {"id;value\r\nA;1\r\n", "id;text\r\nB;x\r\n"};
  WriteArchive(ArchiveFile(106), {{"global.txt", tables[0]}, {"language_system.txt", tables[1]}});
  PlayerManager::GetInst().m_iAssetBundleVer = 106;

  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  EXPECT_EQ(m_pController->m_strLoadingText, "REQUESTING\nCode : 1554\nWEB_REQUEST_START");
  Server().StartWebRequest("login", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());

  // The fetch has no "parse" entry: its tables are loaded and then its complete handler runs. The
  // login waits in the queue until both are over, so its handlers can rely on the new tables.
  const std::vector<std::string> expected{"tables", "complete:downAssetBundle", "parse:login", "complete:login"};
  EXPECT_EQ(m_pRoutes->m_lLog, expected);
  ASSERT_EQ(m_lLoaded.size(), 1u);
  // The loader sees the entry names without their ".txt" ending.
  EXPECT_EQ(m_lLoaded[0], (std::vector<std::string>{"global", "language_system"}));
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
  EXPECT_TRUE(m_lExceptions.empty());
}

TEST_F(WebServerAssetBundleTest, SameVersionIsFetchedOnceAndANewVersionAnew) {
  std::string text = "id;value\r\nA;1\r\n";
  WriteArchive(ArchiveFile(106), {{"global.txt", text}});
  WriteArchive(ArchiveFile(107), {{"global.txt", text}, {"items.txt", text}});
  PlayerManager::GetInst().m_iAssetBundleVer = 106;
  // The second round must be served from the cache, leaving the download count at 1, but it still
  // loads the tables.
  for (int i = 0; i < 2; ++i) {
    Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
    ASSERT_TRUE(PumpUntilIdle());
  }
  EXPECT_EQ(DownloadCount(), 1u);
  PlayerManager::GetInst().m_iAssetBundleVer = 107;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(DownloadCount(), 2u);
  // The three loads are version 106 downloaded, 106 from the cache, and 107 downloaded. The last
  // one has two tables, which shows that the newer archive was used.
  ASSERT_EQ(m_lLoaded.size(), 3u);
  EXPECT_EQ(m_lLoaded[2].size(), 2u);
}

TEST_F(WebServerAssetBundleTest, ACachedArchiveWhoseTablesDoNotLoadIsFetchedAgainInTheSameStart) {
  WriteArchive(ArchiveFile(106), {{"global.txt", "id;value\r\nA;1\r\n"}});
  PlayerManager::GetInst().m_iAssetBundleVer = 106;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(DownloadCount(), 1u);
  // The cached copy breaks: its tables throw once; the download that follows loads.
  int failures = 1;
  Server().SetTableLoader([&](const platform::TextArchive& archive) {
    m_pRoutes->m_lLog.push_back("tables");
    // The counter is tested before it is lowered: with 1 the first call throws, and the next one
    // sees 0 and loads. It is captured by reference, so setting it back to 1 further down arms the
    // failure again.
    if (failures-- > 0) throw std::runtime_error("broken table");
    m_lLoaded.push_back(archive.Names());
  });
  m_pRoutes->m_lLog.clear();
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  Server().StartWebRequest("login", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(DownloadCount(), 2u);
  // The first "tables" is the cached copy that throws, the second the fresh download. Completion
  // is reported once, after the second, and the login has waited through both attempts.
  EXPECT_EQ(m_pRoutes->m_lLog,
            (std::vector<std::string>{"tables", "tables", "complete:downAssetBundle", "parse:login", "complete:login"}));
  EXPECT_TRUE(m_lExceptions.empty());
  // A downloaded archive whose tables do not load still ends the exchange with the error.
  failures = 1;
  // Version 107 is not in the cache yet, so this time the failing archive is a downloaded one.
  // There is no second attempt: one more download, 3 in all, and one exception.
  PlayerManager::GetInst().m_iAssetBundleVer = 107;
  WriteArchive(ArchiveFile(107), {{"global.txt", "id;value\r\nA;1\r\n"}});
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(DownloadCount(), 3u);
  EXPECT_EQ(m_lExceptions.size(), 1u);
}

TEST_F(WebServerAssetBundleTest, MissingArchiveReachesTheLogHubAndEndsTheExchange) {
  // No archive exists for this version. The exchange ends without a complete or fail entry for it,
  // yet the queue must move on and the login still be answered.
  PlayerManager::GetInst().m_iAssetBundleVer = 999;
  Server().StartWebRequest("downAssetBundle", {}, true, Type::Auth);
  Server().StartWebRequest("login", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(m_lExceptions.size(), 1u);
  EXPECT_TRUE(m_lLoaded.empty());
  EXPECT_EQ(m_pRoutes->m_lLog, (std::vector<std::string>{"parse:login", "complete:login"}));
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
}

}  // namespace
}  // namespace nettest
