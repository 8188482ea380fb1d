// Fuzzes the reply road of the server client: the real WebServer, route table, "global"
// sync and per-api readers (the login reply among them) over a transport that answers at
// once with the fuzz input as the reply envelope, encrypted with the client's own key.
//
// The first input byte picks the api path from the route table; the rest is the envelope
// text. A reply that cannot be read reaches the engine's log hub (the crash popup's road);
// nothing may crash. The sample tables are loaded and every singleton is dropped before
// each input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutes.h"
#include "game/App.h"
#include "net/WebServer.h"
#include "platform/archive/TextArchive.h"
#include "support/SampleTables.h"
#include "platform/crypto/Aes.h"
#include "platform/http/HttpClient.h"
#include "support/RecordingSceneController.h"

namespace {

constexpr const char* kKey = "fuzzKeyFixture16";
constexpr const char* kIv = "0123456789012345";

/// An exchange that is done as soon as it is sent, with status 200 and a fixed body.
class InstantExchange final : public platform::IHttpExchange {
 public:
  InstantExchange(std::string url, std::string body) : m_strUrl(std::move(url)), m_strBody(std::move(body)) {}
  void Send() override { m_isSent = true; }
  bool IsSent() const override { return m_isSent; }
  bool IsDone() const override { return m_isSent; }
  int GetStatusCode() const override { return m_isSent ? 200 : 0; }
  const std::string& GetErrorText() const override { return m_strError; }
  const std::string& GetBody() const override { return m_strBody; }
  const std::string& GetUrl() const override { return m_strUrl; }
  void Abort() override {}

 private:
  std::string m_strUrl;
  std::string m_strBody;
  std::string m_strError;
  bool m_isSent = false;
};

/// Answers every post with `body`.
class InstantClient final : public platform::IHttpClient {
 public:
  explicit InstantClient(std::string body) : m_strBody(std::move(body)) {}
  std::unique_ptr<platform::IHttpExchange> CreatePostForm(std::string url, const platform::FormFields&) override {
    return std::make_unique<InstantExchange>(std::move(url), m_strBody);
  }
  std::unique_ptr<platform::IHttpExchange> CreateGet(std::string url) override {
    return std::make_unique<InstantExchange>(std::move(url), m_strBody);
  }
  void Poll() override {}
  std::size_t ActiveCount() const override { return 0; }

 private:
  std::string m_strBody;
};


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::shared_ptr<const platform::ArchiveAsset>> kTables = fuzzsupport::LoadSampleTables();
  if (size == 0) return 0;

  App::ResetAll();
  SubUtill::SetCipher(kKey, kIv);
  CsvManager::GetInst().m_pCsvs = kTables;
  CsvManager::GetInst().CsvFileRead();

  const std::string envelope(reinterpret_cast<const char*>(data + 1), size - 1);
  const platform::Aes128Key key = platform::Aes128Key::FromText(kKey, kIv);
  std::string body = platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(envelope), key));

  engine::GameObject::Create("SceneController").AddComponent<testsupport::RecordingSceneController>();
  WebServer& server = WebServer::Instance();
  server.SetServerDomain("http://127.0.0.1:9");
  server.SetHttpClient(std::make_shared<InstantClient>(std::move(body)));
  std::shared_ptr<ApiRoutes> routes = ApiRoutes::Install(server);

  const std::vector<ApiRoutes::Route>& table = routes->GetRoutes();
  const ApiRoutes::Route& route = table[data[0] % table.size()];
  server.StartWebRequest(route.m_strApi, {}, route.m_isShowLoading, route.m_eType);
  for (int frame = 0; frame < 8 && (server.GetIsRequesting() || server.GetQueuedCount() > 0); ++frame) {
    engine::Engine::Tick(1.0f / 64.0f);
  }
  App::ResetAll();
  return 0;
}
