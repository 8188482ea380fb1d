// The game-server client: instance, set-up, the request queue, the exchange step function,
// the time-out and the popups. The reply routing is in WebServerRouting.cpp.
//
// Sections:
//   RequestData
//   instance and set-up
//   requests and the step function
//   building exchanges
//   end of an exchange, time-out
//   popups

#include "net/WebServer.h"

#include <exception>
#include <utility>

#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/SubUtill.h"
#include "json/JsonText.h"
#include "net/PlayerManager.h"
#include "platform/archive/ArchiveCache.h"
#include "platform/archive/ArchiveFetch.h"
#include "platform/http/HttpClient.h"
#include "services/AnalyticsManager.h"

namespace {

constexpr std::string_view kDownAssetBundle = "downAssetBundle";
constexpr std::string_view kGetCountryCode = "getCountryCode";

/// The compact JSON of a request map with every tab, line feed and carriage return removed.
std::string SerialiseRequestMap(const TolvyJson::PlainMap& data) {
  std::string json = TolvyJson::WritePlainJson(TolvyJson::PlainValue(TolvyJson::PlainMap(data)));
  std::erase_if(json, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return json;
}

}  // namespace

// ---- RequestData ----------------------------------------------------------------------

WebServer::RequestData::RequestData(std::string api, TolvyJson::PlainMap data, bool isShowLoading, Type type)
    : m_strApi(std::move(api)), m_dData(std::move(data)), m_isShowLoading(isShowLoading), m_eType(type) {}

WebServer::RequestData::~RequestData() = default;

// ---- instance and set-up --------------------------------------------------------------

engine::Ref<WebServer> WebServer::m_Instance;

WebServer::WebServer() = default;

WebServer::~WebServer() {
  if (m_hHttpPoller.IsSet()) {
    engine::Engine::RemoveHook(m_hHttpPoller);
  }
}

WebServer& WebServer::Instance() {
  if (WebServer* existing = m_Instance.Get()) {
    return *existing;
  }
  engine::GameObject& object = engine::GameObject::Create("WebServer");
  engine::DontDestroyOnLoad(object);
  WebServer& server = object.AddComponent<WebServer>();
  m_Instance = &server;
  return server;
}

void WebServer::Destroy() {
  if (WebServer* existing = m_Instance.Get()) {
    engine::DestroyImmediate(existing->GetGameObject());
  }
  m_Instance.Reset();
}

bool WebServer::HasInstance() { return m_Instance.Get() != nullptr; }

void WebServer::Awake() {
  // The queue and the idle state are set up by the constructor: Awake can run late (inside
  // a scene builder it waits for the builder), after a request may already have been queued.
  engine::DontDestroyOnLoad(GetGameObject());
  m_Instance = this;
}

void WebServer::OnDestroy() {
  StopCoroutine(m_cWebRequest);
  ReleaseExchange();
  if (m_hHttpPoller.IsSet()) {
    engine::Engine::RemoveHook(m_hHttpPoller);
    m_hHttpPoller = {};
  }
  if (m_Instance.RawUnchecked() == this) {
    m_Instance.Reset();
  }
}

void WebServer::SetArchiveCacheFolder(const std::filesystem::path& folder) {
  m_pArchiveCache = std::make_unique<platform::ArchiveCache>(folder);
}

void WebServer::SetHttpClient(std::shared_ptr<platform::IHttpClient> client) {
  if (m_hHttpPoller.IsSet()) {
    engine::Engine::RemoveHook(m_hHttpPoller);
    m_hHttpPoller = {};
  }
  m_pHttpClient = std::move(client);
  if (m_pHttpClient) {
    // The hook holds the client, not the server: it stays safe if the server goes first.
    m_hHttpPoller = engine::Engine::AddFramePoller([client = m_pHttpClient] { client->Poll(); });
  }
}

platform::IHttpClient& WebServer::GetHttpClient() {
  if (!m_pHttpClient) {
    platform::HttpClientOptions options;
    options.maxReplyBytes = m_iMaxReplyBytes;
    SetHttpClient(std::shared_ptr<platform::IHttpClient>(platform::MakeCurlHttpClient(options)));
  }
  return *m_pHttpClient;
}

// ---- requests and the step function ----------------------------------------------------

void WebServer::StartWebRequest(std::string api, TolvyJson::PlainMap data, bool isShowLoading,
                                RequestData::Type type) {
  m_qWebRequestsDataList.push(
      std::make_shared<RequestData>(std::move(api), std::move(data), isShowLoading, type));
  // Idle means no exchange in flight and no abandoned request waiting for the retry popup.
  if (!m_isRequesting && m_pNowRequestData == nullptr) {
    RunWebRequest(true);
  }
}

void WebServer::ReWebRequest() {
  if (!IsAbandoned()) {
    return;
  }
  RunWebRequest(false);
}

void WebServer::RemainWebRequest() {
  if (m_isRequesting || m_pNowRequestData != nullptr || m_qWebRequestsDataList.empty()) {
    return;
  }
  RunWebRequest(true);
}

void WebServer::RunWebRequest(bool isNewRequest) {
  // A step function that ends its exchange inside its first step (an error while building
  // it) starts the next one from inside this call; that newer step keeps the handle.
  const std::uint64_t serial = ++m_iStepSerial;
  const engine::CoroutineHandle handle = StartCoroutine(WebRequest(isNewRequest));
  if (serial == m_iStepSerial) {
    m_cWebRequest = handle;
  }
}

engine::Coroutine WebServer::WebRequest(bool isNewRequest) {
  // First step: runs inside the call that starts the step function.
  m_isRequesting = true;
  if (isNewRequest && !m_qWebRequestsDataList.empty()) {
    m_pNowRequestData = std::move(m_qWebRequestsDataList.front());
    m_qWebRequestsDataList.pop();
  }
  if (m_pNowRequestData == nullptr) {
    m_isRequesting = false;
    co_return;
  }
  // Held by the step function too, so that a handler dropping the current request cannot
  // pull the request out from under the routing.
  const std::shared_ptr<RequestData> request = m_pNowRequestData;
  const std::string apiCode = SubUtill::GetApiCode(request->m_strApi);
  try {
    if (request->m_isShowLoading) {
      OpenLoadingPanel(LoadingText(apiCode, "WEB_REQUEST_START"));
    }
    m_fRequestTimer = 0.0f;
    m_isReplyRouted = false;
    const platform::IAsyncOperation& exchange = BeginExchange(*request);
    co_await exchange;
    // A cached table archive whose tables do not load is fetched again, in this start.
    if (request->m_strApi == kDownAssetBundle && !LoadCachedTables(*request)) {
      co_await BeginExchange(*request);
    }

    // Second step: the exchange has completed.
    FinishExchange(*request, apiCode);
  } catch (...) {
    // An error while building the exchange or while decoding or routing the reply (bad
    // hex, a body that does not decrypt, a malformed member): the exchange ends first, so
    // the loading panel is closed and the queue goes on, and only then the error travels on
    // to the engine's boundary, which reports it once.
    m_isReplyRouted = false;
    EndExchange();
    throw;
  }
  EndExchange();
}

// ---- building exchanges ------------------------------------------------------------------

const platform::IAsyncOperation& WebServer::BeginExchange(RequestData& request) {
  if (request.m_strApi == kDownAssetBundle) {
    if (!m_pArchiveCache) {
      SetArchiveCacheFolder(std::filesystem::temp_directory_path() / "shelter-archive-cache");
    }
    const std::uint32_t version = PlayerManager::GetInst().m_iAssetBundleVer;
    std::string address = m_strDownloadDomain + "Android" + "/" + "server2" + "/AssetBundles/" + "csv_" +
                          std::to_string(version) + ".dravenholt";
    platform::ArchiveLimits limits;
    limits.m_iMaxTotalBytes = kMaxArchiveBytes;
    limits.m_fnAcceptName = m_fnArchiveAcceptName;
    request.m_pAssetBundleRequest = std::make_unique<platform::ArchiveFetch>(GetHttpClient(), *m_pArchiveCache,
                                                                             std::move(address), version, limits);
    return *request.m_pAssetBundleRequest;
  }
  if (request.m_strApi == kGetCountryCode) {
    request.m_pHttpRequest = GetHttpClient().CreateGet(m_strGeoServiceDomain + "/json/");
  } else {
    const std::string json = SerialiseRequestMap(request.m_dData);
    switch (request.m_eType) {
      case RequestData::Type::Open:
        request.m_pHttpRequest = RequestOpen(request.m_strApi, json);
        break;
      case RequestData::Type::Auth:
        request.m_pHttpRequest = RequestAuth(request.m_strApi, json);
        break;
      case RequestData::Type::Play:
      default:
        request.m_pHttpRequest = RequestPlay(request.m_strApi, json);
        break;
    }
  }
  // The platform client always sends a known length; it never uses chunked transfer.
  request.m_pHttpRequest->Send();
  return *request.m_pHttpRequest;
}

std::unique_ptr<platform::IHttpExchange> WebServer::PostForm(std::string_view segment, const std::string& strApi,
                                                             std::string_view strData, bool withSession) {
  platform::FormFields fields;
  fields.push_back({"p", SubUtill::EncodeRequestPayload(strData)});
  if (withSession) {
    fields.push_back({"sessId", PlayerManager::GetInst().m_strSessionId.value_or("")});
  }
  std::string url = m_strServerDomain;
  url.append(segment).append(strApi);
  return GetHttpClient().CreatePostForm(std::move(url), fields);
}

std::unique_ptr<platform::IHttpExchange> WebServer::RequestOpen(const std::string& strApi, std::string_view strData) {
  return PostForm("/open/", strApi, strData, false);
}

std::unique_ptr<platform::IHttpExchange> WebServer::RequestAuth(const std::string& strApi, std::string_view strData) {
  return PostForm("/auth/", strApi, strData, false);
}

std::unique_ptr<platform::IHttpExchange> WebServer::RequestPlay(const std::string& strApi, std::string_view strData) {
  return PostForm("/play/", strApi, strData, true);
}

void WebServer::FinishExchange(RequestData& request, const std::string& apiCode) {
  // The end text is shown for every request, whether or not the panel was opened for it.
  OpenLoadingPanel(LoadingText(apiCode, "WEB_REQUEST_END"));
  if (request.m_strApi == kDownAssetBundle) {
    LoadAssetBundle(request);
    return;
  }
  const int status = request.m_pHttpRequest->GetStatusCode();
  if (status == 200) {
    WebRequestSuccess();
    return;
  }
  const std::string statusText = std::to_string(status);
  AnalyticsManager::GetInst().CustomEvent("webServerResponseCodeError",
                                          {{"api", request.m_strApi}, {"responseCode", statusText}});
  if (request.m_strApi == kGetCountryCode) {
    SuccessWebRequestData();
  } else {
    OpenOkPanel("Web server status error : " + request.m_strApi + " (" + statusText + ")", UI_Ok::State::Normal);
  }
}

bool WebServer::LoadCachedTables(RequestData& request) {
  if (!request.m_pAssetBundleRequest || !request.m_pAssetBundleRequest->IsFromCache() || !m_fnTableLoader) {
    return true;
  }
  try {
    m_fnTableLoader(*request.m_pAssetBundleRequest->GetArchive());
    request.m_isTablesLoaded = true;
    return true;
  } catch (...) {
    // A broken copy: it leaves the cache, so the new fetch downloads the archive.
    if (m_pArchiveCache) {
      m_pArchiveCache->Remove(request.m_pAssetBundleRequest->GetAddress(), request.m_pAssetBundleRequest->GetVersion());
    }
    return false;
  }
}

void WebServer::LoadAssetBundle(RequestData& request) {
  // GetArchive throws when no archive can be taken from the fetch; the tables then stay
  // as they were.
  std::shared_ptr<const platform::TextArchive> archive = request.m_pAssetBundleRequest->GetArchive();
  if (m_fnTableLoader && !request.m_isTablesLoaded) {
    try {
      m_fnTableLoader(*archive);
    } catch (...) {
      // An archive whose tables do not load is not kept: the next start fetches it anew.
      if (m_pArchiveCache) {
        m_pArchiveCache->Remove(request.m_pAssetBundleRequest->GetAddress(),
                                request.m_pAssetBundleRequest->GetVersion());
      }
      throw;
    }
  }
  archive.reset();
  request.m_pAssetBundleRequest.reset();
  if (m_pApiRoutes) {
    m_pApiRoutes->Complete(request);
  }
}

std::string WebServer::LoadingText(const std::string& apiCode, std::string_view phaseKey) {
  const LanguageManager& texts = LanguageManager::GetInst();
  return texts.GetText("REQUESTING") + "\n" + apiCode + "\n" + texts.GetText(phaseKey);
}

// ---- end of an exchange, time-out ------------------------------------------------------

void WebServer::ReleaseExchange() {
  if (m_pNowRequestData) {
    m_pNowRequestData->m_pHttpRequest.reset();
    m_pNowRequestData->m_pAssetBundleRequest.reset();
  }
}

void WebServer::DesposeWebRequest() {
  // An "explore/start" reply that reached the routing leaves the panel to its handlers.
  const bool keepPanel = m_isReplyRouted && m_pNowRequestData && m_pNowRequestData->m_strApi == "explore/start";
  if (!keepPanel) {
    CloseLoadingPanel();
  }
  ReleaseExchange();
  m_pNowRequestData = nullptr;
  m_isRequesting = false;
  m_isReplyRouted = false;
}

void WebServer::EndExchange() {
  DesposeWebRequest();
  if (!m_qWebRequestsDataList.empty()) {
    RemainWebRequest();
  }
}

void WebServer::Update() {
  if (!m_isRequesting) {
    return;
  }
  m_fRequestTimer += engine::Time::DeltaTime();
  if (m_fRequestTimer < kRequestTimeOut) {
    return;
  }
  const std::string api = m_pNowRequestData ? m_pNowRequestData->m_strApi : std::string();
  AnalyticsManager::GetInst().CustomEvent("webServerDelay", {{"api", api}});
  CloseLoadingPanel();
  m_fRequestTimer = 0.0f;
  m_isRequesting = false;
  // Stop the step function before its exchange goes: it waits on that exchange.
  StopCoroutine(m_cWebRequest);
  m_cWebRequest = {};
  ReleaseExchange();
  OpenOkCancelPanel(LanguageManager::GetInst().GetText("WEB_SERVER_DELAY"), UI_OkCancel::State::ReWebRequest);
}

int WebServer::ParseWWWResponseCode(std::string_view statusLine) { return SubUtill::ParseResponseCode(statusLine); }

// ---- popups ------------------------------------------------------------------------------

void WebServer::OpenLoadingPanel(const std::string& text) { SceneControllers::OpenLoadingPanel(text); }

void WebServer::CloseLoadingPanel() { SceneControllers::CloseLoadingPanel(); }

void WebServer::OpenOkPanel(const std::string& text, UI_Ok::State state) { SceneControllers::OpenOkPanel(text, state); }

void WebServer::OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state) {
  SceneControllers::OpenOkCancelPanel(text, state, true, nullptr);
}
