// The libcurl client: one multi handle, one easy handle per exchange, moved on by Poll().
//
// Sections:
//   - form encoding
//   - curl handles (global init, multi handle shared by the client and its exchanges)
//   - CurlExchange
//   - CurlHttpClient

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/http/HttpClient.h"

namespace platform {

// ---- form encoding --------------------------------------------------------------------

std::string UrlEncodeForm(const FormFields& fields) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto append = [](std::string& out, std::string_view text) {
    for (char c : text) {
      // Unsigned, so that bytes from 0x80 up give table indexes 0..15 when split: 0xC3 becomes
      // %C3. A space becomes %20, not '+'.
      const auto b = static_cast<unsigned char>(c);
      const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                         b == '-' || b == '.' || b == '_' || b == '~';
      if (plain) {
        out += c;
      } else {
        out += '%';
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
      }
    }
  };
  std::string body;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i != 0) {
      body += '&';
    }
    append(body, fields[i].name);
    body += '=';
    append(body, fields[i].value);
  }
  return body;
}

namespace {

// ---- curl handles ---------------------------------------------------------------------

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

// The function-local static runs curl_global_init once, on the first call, even with several
// threads calling; the cleanup runs at program exit.
void EnsureCurlGlobal() { static const CurlGlobal global; }

/// The multi handle; shared so that exchanges may outlive their client safely.
struct MultiHandle {
  CURLM* multi = curl_multi_init();
  // Number of easy handles now added to `multi`. Send() raises it and Detach() lowers it, in step
  // with each exchange's m_isAttached.
  std::size_t active = 0;

  MultiHandle() = default;
  MultiHandle(const MultiHandle&) = delete;
  MultiHandle& operator=(const MultiHandle&) = delete;
  ~MultiHandle() {
    if (multi != nullptr) {
      curl_multi_cleanup(multi);
    }
  }
};

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// ---- CurlExchange ---------------------------------------------------------------------

class CurlExchange final : public IHttpExchange {
 public:
  // Sets the transfer up without starting it. A failure here does not throw: the exchange is born
  // done, with status 0 and an error text, and Send() then leaves it alone.
  CurlExchange(std::shared_ptr<MultiHandle> multi, const HttpClientOptions& options, std::string url,
               std::optional<std::string> postBody)
      : m_pMulti(std::move(multi)),
        m_strUrl(std::move(url)),
        m_strPostBody(std::move(postBody)),
        m_iMaxReplyBytes(options.maxReplyBytes) {
    m_errorBuffer.fill('\0');
    m_pEasy.reset(curl_easy_init());
    if (!m_pEasy || m_pMulti->multi == nullptr) {
      Finish(0, "HTTP transfer could not be made");
      return;
    }
    CURL* easy = m_pEasy.get();
    curl_easy_setopt(easy, CURLOPT_URL, m_strUrl.c_str());
    // Keeps libcurl from using signals for its time-outs, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx reply is handed to the caller as it came, with its own status code.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // An empty proxy text makes libcurl ignore the proxy environment variables.
    curl_easy_setopt(easy, CURLOPT_PROXY, options.proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlExchange::OnWrite);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Poll() gets from a finished easy handle back to its exchange through this pointer, so the
    // object must stay at one address; copying is deleted for that reason too.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (m_strPostBody) {
      curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
      // No "Expect: 100-continue" round trip.
      headers = headers != nullptr ? curl_slist_append(headers, "Expect:") : nullptr;
      // libcurl keeps only the pointer to the list, so the exchange owns it for as long as the
      // transfer may run.
      m_pHeaders.reset(headers);
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_pHeaders.get());
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_strPostBody->size()));
      // libcurl does not copy these bytes either: m_strPostBody must stay unchanged until the
      // transfer ends. The size set above gives the Content-Length.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_strPostBody->data());
    } else {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
  }

  // The easy handle has to leave the multi handle before the members free it, and the active count
  // has to drop with it.
  ~CurlExchange() override { Detach(); }
  CurlExchange(const CurlExchange&) = delete;
  CurlExchange& operator=(const CurlExchange&) = delete;

  void Send() override {
    if (m_isSent) {
      return;
    }
    m_isSent = true;
    if (m_isDone) {
      return;  // could not be made; the error text says why
    }
    // This only queues the transfer; the work on it is done by the client's next Poll() calls.
    if (curl_multi_add_handle(m_pMulti->multi, m_pEasy.get()) != CURLM_OK) {
      Finish(0, "HTTP transfer could not be started");
      return;
    }
    m_isAttached = true;
    ++m_pMulti->active;
  }

  bool IsSent() const override { return m_isSent; }
  bool IsDone() const override { return m_isDone; }
  int GetStatusCode() const override { return m_iStatus; }
  const std::string& GetErrorText() const override { return m_strError; }
  const std::string& GetBody() const override { return m_strBody; }
  const std::string& GetUrl() const override { return m_strUrl; }

  // Works before Send() as well: Detach() then has nothing to remove, and a later Send() only
  // marks the exchange as sent. Body bytes already received stay readable.
  void Abort() override {
    if (m_isDone) {
      return;
    }
    Detach();
    Finish(0, "aborted");
  }

  /// Called by the client's Poll() when libcurl reports the transfer finished.
  void OnTransferDone(CURLcode result) {
    long status = 0;
    curl_easy_getinfo(m_pEasy.get(), CURLINFO_RESPONSE_CODE, &status);
    Detach();
    std::string error;
    // The size check comes first because OnWrite() stops the transfer by returning 0, which
    // libcurl reports as a plain write error that would hide the real cause.
    if (m_isTooLarge) {
      error = "reply larger than " + std::to_string(m_iMaxReplyBytes) + " bytes";
    } else if (result != CURLE_OK) {
      // The error buffer holds the detailed text when libcurl wrote one; otherwise the general
      // text for the code is used. The fallback below keeps a failed transfer from ending with an
      // empty error, which would read as success.
      error = m_errorBuffer[0] != '\0' ? std::string(m_errorBuffer.data()) : std::string(curl_easy_strerror(result));
      if (error.empty()) {
        error = "HTTP transfer failed";
      }
    }
    Finish(static_cast<int>(status), std::move(error));
  }

 private:
  // Called by libcurl from inside curl_multi_perform() for each piece of the body. Returning a
  // count other than the one given ends the transfer.
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<CurlExchange*>(user);
    const std::size_t n = size * count;
    // The body never grows past the cap, so the subtraction cannot wrap, whereas adding n to the
    // size might. With a cap of 100 and 90 bytes held, 10 more are taken and 11 are refused.
    if (n > self->m_iMaxReplyBytes - self->m_strBody.size()) {
      self->m_isTooLarge = true;
      return 0;  // makes libcurl end the transfer with a write error
    }
    if (!self->m_isReserved) {
      // The declared length is the server's word: it sizes the buffer only within the cap.
      self->m_isReserved = true;
      // Stays -1 when the server declares no length; the string then grows as pieces arrive.
      curl_off_t declared = -1;
      if (curl_easy_getinfo(self->m_pEasy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
          declared > 0) {
        self->m_strBody.reserve(std::min(static_cast<std::size_t>(declared), self->m_iMaxReplyBytes));
      }
    }
    self->m_strBody.append(data, n);
    return n;
  }

  // Does nothing when the handle is not attached, so Abort(), OnTransferDone() and the destructor
  // can each call it without lowering the count twice.
  void Detach() {
    if (m_isAttached) {
      curl_multi_remove_handle(m_pMulti->multi, m_pEasy.get());
      m_isAttached = false;
      --m_pMulti->active;
    }
  }

  void Finish(int status, std::string error) {
    m_iStatus = status;
    m_strError = std::move(error);
    m_isDone = true;
  }

  // Declared first and so destroyed last: the multi handle is still alive while the easy handle is
  // cleaned up, even if the client is already gone.
  std::shared_ptr<MultiHandle> m_pMulti;
  std::unique_ptr<CURL, EasyFree> m_pEasy;
  std::unique_ptr<curl_slist, SlistFree> m_pHeaders;
  std::string m_strUrl;
  std::optional<std::string> m_strPostBody;
  std::size_t m_iMaxReplyBytes;
  bool m_isReserved = false;
  std::array<char, CURL_ERROR_SIZE> m_errorBuffer{};
  std::string m_strBody;
  std::string m_strError;
  int m_iStatus = 0;
  bool m_isSent = false;
  // True exactly while the easy handle is in the multi handle and counted in `active`.
  bool m_isAttached = false;
  bool m_isDone = false;
  bool m_isTooLarge = false;
};

// ---- CurlHttpClient -------------------------------------------------------------------

class CurlHttpClient final : public IHttpClient {
 public:
  explicit CurlHttpClient(HttpClientOptions options) : m_options(std::move(options)) {
    // Must come before MultiHandle is made, since its initialiser already calls into libcurl.
    EnsureCurlGlobal();
    m_pMulti = std::make_shared<MultiHandle>();
  }

  std::unique_ptr<IHttpExchange> CreatePostForm(std::string url, const FormFields& fields) override {
    // An empty field list still makes a POST, with an empty body; the nullopt in CreateGet() is
    // what selects a GET.
    return std::make_unique<CurlExchange>(m_pMulti, m_options, std::move(url), UrlEncodeForm(fields));
  }

  std::unique_ptr<IHttpExchange> CreateGet(std::string url) override {
    return std::make_unique<CurlExchange>(m_pMulti, m_options, std::move(url), std::nullopt);
  }

  void Poll() override {
    if (m_pMulti->active == 0 || m_pMulti->multi == nullptr) {
      return;
    }
    int running = 0;
    curl_multi_perform(m_pMulti->multi, &running);
    int queued = 0;
    // Several transfers can finish in one perform call, so the queue is read until it is empty. An
    // exchange detaches its handle before it dies, so each message still has a living exchange
    // behind it.
    while (CURLMsg* msg = curl_multi_info_read(m_pMulti->multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) {
        continue;
      }
      char* privateData = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateData);
      const CURLcode result = msg->data.result;
      // The message is invalid once its handle leaves the multi handle.
      if (privateData != nullptr) {
        reinterpret_cast<CurlExchange*>(privateData)->OnTransferDone(result);
      }
    }
  }

  std::size_t ActiveCount() const override { return m_pMulti->active; }

  void WaitForActivity(std::chrono::steady_clock::duration maxWait) override {
    if (m_pMulti->active == 0 || m_pMulti->multi == nullptr) {
      // With no transfer to wait on, the full time is slept, so a caller's loop keeps its pace.
      std::this_thread::sleep_for(maxWait);
      return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(maxWait).count();
    // Whole milliseconds, kept within 0..60000: 900 microseconds become 0 and return at once, a
    // negative wait also becomes 0, and 90 seconds return after 60 at the latest.
    const int timeout = static_cast<int>(std::clamp<long long>(ms, 0, 60'000));
    curl_multi_poll(m_pMulti->multi, nullptr, 0, timeout, nullptr);
  }

 private:
  HttpClientOptions m_options;
  std::shared_ptr<MultiHandle> m_pMulti;
};

}  // namespace

std::unique_ptr<IHttpClient> MakeCurlHttpClient(HttpClientOptions options) {
  return std::make_unique<CurlHttpClient>(std::move(options));
}

}  // namespace platform
