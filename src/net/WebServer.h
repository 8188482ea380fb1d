#pragma once
// The client's only channel to the game server.
//
// Sections:
//   WebServer::RequestData   - one queued request and, once answered, its "ret" object
//   WebServer                - the scene object "WebServer": queue, exchange step function,
//                              time-out, loading panel and popups, reply routing
//   IApiRoutes, IGlobalSync  - what the composition root plugs in: the per-api parser,
//                              complete and fail tables, and the "global" block
//
// Life of a request: StartWebRequest queues it; when no exchange runs, the step function
// WebRequest takes the head of the queue, shows the loading panel, builds and sends the
// exchange and waits for it on later frames; its second step decodes the reply and routes
// it (parser, "global", complete handler, or the failure popups / fail handler), ends the
// exchange and starts the next queued request in the same frame. An exchange still open
// after 10 s of scaled game time is abandoned and offered again through an OK-cancel popup.
//
// At most one exchange is ever in flight: while the time-out popup is open (the Abandoned
// state) new requests only wait in the queue, and OK resends the abandoned request before
// the queue goes on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "frame/PopupStates.h"
#include "json/JsonObject.h"
#include "json/PlainValue.h"

namespace platform {
class ArchiveCache;
class ArchiveFetch;
class IHttpClient;
class IHttpExchange;
class TextArchive;
}  // namespace platform

class IApiRoutes;
class IGlobalSync;

/// The game-server client, a component on the surviving scene object "WebServer".
class WebServer : public engine::Component {
 public:
  /// One request: made by StartWebRequest, dropped when its exchange ends.
  class RequestData {
   public:
    /// Selects the URL segment and whether the session id travels. A value other than
    /// Open and Auth is treated as Play.
    enum class Type : int { Open = 0, Auth = 1, Play = 2 };

    RequestData(std::string api, TolvyJson::PlainMap data, bool isShowLoading, Type type);
    ~RequestData();
    RequestData(const RequestData&) = delete;
    RequestData& operator=(const RequestData&) = delete;

    /// Api path ("shelterFloor/upgrade"); the key of the routing tables.
    std::string m_strApi;
    /// The request map; parsers and complete handlers may read what was asked.
    TolvyJson::PlainMap m_dData;
    bool m_isShowLoading = true;
    Type m_eType = Type::Play;
    /// The HTTP exchange of this request while it is in flight.
    std::unique_ptr<platform::IHttpExchange> m_pHttpRequest;
    /// The table-archive fetch of "downAssetBundle" while it is in flight.
    std::unique_ptr<platform::ArchiveFetch> m_pAssetBundleRequest;
    /// The tables of a cached archive loaded already (its fetch is not loaded again).
    bool m_isTablesLoaded = false;
    /// The reply's "ret" object; null for "getCountryCode", failed replies and a "ret"
    /// that is absent or not an object.
    TolvyJson::JsonObjectCollectionPtr m_pRecvData;
  };

  /// Loads the tables of a fetched archive (set by the composition root; the table loader
  /// sits above the server client). An error it throws is not caught here.
  using TableLoader = std::function<void(const platform::TextArchive& archive)>;

  /// Seconds of scaled game time after which an open exchange is abandoned.
  static constexpr float kRequestTimeOut = 10.0f;

  /// The client; on first use creates the scene object "WebServer" that carries it and
  /// survives scene changes.
  static WebServer& Instance();
  /// Tears the client and its object down at once (tests, process end). Drops the queue
  /// and any exchange in flight.
  static void Destroy();
  /// True when a client exists.
  static bool HasInstance();

  WebServer();
  ~WebServer() override;

  // --- set-up by the composition root --------------------------------------------
  /// The game-server endpoint ("http://host:12000", no trailing "/").
  void SetServerDomain(std::string domain) { m_strServerDomain = std::move(domain); }
  const std::string& GetServerDomain() const { return m_strServerDomain; }
  /// Kept but read by no request.
  void SetTicket(std::string ticket) { m_strTicket = std::move(ticket); }
  const std::string& GetTicket() const { return m_strTicket; }
  /// Address of the geolocation service; "getCountryCode" fetches it + "/json/".
  void SetGeoServiceDomain(std::string domain) { m_strGeoServiceDomain = std::move(domain); }
  /// Download endpoint of the table archive, ending in the product folder "/tovrask/".
  void SetDownloadDomain(std::string domain) { m_strDownloadDomain = std::move(domain); }
  /// Folder of the table-archive cache (default: a folder in the system's temp folder).
  void SetArchiveCacheFolder(const std::filesystem::path& folder);
  /// Runs on a downloaded or cached archive. When it throws (a table that does not load),
  /// the archive is removed from the cache, so the next start fetches it again.
  void SetTableLoader(TableLoader loader) { m_fnTableLoader = std::move(loader); }
  /// Unpacking of the table archive stops with an error past this many bytes in total.
  static constexpr std::uint64_t kMaxArchiveBytes = 16ull * 1024 * 1024;
  /// Only archive entries whose asset name this accepts are unpacked (default: all).
  void SetArchiveAssetFilter(std::function<bool(std::string_view)> accept) {
    m_fnArchiveAcceptName = std::move(accept);
  }
  /// The largest reply the default client takes (the "max_reply_bytes" setting; 4 MiB when
  /// not set). Read when that client is made, on first use.
  void SetMaxReplyBytes(std::size_t bytes) { m_iMaxReplyBytes = bytes; }
  std::size_t GetMaxReplyBytes() const { return m_iMaxReplyBytes; }
  /// The HTTP client the exchanges go through. The client polls it once per frame
  /// itself. Without a call, a libcurl client is made on first use.
  void SetHttpClient(std::shared_ptr<platform::IHttpClient> client);
  platform::IHttpClient& GetHttpClient();
  void SetApiRoutes(std::shared_ptr<IApiRoutes> routes) { m_pApiRoutes = std::move(routes); }
  /// The route table (null before one is set); the tutorial feeds the replies it builds on
  /// the device to the same parsers and complete handlers.
  const std::shared_ptr<IApiRoutes>& GetApiRoutes() const { return m_pApiRoutes; }
  void SetGlobalSync(std::shared_ptr<IGlobalSync> sync) { m_pGlobalSync = std::move(sync); }

  // --- requests -----------------------------------------------------------------
  /// Queues a request; when the client is idle the exchange starts at once (its first
  /// step runs inside this call). The outcome arrives only through the api's complete or
  /// fail handler.
  void StartWebRequest(std::string api, TolvyJson::PlainMap data, bool isShowLoading,
                       RequestData::Type type);
  /// True from the first step of an exchange until it ends or times out.
  bool GetIsRequesting() const { return m_isRequesting; }
  /// True while a timed-out request waits for the player's answer to the retry popup.
  bool IsAbandoned() const { return !m_isRequesting && m_pNowRequestData != nullptr; }
  /// Requests waiting behind the current exchange.
  std::size_t GetQueuedCount() const { return m_qWebRequestsDataList.size(); }
  /// The request of the current (or abandoned) exchange; null between exchanges.
  const std::shared_ptr<RequestData>& GetNowRequestData() const { return m_pNowRequestData; }

  /// The step function of one exchange; isNewRequest takes the head of the queue, else
  /// the current request is sent again.
  engine::Coroutine WebRequest(bool isNewRequest);
  /// Sends the abandoned request again (OK of the retry popup). Does nothing unless a
  /// request is abandoned.
  void ReWebRequest();
  /// Starts the head of the queue. Does nothing while a request is current, so neither
  /// an exchange in flight nor an abandoned request is replaced.
  void RemainWebRequest();

  /// The form posts of one request type: endpoint + "/open/", "/auth/" or "/play/" + api,
  /// field "p" = the payload of the serialised map, plus "sessId" for play. Not yet sent.
  std::unique_ptr<platform::IHttpExchange> RequestOpen(const std::string& strApi, std::string_view strData);
  std::unique_ptr<platform::IHttpExchange> RequestAuth(const std::string& strApi, std::string_view strData);
  std::unique_ptr<platform::IHttpExchange> RequestPlay(const std::string& strApi, std::string_view strData);

  /// Ends the current exchange: closes the loading panel (not for an "explore/start"
  /// reply that reached the routing), releases the exchange, forgets the request.
  void DesposeWebRequest();

  // --- reply routing ------------------------------------------------------------
  // These work on the request of the current exchange and do nothing between exchanges.
  /// Handles a status-200 exchange: transport error popup, or decode and route.
  void WebRequestSuccess();
  /// Reads the reply envelope and routes it (parser, "global", complete; or failure).
  void WebParsingForJson(std::string_view strJson);
  void ParseWebRequestData(const TolvyJson::JsonObjectCollectionPtr& data);
  void SuccessWebRequestData();
  /// Global failure types 94..99 open their popup; any other type goes to the api's fail
  /// handler. A missing or non-integer "type" is a JsonError.
  void FailWebRequestData(const TolvyJson::JsonObjectCollection& err);
  void ParseGlobalData(const TolvyJson::JsonObjectCollection& global);

  /// Popup state of a global failure type, or nothing outside 94..99.
  static std::optional<UI_Ok::State> GlobalFailureState(int type);

  // --- popups through the active scene controller -----------------------------------
  void OpenLoadingPanel(const std::string& text);
  void CloseLoadingPanel();
  void OpenOkPanel(const std::string& text, UI_Ok::State state);
  /// With the caution image and no side data.
  void OpenOkCancelPanel(const std::string& text, UI_OkCancel::State state);

  /// The second field of an HTTP status line as an integer ("HTTP/1.1 200 OK" -> 200).
  static int ParseWWWResponseCode(std::string_view statusLine);

  // --- engine callbacks ---------------------------------------------------------
  void Awake() override;
  /// The time-out check, once per frame on scaled time.
  void Update() override;
  void OnDestroy() override;

 private:
  /// Builds and sends the exchange of `request`; returns what the step function waits on.
  const platform::IAsyncOperation& BeginExchange(RequestData& request);
  /// The second step up to (not including) the end of the exchange.
  void FinishExchange(RequestData& request, const std::string& apiCode);
  void LoadAssetBundle(RequestData& request);
  /// Loads the tables of an archive that came from the cache; false (the copy removed from
  /// the cache) when they do not load, so that it is fetched again. True for a download.
  bool LoadCachedTables(RequestData& request);
  std::unique_ptr<platform::IHttpExchange> PostForm(std::string_view segment, const std::string& strApi,
                                                    std::string_view strData, bool withSession);
  /// "REQUESTING" + "\n" + api code + "\n" + the text of `phaseKey`.
  static std::string LoadingText(const std::string& apiCode, std::string_view phaseKey);
  /// Starts the step function and keeps its handle in m_cWebRequest.
  void RunWebRequest(bool isNewRequest);
  /// Ends the exchange and starts the next queued request (the end of every exchange).
  void EndExchange();
  void ReleaseExchange();

  static engine::Ref<WebServer> m_Instance;

  std::string m_strServerDomain;
  std::string m_strTicket;
  std::string m_strGeoServiceDomain;
  std::string m_strDownloadDomain;
  bool m_isRequesting = false;
  std::queue<std::shared_ptr<RequestData>> m_qWebRequestsDataList;
  std::shared_ptr<RequestData> m_pNowRequestData;
  float m_fRequestTimer = 0.0f;
  engine::CoroutineHandle m_cWebRequest;
  std::uint64_t m_iStepSerial = 0;
  /// True once the current reply reached the routing (the "explore/start" panel rule).
  bool m_isReplyRouted = false;

  std::shared_ptr<platform::IHttpClient> m_pHttpClient;
  engine::HookHandle m_hHttpPoller;
  std::unique_ptr<platform::ArchiveCache> m_pArchiveCache;
  TableLoader m_fnTableLoader;
  std::function<bool(std::string_view)> m_fnArchiveAcceptName;
  std::size_t m_iMaxReplyBytes = std::size_t{4} * 1024 * 1024;
  std::shared_ptr<IApiRoutes> m_pApiRoutes;
  std::shared_ptr<IGlobalSync> m_pGlobalSync;
};

/// The per-api tables of the reply routing: which manager parses a reply, which scene
/// handler reacts to its success, which receives a failure outside 94..99. Implemented by
/// the composition root, where every subsystem is visible; an api that a table does not
/// list does nothing at that point.
class IApiRoutes {
 public:
  virtual ~IApiRoutes() = default;
  /// The parser of the request's api. `ret` is the reply's "ret" object (null when absent);
  /// for "getCountryCode" it is the whole plain reply of the geolocation service.
  virtual void Parse(WebServer::RequestData& request, const TolvyJson::JsonObjectCollectionPtr& ret) = 0;
  /// The complete handler of the request's api (for "downAssetBundle": after the tables
  /// have been loaded).
  virtual void Complete(WebServer::RequestData& request) = 0;
  /// The fail handler of the request's api, with the server's failure type.
  virtual void Fail(WebServer::RequestData& request, int type) = 0;
};

/// Applies the "global" block that the server pushes with any reply to the player's
/// currencies and counters. Implemented above the server client.
class IGlobalSync {
 public:
  virtual ~IGlobalSync() = default;
  virtual void ParseGlobalData(WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& global) = 0;
};
