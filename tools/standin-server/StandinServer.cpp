// The stand-in server over cpp-httplib.
//
// Sections:
//   - helpers (loopback check, form decoding, hex case)
//   - ScriptedReply factories
//   - Impl: shared state behind one mutex, routes
//   - StandinServer

#include "standin-server/StandinServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "platform/crypto/Aes.h"

namespace standin {
namespace {

// ---- helpers --------------------------------------------------------------------------

bool IsLoopback(const std::string& address) {
  return address == "127.0.0.1" || address == "localhost" || address == "::1";
}

std::string DecodeFormText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() &&
               platform::HexDigitValue(text[i + 1]) >= 0 && platform::HexDigitValue(text[i + 2]) >= 0) {
      out += static_cast<char>(platform::HexDigitValue(text[i + 1]) * 16 + platform::HexDigitValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DecodeForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> fields;
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
    if (pair.empty()) {
      continue;
    }
    const std::size_t eq = pair.find('=');
    fields.emplace_back(DecodeFormText(pair.substr(0, eq)),
                        eq == std::string_view::npos ? std::string{} : DecodeFormText(pair.substr(eq + 1)));
  }
  return fields;
}

namespace {

/// Workers answering at once.
constexpr std::size_t kWorkerThreads = 64;

std::string BodyDigestOf(std::string_view body) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  EVP_Digest(body.data(), body.size(), out.data(), &length, EVP_sha256(), nullptr);
  return platform::HexEncodeLower(platform::Bytes(out.begin(), out.begin() + length));
}

}  // namespace

std::optional<std::string> MaskSecrets(const std::string& json, const std::vector<std::string>& secrets) {
  if (secrets.empty() || json.empty()) return std::nullopt;
  std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(json);
  if (!value || !value->IsMap()) return std::nullopt;
  TolvyJson::PlainMap map = *value->GetMap();
  bool found = false;
  for (const std::string& name : secrets) {
    if (map.Find(name) != nullptr) {
      map.Set(name, "***");
      found = true;
    }
  }
  if (!found) return std::nullopt;
  return TolvyJson::WritePlainJson(TolvyJson::PlainValue(std::move(map)));
}

namespace {

std::optional<std::string> Header(const httplib::Request& req, const char* name) {
  if (!req.has_header(name)) {
    return std::nullopt;
  }
  return req.get_header_value(name);
}

}  // namespace

// ---- ScriptedReply factories ----------------------------------------------------------

ScriptedReply ScriptedReply::Envelope(std::string json) {
  ScriptedReply reply;
  reply.envelope = std::move(json);
  return reply;
}

ScriptedReply ScriptedReply::Raw(std::string body, int status) {
  ScriptedReply reply;
  reply.rawBody = std::move(body);
  reply.status = status;
  return reply;
}

ScriptedReply ScriptedReply::Status(int status) {
  ScriptedReply reply;
  reply.status = status;
  reply.rawBody = std::string{};
  return reply;
}

ScriptedReply ScriptedReply::Delayed(double seconds, std::string json) {
  ScriptedReply reply;
  reply.envelope = std::move(json);
  reply.delaySeconds = seconds;
  return reply;
}

// ---- Impl -----------------------------------------------------------------------------

struct StandinServer::Impl {
  StandinOptions options;
  platform::Aes128Key cipher;
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listenEnded{false};  // the accept loop returned (set by the server thread)
  int port = 0;

  // Shared with the server threads; guarded by `mutex`.
  mutable std::mutex mutex;
  std::condition_variable stopSignal;
  bool stopping = false;
  bool running = false;
  std::map<std::string, std::deque<ScriptedReply>> scripts;
  std::map<std::string, ApiHandler> apiHandlers;
  ApiHandler fallbackHandler;
  ScriptedReply defaultReply;
  // The last options.recordLimit requests (within options.recordBytesLimit bytes, counted
  // in `recordBytes`); `recorded` counts every one ever recorded.
  std::deque<ReceivedRequest> requests;
  std::size_t recorded = 0;
  std::size_t recordBytes = 0;

  std::string EncodeBody(const std::string& json, bool upperCase) const {
    std::string hex = platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(json), cipher));
    if (upperCase) {
      std::transform(hex.begin(), hex.end(), hex.begin(),
                     [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    }
    return hex;
  }

  /// Keeps the record of `request` (its order set) and hands the whole request back. The
  /// kept copy holds at most options.recordBodyBytes of each body and field, and no secret:
  /// a request carrying a member of options.secretMembers keeps that member's value masked
  /// and neither its raw body nor its "p" field.
  ReceivedRequest Record(ReceivedRequest request) {
    request.bodySize = request.body.size();
    request.bodyDigest = BodyDigestOf(request.body);
    ReceivedRequest kept = KeptCopy(request);
    std::lock_guard lock(mutex);
    request.order = kept.order = recorded++;
    recordBytes += RecordBytes(kept);
    requests.push_back(std::move(kept));
    while (!requests.empty() && (requests.size() > options.recordLimit || recordBytes > options.recordBytesLimit)) {
      recordBytes -= RecordBytes(requests.front());
      requests.pop_front();
    }
    return request;
  }

  ReceivedRequest KeptCopy(const ReceivedRequest& request) const {
    ReceivedRequest kept;
    kept.method = request.method;
    kept.type = request.type;
    kept.api = request.api;
    kept.decrypted = request.decrypted;
    kept.sessId = request.sessId;
    kept.contentLength = request.contentLength;
    kept.transferEncoding = request.transferEncoding;
    kept.contentType = request.contentType;
    kept.bodySize = request.bodySize;
    kept.bodyDigest = request.bodyDigest;
    const std::size_t cap = options.recordBodyBytes;
    std::optional<std::string> masked = MaskSecrets(request.json, options.secretMembers);
    kept.json = (masked ? *masked : request.json).substr(0, cap);
    if (!masked) kept.body = request.body.substr(0, cap);
    for (const auto& [name, value] : request.formFields) {
      if (masked && name == "p") continue;
      kept.formFields.emplace_back(name.substr(0, cap), value.substr(0, cap));
    }
    return kept;
  }

  static std::size_t RecordBytes(const ReceivedRequest& r) {
    std::size_t bytes = sizeof(ReceivedRequest) + r.api.size() + r.json.size() + r.body.size() + r.bodyDigest.size();
    for (const auto& [name, value] : r.formFields) bytes += name.size() + value.size();
    return bytes;
  }

  /// Waits `seconds` unless the server stops first.
  void Delay(double seconds) {
    if (seconds <= 0.0) {
      return;
    }
    std::unique_lock lock(mutex);
    stopSignal.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
  }

  /// A reply queued for the path comes first (so a script can play any reply on a path the
  /// sandbox answers), then the path's hook, then the default reply.
  ScriptedReply ChooseReply(const ReceivedRequest& request) {
    ApiHandler hook;
    {
      std::lock_guard lock(mutex);
      const auto it = scripts.find(request.api);
      if (it != scripts.end() && !it->second.empty()) {
        ScriptedReply reply = std::move(it->second.front());
        it->second.pop_front();
        return reply;
      }
      const auto handler = apiHandlers.find(request.api);
      hook = handler != apiHandlers.end() ? handler->second : fallbackHandler;
    }
    if (hook) {
      if (std::optional<ScriptedReply> reply = hook(request)) {
        return *reply;
      }
    }
    std::lock_guard lock(mutex);
    return defaultReply;
  }

  void Send(const ScriptedReply& reply, httplib::Response& res) {
    Delay(reply.delaySeconds);
    res.status = reply.status;
    std::string body = reply.rawBody ? *reply.rawBody : EncodeBody(reply.envelope, reply.upperCaseHex);
    if (reply.cutAfter && *reply.cutAfter < body.size()) {
      auto shared = std::make_shared<std::string>(std::move(body));
      const std::size_t sent = *reply.cutAfter;
      res.set_content_provider(shared->size(), "text/plain",
                               [shared, sent](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset < sent) sink.write(shared->data() + offset, sent - offset);
                                 return false;  // the rest never comes: the connection closes
                               });
    } else if (reply.chunked) {
      auto shared = std::make_shared<std::string>(std::move(body));
      res.set_chunked_content_provider("text/plain", [shared](std::size_t offset, httplib::DataSink& sink) {
        constexpr std::size_t kChunk = 16 * 1024;
        if (offset < shared->size()) {
          sink.write(shared->data() + offset, std::min(kChunk, shared->size() - offset));
        }
        if (offset + kChunk >= shared->size()) {
          sink.done();
        }
        return true;
      });
    } else {
      res.set_content(body, "text/plain");
    }
  }

  /// Reads the body itself, up to options.maxFormBytes, so that forms of any size within
  /// that bound are taken (the HTTP library's own form reading stops at 8 KiB).
  void OnApiBody(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    std::string body;
    // A declared length within the cap is taken at once, so the body never grows past it.
    const std::string declared = Header(req, "Content-Length").value_or("");
    if (!declared.empty() && declared.size() < 12 &&
        std::all_of(declared.begin(), declared.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      body.reserve(std::min<std::size_t>(std::stoull(declared), options.maxFormBytes));
    }
    bool isTooLarge = false;
    reader([&](const char* data, std::size_t length) {
      if (body.size() + length > options.maxFormBytes) {
        isTooLarge = true;
        return false;
      }
      body.append(data, length);
      return true;
    });
    if (isTooLarge) {
      res.status = 413;
      return;
    }
    OnApi(req, std::move(body), res);
  }

  void OnApi(const httplib::Request& req, std::string body, httplib::Response& res) {
    ReceivedRequest record;
    record.method = "POST";
    record.type = req.matches[1].str();
    record.api = req.matches[2].str();
    record.body = std::move(body);
    record.contentLength = Header(req, "Content-Length");
    record.transferEncoding = Header(req, "Transfer-Encoding");
    record.contentType = Header(req, "Content-Type");
    record.formFields = DecodeForm(record.body);
    for (const auto& [name, value] : record.formFields) {
      if (name == "p" && !record.decrypted) {
        try {
          const platform::Bytes plain = platform::Aes128CbcDecrypt(platform::HexDecode(value), cipher);
          record.json.assign(plain.begin(), plain.end());
          record.decrypted = true;
        } catch (const platform::CryptoError&) {
          record.json.clear();
        }
      } else if (name == "sessId" && !record.sessId) {
        record.sessId = value;
      }
    }
    record = Record(std::move(record));
    // The answers read the decrypted payload: the raw form and its "p" field (each twice the
    // payload's size) go before one is chosen, so a big body is held once while it is answered.
    std::string().swap(record.body);
    for (auto& [name, value] : record.formFields) {
      if (name == "p") std::string().swap(value);
    }
    Send(ChooseReply(record), res);
  }

  void OnGet(const httplib::Request& req, httplib::Response& res) {
    ReceivedRequest record;
    record.method = "GET";
    record.api = req.path;
    Record(record);
    const std::string& path = req.path;
    const std::string geoPath = options.geoPrefix + "/json/";
    if (path == geoPath) {
      std::string code;
      {
        std::lock_guard lock(mutex);
        code = options.countryCode;
      }
      res.status = 200;
      // The client takes the code only from a reply whose "status" is "success".
      res.set_content("{\"status\":\"success\",\"countryCode\":\"" + code + "\"}", "application/json");
      return;
    }
    if (path.rfind(options.downloadPrefix, 0) == 0) {
      ServeFile(path.substr(options.downloadPrefix.size()), res);
      return;
    }
    res.status = 404;
  }

  /// Serves `relative` from the files folder; nothing outside it (no "..", no absolute
  /// path, no symbolic link that leads out).
  void ServeFile(const std::string& relative, httplib::Response& res) {
    res.status = 404;
    if (options.filesDir.empty() || relative.empty() || relative.front() == '/' ||
        relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos) {
      return;
    }
    const std::filesystem::path rel(relative);
    for (const auto& part : rel) {
      if (part == "..") {
        res.status = 403;
        return;
      }
    }
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(options.filesDir, ec);
    if (ec) {
      return;
    }
    const std::filesystem::path target = std::filesystem::canonical(root / rel, ec);
    if (ec || !std::filesystem::is_regular_file(target, ec)) {
      return;
    }
    const auto [rootEnd, targetIt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (rootEnd != root.end()) {
      res.status = 403;
      return;
    }
    std::ifstream in(target, std::ios::binary);
    if (!in) {
      return;
    }
    std::ostringstream content;
    content << in.rdbuf();
    res.status = 200;
    res.set_content(content.str(), "application/octet-stream");
  }
};

// ---- StandinServer --------------------------------------------------------------------

StandinServer::StandinServer(StandinOptions options) : m_pImpl(std::make_unique<Impl>()) {
  if (!IsLoopback(options.bindAddress)) {
    throw StandinError("the stand-in listens on loopback only, not on " + options.bindAddress);
  }
  if (options.downloadPrefix.empty() || options.downloadPrefix.front() != '/' ||
      options.downloadPrefix.back() != '/') {
    throw StandinError("download prefix must start and end with '/'");
  }
  try {
    m_pImpl->cipher = platform::Aes128Key::FromText(options.aesKey, options.aesIv);
  } catch (const platform::CryptoError& e) {
    throw StandinError(e.what());
  }
  m_pImpl->options = std::move(options);

  Impl* impl = m_pImpl.get();
  // One request per connection: a kept-alive connection would hold Stop() for the whole
  // keep-alive time-out.
  impl->server.set_keep_alive_max_count(1);
  // A connection that sends nothing gives its worker back within three seconds, and there
  // are workers enough that idle connections do not hold back the others' requests.
  impl->server.set_read_timeout(3, 0);
  impl->server.set_write_timeout(5, 0);
  // httplib takes ownership of the queue it is handed.
  impl->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // Address reuse for quick restarts, but no port sharing: a second stand-in on a busy port
  // must fail rather than take half of the requests.
  impl->server.set_socket_options([](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  impl->server.Post(R"(/(open|auth|play)/(.+))",
                    [impl](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) { impl->OnApiBody(req, res, reader); });
  impl->server.Get(R"(/.*)", [impl](const httplib::Request& req, httplib::Response& res) { impl->OnGet(req, res); });
}

StandinServer::~StandinServer() { Stop(); }

void StandinServer::Start() {
  Impl& impl = *m_pImpl;
  {
    std::lock_guard lock(impl.mutex);
    if (impl.running) {
      return;
    }
  }
  const std::string host = impl.options.bindAddress == "localhost" ? "127.0.0.1" : impl.options.bindAddress;
  if (impl.options.port == 0) {
    impl.port = impl.server.bind_to_any_port(host);
    if (impl.port <= 0) {
      throw StandinError("the stand-in could not bind a free port");
    }
  } else {
    if (!impl.server.bind_to_port(host, impl.options.port)) {
      throw StandinError("the stand-in could not bind port " + std::to_string(impl.options.port));
    }
    impl.port = impl.options.port;
  }
  {
    std::lock_guard lock(impl.mutex);
    impl.stopping = false;
    impl.running = true;
  }
  impl.listenEnded = false;
  impl.thread = std::thread([&impl] {
    impl.server.listen_after_bind();
    impl.listenEnded = true;
  });
  // httplib's stop() does nothing until its accept loop runs, so wait for it here; an accept
  // loop that gives up at once must not leave this wait spinning.
  while (!impl.server.is_running() && !impl.listenEnded) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!impl.server.is_running()) {
    impl.thread.join();
    std::lock_guard lock(impl.mutex);
    impl.running = false;
    throw StandinError("the stand-in stopped answering as soon as it started");
  }
}

void StandinServer::Stop() {
  Impl& impl = *m_pImpl;
  {
    std::lock_guard lock(impl.mutex);
    if (!impl.running) {
      return;
    }
    impl.stopping = true;
    impl.running = false;
  }
  impl.stopSignal.notify_all();
  impl.server.stop();
  if (impl.thread.joinable()) {
    impl.thread.join();
  }
}

bool StandinServer::IsRunning() const {
  std::lock_guard lock(m_pImpl->mutex);
  return m_pImpl->running;
}

int StandinServer::Port() const { return m_pImpl->port; }

std::string StandinServer::BaseUrl() const {
  const std::string& address = m_pImpl->options.bindAddress;
  const std::string host = address == "::1" ? "[::1]" : "127.0.0.1";
  return "http://" + host + ":" + std::to_string(m_pImpl->port);
}

std::string StandinServer::DownloadUrl() const { return BaseUrl() + m_pImpl->options.downloadPrefix; }

std::string StandinServer::GeoServiceUrl() const { return BaseUrl() + m_pImpl->options.geoPrefix; }

void StandinServer::Script(const std::string& api, ScriptedReply reply) {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->scripts[api].push_back(std::move(reply));
}

std::size_t StandinServer::ScriptedCount(const std::string& api) const {
  std::lock_guard lock(m_pImpl->mutex);
  const auto it = m_pImpl->scripts.find(api);
  return it == m_pImpl->scripts.end() ? 0 : it->second.size();
}

void StandinServer::SetDefaultReply(ScriptedReply reply) {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->defaultReply = std::move(reply);
}

void StandinServer::SetApiHandler(const std::string& api, ApiHandler handler) {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->apiHandlers[api] = std::move(handler);
}

void StandinServer::SetFallbackHandler(ApiHandler handler) {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->fallbackHandler = std::move(handler);
}

ApiHandler StandinServer::GetApiHandler(const std::string& api) const {
  std::lock_guard lock(m_pImpl->mutex);
  const auto it = m_pImpl->apiHandlers.find(api);
  return it != m_pImpl->apiHandlers.end() ? it->second : m_pImpl->fallbackHandler;
}

void StandinServer::SetCountryCode(std::string code) {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->options.countryCode = std::move(code);
}

std::vector<ReceivedRequest> StandinServer::Requests() const {
  std::lock_guard lock(m_pImpl->mutex);
  return {m_pImpl->requests.begin(), m_pImpl->requests.end()};
}

std::vector<ReceivedRequest> StandinServer::ApiRequests() const {
  std::lock_guard lock(m_pImpl->mutex);
  std::vector<ReceivedRequest> out;
  for (const ReceivedRequest& r : m_pImpl->requests) {
    if (r.method == "POST") {
      out.push_back(r);
    }
  }
  return out;
}

void StandinServer::ClearRequests() {
  std::lock_guard lock(m_pImpl->mutex);
  m_pImpl->requests.clear();
}

std::string StandinServer::EncodeBody(const std::string& json, bool upperCase) const {
  return m_pImpl->EncodeBody(json, upperCase);
}

}  // namespace standin
