// The table archive fetched over loopback HTTP from the stand-in, cached by version, and
// handed to the table loader.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "data/CsvManager.h"
#include "data/GlobalManager.h"
#include "data/TableReader.h"
#include "frame/LanguageManager.h"
#include "game/App.h"
#include "platform/archive/ArchiveFetch.h"
#include "platform/archive/ZipBuilder.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace {

// The version is part of the file name, so every version has its own file on the server and its
// own URL. WriteArchive and the tests' requests both build the path here, which keeps them in
// step.
std::string ArchivePath(std::uint32_t version) {
  return "Android/server2/AssetBundles/csv_" + std::to_string(version) + ".dravenholt";
}

// `global` is the raw text of the rows below the global table's header; each row must bring its
// own line end.
void WriteArchive(const std::filesystem::path& root, std::uint32_t version, const std::string& global) {
  const std::filesystem::path file = root / ArchivePath(version);
  std::filesystem::create_directories(file.parent_path());
  const std::string header = "id;korean;japanese\r\n";
  std::vector<std::pair<std::string, std::string>> entries = {
      {"language_system.txt", header + "HELLO;k;j\r\n"},
      {"language_item.txt", header},
      {"language_monster.txt", header},
      {"language_prohibit.txt", "language\r\n"},
      {"global.txt", "key;value\r\n" + global},
  };
  // Every later table of the load order as a table of only a header: no rows.
  const auto order = CsvManager::LoadOrder();
  // Starts at index 5, after the tables written by hand above. Those must therefore be the first
  // five names of the load order, or a table would be missing or packed twice.
  for (std::size_t i = entries.size(); i < order.size(); ++i) {
    entries.emplace_back(std::string(order[i]) + ".txt",
                         order[i] == "product_cnts" ? "count;second\r\n0;60\r\n" : "id\r\n");
  }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a test requests it.
  std::ofstream(file, std::ios::binary) << testsupport::BuildZip(entries);
}

class TableDownloadTest : public ::testing::Test {
 protected:
  // The server's options copy m_strFiles, so that member must stay declared before m_kServer:
  // members are built in the order of their declaration.
  TableDownloadTest()
      : m_strFiles(testsupport::MakeTempDir("standin-files")),
        m_kCache(testsupport::MakeTempDir("download-cache")),
        m_kServer([this] {
          standin::StandinOptions options;
          options.aesKey = "0123456789abcdef";
          options.aesIv = "1234567890123456";
          options.filesDir = m_strFiles;
          return options;
        }()),
        m_pClient(platform::MakeCurlHttpClient()) {}

  void SetUp() override {
    m_kServer.Start();
    Reset();
  }
  void TearDown() override {
    m_pClient.reset();  // closes the kept-alive connection, so the server stops at once
    m_kServer.Stop();
    Reset();
  }
  /// Every engine service and game singleton, as a fresh process has them.
  static void Reset() { App::ResetAll(); }

  /// Fetches one version, polling the client as the frame loop does, then loads it.
  bool FetchAndLoad(std::uint32_t version) {
    platform::ArchiveFetch fetch(*m_pClient, m_kCache, m_kServer.DownloadUrl() + ArchivePath(version), version);
    // The deadline ends the polling of a download that never finishes, so the test fails instead
    // of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fetch.IsDone() && std::chrono::steady_clock::now() < deadline) {
      m_pClient->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(fetch.IsDone());
    // Clears what an earlier call loaded, so the values a test reads afterwards can only come from
    // this archive.
    Reset();
    CsvManager::GetInst().m_pCsvs = fetch.GetArchive()->Assets();
    CsvManager::GetInst().CsvFileRead();
    return fetch.IsFromCache();
  }

  std::filesystem::path m_strFiles;
  platform::ArchiveCache m_kCache;
  standin::StandinServer m_kServer;
  std::unique_ptr<platform::IHttpClient> m_pClient;
};

TEST_F(TableDownloadTest, SameVersionIsFetchedOnceAndANewVersionAnew) {
  WriteArchive(m_strFiles, 106, "MAX_HAPPINESS;100\r\n");
  WriteArchive(m_strFiles, 107, "MAX_HAPPINESS;200\r\n");

  EXPECT_FALSE(FetchAndLoad(106));
  EXPECT_EQ(GlobalManager::GetInst().GetConstValue("MAX_HAPPINESS"), "100");
  // The HELLO row is "HELLO;k;j", so "j" shows that the text comes from the japanese column.
  EXPECT_EQ(LanguageManager::GetInst().GetText("HELLO"), "j");
  EXPECT_TRUE(FetchAndLoad(106));
  EXPECT_EQ(GlobalManager::GetInst().GetConstValue("MAX_HAPPINESS"), "100");
  // Still one request after two calls: the second was served from the cache, yet its tables were
  // loaded again in full.
  EXPECT_EQ(m_kServer.Requests().size(), 1u);

  EXPECT_FALSE(FetchAndLoad(107));
  EXPECT_EQ(GlobalManager::GetInst().GetConstValue("MAX_HAPPINESS"), "200");
  EXPECT_EQ(m_kServer.Requests().size(), 2u);
}

// No archive is written for 999, so the server has nothing to send. The cache must stay empty for
// that URL and version, or a later try would find a failed download there.
TEST_F(TableDownloadTest, MissingArchiveIsAClearError) {
  EXPECT_THROW(FetchAndLoad(999), platform::ArchiveError);
  EXPECT_FALSE(m_kCache.Load(m_kServer.DownloadUrl() + ArchivePath(999), 999).has_value());
}

TEST_F(TableDownloadTest, BadTableInTheDownloadStopsTheLoad) {
  // The key A appears twice, which the load refuses with a TableError. The language table was read
  // before it and keeps its texts: a failed load does not undo the earlier tables.
  WriteArchive(m_strFiles, 5, "A;1\r\nA;2\r\n");
  EXPECT_THROW(FetchAndLoad(5), TableError);
  EXPECT_TRUE(LanguageManager::GetInst().HasText("HELLO"));
}

}  // namespace
