/*
 * Runs archive downloads against a fake HTTP client and a cache in a temporary folder, with no
 * network involved. Creating an ArchiveFetch either finds the archive in the cache or sends a GET
 * through the client; the exchange finishes at the next Poll, and GetArchive then returns the
 * archive or throws. The client keeps a bare pointer to the newest exchange, so tests that go on
 * to another fetch clear it first. The last tests use the cache alone and check its file names and
 * how it replaces files.
 */
#include "platform/archive/ArchiveFetch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/archive/ZipBuilder.h"
#include "support/TestPaths.h"

namespace {

using platform::ArchiveCache;
using platform::ArchiveError;
using platform::ArchiveFetch;

/// A reply the fake transport gives to every GET.
struct FakeReply {
  int status = 200;
  std::string body;
  std::string error;
};

// Keeps its own copy of the reply, so changing the client's reply later affects only new
// exchanges.
class FakeExchange : public platform::IHttpExchange {
 public:
  FakeExchange(std::string url, const FakeReply& reply) : m_strUrl(std::move(url)), m_kReply(reply) {}
  void Send() override { m_isSent = true; }
  bool IsSent() const override { return m_isSent; }
  bool IsDone() const override { return m_isDone; }
  // Reports 0 until the exchange is done, so a reply cannot be taken for finished too early.
  int GetStatusCode() const override { return m_isDone ? m_kReply.status : 0; }
  const std::string& GetErrorText() const override { return m_kReply.error; }
  const std::string& GetBody() const override { return m_kReply.body; }
  const std::string& GetUrl() const override { return m_strUrl; }
  // Ends the exchange at once, even without a Poll, and swaps the prepared reply for a failure
  // with status 0.
  void Abort() override {
    m_isDone = true;
    m_kReply = FakeReply{0, "", "aborted"};
  }
  // Only a sent exchange can finish; if the fetch forgot to call Send, it would never be done.
  void Finish() { m_isDone = m_isSent; }

 private:
  std::string m_strUrl;
  FakeReply m_kReply;
  bool m_isSent = false;
  bool m_isDone = false;
};

class FakeClient : public platform::IHttpClient {
 public:
  std::unique_ptr<platform::IHttpExchange> CreatePostForm(std::string, const platform::FormFields&) override {
    // A fetch must use GET, so a POST fails the test loudly.
    throw std::logic_error("no POST expected");
  }
  std::unique_ptr<platform::IHttpExchange> CreateGet(std::string url) override {
    // The address is recorded before the move below empties it.
    m_lUrls.push_back(url);
    auto exchange = std::make_unique<FakeExchange>(std::move(url), m_kReply);
    // The caller owns the exchange. This pointer dangles once the fetch is destroyed, so it must
    // be cleared before the next Poll.
    m_pLast = exchange.get();
    return exchange;
  }
  void Poll() override {
    if (m_pLast != nullptr) {
      m_pLast->Finish();
    }
  }
  std::size_t ActiveCount() const override { return 0; }

  FakeReply m_kReply;
  std::vector<std::string> m_lUrls;
  FakeExchange* m_pLast = nullptr;
};

constexpr const char* kAddress = "http://127.0.0.1:1/tovrask/Android/server2/AssetBundles/csv_106.dravenholt";

class ArchiveFetchTest : public ::testing::Test {
 protected:
  ArchiveFetchTest() : m_kCache(testsupport::MakeTempDir("archive-cache") / "archives") {
    // The default reply is a real archive. Its member global.txt is looked up as "global", without
    // the extension.
    m_kClient.m_kReply.body = testsupport::BuildZip({{"global.txt", "key;value\r\n"}});
  }

  // Runs one fetch from start to end. On a cache hit no exchange is created, so Poll has nothing
  // to finish and the fetch is done already. The shared pointer keeps the archive alive after the
  // fetch is gone.
  std::shared_ptr<const platform::TextArchive> FetchNow(std::uint32_t version, bool* fromCache) {
    ArchiveFetch fetch(m_kClient, m_kCache, kAddress, version);
    m_kClient.Poll();
    EXPECT_TRUE(fetch.IsDone());
    auto archive = fetch.GetArchive();
    *fromCache = fetch.IsFromCache();
    m_kClient.m_pLast = nullptr;
    return archive;
  }

  FakeClient m_kClient;
  ArchiveCache m_kCache;
};

TEST_F(ArchiveFetchTest, SameVersionIsServedFromTheCacheAndANewVersionFetchesAnew) {
  // Starts as true, so the first check proves that the fetch reported false.
  bool fromCache = true;
  EXPECT_NE(FetchNow(106, &fromCache)->GetText("global"), nullptr);
  EXPECT_FALSE(fromCache);
  EXPECT_NE(FetchNow(106, &fromCache)->GetText("global"), nullptr);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(m_kClient.m_lUrls.size(), 1u);

  FetchNow(107, &fromCache);
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(m_kClient.m_lUrls.size(), 2u);
  // The version is not part of the address; it only decides which cache file counts.
  EXPECT_EQ(m_kClient.m_lUrls.back(), kAddress);
  // Only the newest version of an address is kept.
  EXPECT_FALSE(m_kCache.Load(kAddress, 106).has_value());
  EXPECT_TRUE(m_kCache.Load(kAddress, 107).has_value());
}

TEST_F(ArchiveFetchTest, FailedDownloadsRaiseArchiveErrorAndAreNotCached) {
  // The 404 carries a valid archive, so the status alone must reject it, while the 200 has a good
  // status and a body that is no archive. The last is a transport failure with no HTTP status at
  // all.
  const FakeReply failures[] = {
      {200, "<html>not an archive</html>", ""},
      {404, testsupport::BuildZip({{"a.txt", "x"}}), ""},
      {0, "", "Couldn't connect to server"},
  };
  for (const FakeReply& reply : failures) {
    m_kClient.m_kReply = reply;
    ArchiveFetch fetch(m_kClient, m_kCache, kAddress, 5);
    EXPECT_FALSE(fetch.IsDone());
    EXPECT_THROW(fetch.GetArchive(), ArchiveError);  // not done yet
    m_kClient.Poll();
    ASSERT_TRUE(fetch.IsDone());
    EXPECT_THROW(fetch.GetArchive(), ArchiveError) << reply.status;
    EXPECT_THROW(fetch.GetArchive(), ArchiveError);  // the outcome is kept
    EXPECT_FALSE(m_kCache.Load(kAddress, 5).has_value());
    m_kClient.m_pLast = nullptr;
  }
}

TEST_F(ArchiveFetchTest, DamagedCacheFileIsDroppedAndFetchedAgain) {
  // Store accepts any bytes, so the damage is noticed only when the fetch tries to open the file.
  // It then falls back to the network, hence the one recorded address.
  m_kCache.Store(kAddress, 9, "garbage");
  bool fromCache = true;
  EXPECT_NE(FetchNow(9, &fromCache)->GetText("global"), nullptr);
  EXPECT_FALSE(fromCache);
  EXPECT_EQ(m_kClient.m_lUrls.size(), 1u);
}

TEST_F(ArchiveFetchTest, AbortEndsTheFetchWithAnError) {
  ArchiveFetch fetch(m_kClient, m_kCache, kAddress, 3);
  // No Poll follows: aborting alone must bring the fetch to its end.
  fetch.Abort();
  EXPECT_TRUE(fetch.IsDone());
  EXPECT_THROW(fetch.GetArchive(), ArchiveError);
}

TEST(ArchiveCache, FileNameIsAHashOfTheAddressPlusTheVersion) {
  const ArchiveCache cache(testsupport::MakeTempDir("archive-cache-names"));
  // The address is full of slashes, dots and a query, none of which may reach the file name.
  // Hashing turns it into 64 hex digits, followed here by "_v42.archive".
  const auto path = cache.PathFor("http://x/../../etc/passwd?a=b", 42);
  EXPECT_EQ(path.parent_path(), cache.Folder());
  const std::string name = path.filename().string();
  EXPECT_EQ(name, platform::Sha256Hex("http://x/../../etc/passwd?a=b") + "_v42.archive");
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef_v.archive"), std::string::npos);
  EXPECT_NE(cache.PathFor("http://x/a", 1), cache.PathFor("http://x/b", 1));
  // The well-known SHA-256 test vector for "abc" checks the hash itself, since the name check
  // above uses the same function on both sides.
  EXPECT_EQ(platform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(ArchiveCache, StoreReplacesAtomicallyAndLeavesNoTemporaryFile) {
  // The "nested" folder need not exist yet: Load finds nothing and the first Store creates it.
  const ArchiveCache cache(testsupport::MakeTempDir("archive-cache-store") / "nested");
  EXPECT_FALSE(cache.Load("a", 1).has_value());
  cache.Store("a", 1, "first");
  cache.Store("a", 1, std::string("second\0bytes", 12));
  EXPECT_EQ(cache.Load("a", 1).value(), std::string("second\0bytes", 12));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cache.Folder())) {
    // A leftover temporary file would fail either this check on the extension or the count below.
    EXPECT_EQ(entry.path().extension(), ".archive");
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

}  // namespace
