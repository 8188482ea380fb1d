#pragma once
// The stand-in game and download server: a loopback HTTP server that speaks the game
// server's wire form, for tests and for playing the client by hand.
//
// Sections:
//   - ScriptedReply: one reply queued for an api path
//   - ReceivedRequest: the record of one request that arrived
//   - StandinOptions: bind port, cipher, file folder, route prefixes
//   - StandinServer: start/stop, scripting, api hooks, the request record
//
// Routes:
//   POST /open/<api>, /auth/<api>, /play/<api>   form field "p" = hex of AES(JSON); "sessId"
//                                                 for play. Reply: hex of AES(envelope JSON).
//   GET  <downloadPrefix><path>                   a file below StandinOptions::filesDir
//   GET  <geoPrefix>/json/                        {"countryCode":"<code>"} as plain JSON
//
// The server answers on its own threads; every piece of shared state is behind one mutex,
// so the test thread may script and read the record while the server runs.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

/// A stand-in that cannot start (non-loopback address, port in use, bad cipher).
class StandinError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One reply for an api path. By default: status 200 with the lower-case hex of the
/// encrypted `envelope`.
struct ScriptedReply {
  /// Envelope JSON text, e.g. {"ret":{...},"global":{...}} or {"err":{"type":3}}.
  std::string envelope = R"({"ret":{}})";
  /// Wall-clock wait before answering, in seconds (cut short when the server stops).
  double delaySeconds = 0.0;
  /// HTTP status of the reply.
  int status = 200;
  /// Sent as is instead of the encrypted envelope (bad hex, plain text ...).
  std::optional<std::string> rawBody;
  /// Hex digits in upper case.
  bool upperCaseHex = false;
  /// Send the body with chunked transfer (no Content-Length).
  bool chunked = false;
  /// Declare the whole body's length but send only its first bytes, then close the
  /// connection (a body cut off mid-way).
  std::optional<std::size_t> cutAfter;

  static ScriptedReply Envelope(std::string json);
  static ScriptedReply Raw(std::string body, int status = 200);
  static ScriptedReply Status(int status);
  static ScriptedReply Delayed(double seconds, std::string json = R"({"ret":{}})");
};

/// The record of one request that reached the stand-in.
struct ReceivedRequest {
  std::size_t order = 0;       ///< 0, 1, 2 ... in order of arrival
  std::string method;          ///< "POST" or "GET"
  std::string type;            ///< "open", "auth" or "play"; empty for GET routes
  std::string api;             ///< api path after the type segment, or the GET path
  std::string json;            ///< decrypted "p"; empty when it did not decrypt
  bool decrypted = false;      ///< "p" was present, valid hex and decrypted
  std::optional<std::string> sessId;   ///< form field "sessId" when present
  std::vector<std::pair<std::string, std::string>> formFields;  ///< decoded, in body order
  std::string body;            ///< raw request body
  std::size_t bodySize = 0;    ///< bytes of the raw body (the record keeps only its start)
  std::string bodyDigest;      ///< lower-case hex SHA-256 of the raw body
  std::optional<std::string> contentLength;     ///< Content-Length header
  std::optional<std::string> transferEncoding;  ///< Transfer-Encoding header
  std::optional<std::string> contentType;       ///< Content-Type header
};

/// The fields of an application/x-www-form-urlencoded body in body order: '+' is a
/// blank, a well-formed %XX its byte, anything else stays as it is; empty pairs are skipped.
std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body);

/// `json` with the values of its top-level `secrets` members replaced by "***"; nullopt when
/// it holds none of them (or is not a JSON object).
std::optional<std::string> MaskSecrets(const std::string& json, const std::vector<std::string>& secrets);

/// Settings of a stand-in.
struct StandinOptions {
  /// Only loopback addresses ("127.0.0.1", "localhost", "::1") are accepted.
  std::string bindAddress = "127.0.0.1";
  /// 0 = pick a free port (see StandinServer::Port()).
  int port = 0;
  /// 16-character key and 16-digit vector, the same as the client's.
  std::string aesKey;
  std::string aesIv;
  /// Folder served under downloadPrefix; empty = no files.
  std::filesystem::path filesDir;
  /// Path prefix of the download route (starts and ends with '/').
  std::string downloadPrefix = "/tovrask/";
  /// Path prefix of the geolocation service (its JSON is at <geoPrefix>/json/).
  std::string geoPrefix = "/geo";
  /// Country code the geolocation route reports.
  std::string countryCode = "KR";
  /// The largest request body taken (larger ones get 413): the client's reply cap.
  std::size_t maxFormBytes = 4u << 20;
  /// How many of the latest requests the record keeps, in how many bytes at most, and how
  /// much of each body (and form field) a kept request holds.
  std::size_t recordLimit = 4096;
  std::size_t recordBytesLimit = 16u << 20;
  std::size_t recordBodyBytes = 4096;
  /// Top-level members of a decrypted payload whose values the record never keeps (it keeps
  /// "***" and drops the raw body and "p" field of such a request).
  std::vector<std::string> secretMembers{"pw"};
};

/// Decides the reply for one api request (a sandbox with player state plugs in here).
/// Returns nullopt to fall back to the scripted queue and then the default reply.
/// Runs on a server thread without the stand-in's lock held; it must guard its own state.
using ApiHandler = std::function<std::optional<ScriptedReply>(const ReceivedRequest&)>;

/// The stand-in server. Construct, Start(), script and read back, Stop() (or destroy).
class StandinServer {
 public:
  explicit StandinServer(StandinOptions options);
  ~StandinServer();
  StandinServer(const StandinServer&) = delete;
  StandinServer& operator=(const StandinServer&) = delete;

  /// Binds and starts answering on a server thread. Throws StandinError when the address is
  /// not loopback, the port cannot be bound or the cipher is not 16 + 16 bytes.
  void Start();
  /// Stops answering and joins the server thread; delayed replies are cut short.
  void Stop();
  bool IsRunning() const;

  /// The bound port (after Start()).
  int Port() const;
  /// "http://127.0.0.1:<port>" (the game-server endpoint, no trailing '/').
  std::string BaseUrl() const;
  /// BaseUrl() + downloadPrefix.
  std::string DownloadUrl() const;
  /// BaseUrl() + geoPrefix (the client appends "/json/").
  std::string GeoServiceUrl() const;

  /// Queues a reply for `api` (e.g. "login", "pvp/match"); replies are used first in,
  /// first out, whatever the request type, and before the path's hook.
  void Script(const std::string& api, ScriptedReply reply);
  /// Replies still queued for `api`.
  std::size_t ScriptedCount(const std::string& api) const;
  /// The reply used when neither a hook nor the queue gives one (default {"ret":{}}).
  void SetDefaultReply(ScriptedReply reply);
  /// Hook for one api path, asked when its queue is empty.
  void SetApiHandler(const std::string& api, ApiHandler handler);
  /// Hook for every api path without its own hook, asked when the path's queue is empty.
  void SetFallbackHandler(ApiHandler handler);
  /// The hook a request for `api` would reach now: its own, else the fallback (may be
  /// empty). A later hook can wrap it to add to what it does.
  ApiHandler GetApiHandler(const std::string& api) const;
  void SetCountryCode(std::string code);

  /// The requests received so far (the latest StandinOptions::recordLimit within
  /// recordBytesLimit, each body cut at recordBodyBytes), in order of arrival; `order`
  /// keeps counting past the limit.
  std::vector<ReceivedRequest> Requests() const;
  /// The api requests (POST) only.
  std::vector<ReceivedRequest> ApiRequests() const;
  void ClearRequests();

  /// Encrypts an envelope JSON the way the stand-in sends it (lower- or upper-case hex).
  std::string EncodeBody(const std::string& json, bool upperCase = false) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_pImpl;
};

}  // namespace standin
