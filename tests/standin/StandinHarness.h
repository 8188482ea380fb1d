#pragma once
// A stand-in on a free loopback port with the development cipher, and the platform HTTP
// client polled as a frame loop would poll it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/crypto/Aes.h"
#include "platform/http/HttpClient.h"
#include "standin-server/StandinServer.h"
#include "support/TestPaths.h"

namespace standintest {

inline constexpr const char* kDevKey = "devStandinKey016";
inline constexpr const char* kDevIv = "1029384756102938";

inline standin::StandinOptions DevOptions() {
  standin::StandinOptions options;
  options.aesKey = kDevKey;
  options.aesIv = kDevIv;
  return options;
}

/// The "p" value of a JSON text, as the client makes it.
inline std::string Payload(const std::string& json) {
  const platform::Aes128Key key = platform::Aes128Key::FromText(kDevKey, kDevIv);
  return platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(json), key));
}

/// The JSON text of a reply body (hex of either case).
inline std::string Open(const std::string& body) {
  const platform::Aes128Key key = platform::Aes128Key::FromText(kDevKey, kDevIv);
  const platform::Bytes plain = platform::Aes128CbcDecrypt(platform::HexDecode(body), key);
  return {plain.begin(), plain.end()};
}

class StandinHarness : public ::testing::Test {
 protected:
  void SetUp() override {
    m_filesDir = testsupport::MakeTempDir("standin-files");
    standin::StandinOptions options = DevOptions();
    options.filesDir = m_filesDir;
    Configure(options);
    m_pServer = std::make_unique<standin::StandinServer>(options);
    m_pServer->Start();
  }
  void TearDown() override { m_pServer->Stop(); }

  /// Lets a test change the options before the server starts.
  virtual void Configure(standin::StandinOptions&) {}

  /// Polls until `done` holds; false after five seconds.
  bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      m_pClient->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  /// Sends and waits for one exchange to end.
  std::unique_ptr<platform::IHttpExchange> Run(std::unique_ptr<platform::IHttpExchange> exchange) {
    exchange->Send();
    EXPECT_TRUE(PollUntil([&] { return exchange->IsDone(); })) << exchange->GetUrl();
    return exchange;
  }

  std::unique_ptr<platform::IHttpExchange> Post(const std::string& type, const std::string& api,
                                                const platform::FormFields& fields) {
    return Run(m_pClient->CreatePostForm(m_pServer->BaseUrl() + "/" + type + "/" + api, fields));
  }

  std::unique_ptr<platform::IHttpExchange> Get(const std::string& path) {
    return Run(m_pClient->CreateGet(m_pServer->BaseUrl() + path));
  }

  std::filesystem::path m_filesDir;
  std::unique_ptr<standin::StandinServer> m_pServer;
  std::unique_ptr<platform::IHttpClient> m_pClient = platform::MakeCurlHttpClient();
};

}  // namespace standintest
