#pragma once
// HTTP exchanges polled once per frame.
//
// Sections:
//   - FormField / UrlEncodeForm: the URL-encoded form body of a POST
//   - IHttpExchange: one request and its reply, an asynchronous operation
//   - IHttpClient: makes exchanges and moves them on in Poll()
//   - HttpClientOptions / MakeCurlHttpClient: the libcurl (multi interface) client
//
// Nothing here blocks and nothing runs on another thread: an exchange moves only inside
// IHttpClient::Poll(), which the frame loop calls once per frame.

#include <cstddef>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/AsyncOperation.h"

namespace platform {

/// One field of a URL-encoded form; fields are sent in the order given.
struct FormField {
  std::string name;
  std::string value;
};
using FormFields = std::vector<FormField>;

/// The application/x-www-form-urlencoded body of `fields`: name=value pairs joined by '&';
/// every byte but A-Z a-z 0-9 - . _ ~ is written as %XX (upper-case hex).
std::string UrlEncodeForm(const FormFields& fields);

/// One HTTP exchange. Made by an IHttpClient, not yet sent; Send() starts it and Poll() of
/// its client moves it on. Destroying the exchange aborts it.
class IHttpExchange : public IAsyncOperation {
 public:
  /// Starts the transfer; a second call does nothing.
  virtual void Send() = 0;
  /// True once Send() has been called.
  virtual bool IsSent() const = 0;
  /// HTTP status of the reply; 0 when nothing answered (no connection, aborted, not done).
  virtual int GetStatusCode() const = 0;
  /// Transport error text (refused connection, reply too large, aborted ...); empty when none.
  /// A status can come with an error text when the reply broke off after its status line.
  virtual const std::string& GetErrorText() const = 0;
  /// Body bytes received (complete once IsDone(); possibly partial after an error).
  virtual const std::string& GetBody() const = 0;
  /// The address the exchange was made for.
  virtual const std::string& GetUrl() const = 0;
  /// Stops the transfer at once; the exchange then is done with status 0 and error "aborted".
  /// Does nothing once the exchange is done.
  virtual void Abort() = 0;
};

/// Makes HTTP exchanges and drives them. Variants (libcurl, a test transport) implement it.
class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  /// A POST of the URL-encoded `fields`, sent with a known Content-Length (never chunked).
  virtual std::unique_ptr<IHttpExchange> CreatePostForm(std::string url, const FormFields& fields) = 0;
  /// A plain GET.
  virtual std::unique_ptr<IHttpExchange> CreateGet(std::string url) = 0;
  /// Moves every sent exchange on without blocking; completed ones become done. Call once
  /// per frame. Allocates nothing when no exchange is in flight.
  virtual void Poll() = 0;
  /// Number of exchanges sent and not yet done.
  virtual std::size_t ActiveCount() const = 0;
  /// Blocks until an exchange in flight has something to do (a connection made, bytes to
  /// send or read, a time-out of the transport's own) or `maxWait` has passed; Poll() then
  /// moves it on. The default only sleeps `maxWait`.
  virtual void WaitForActivity(std::chrono::steady_clock::duration maxWait) { std::this_thread::sleep_for(maxWait); }
};

/// Settings of the libcurl client.
struct HttpClientOptions {
  /// Time allowed for the TCP connection, in milliseconds.
  long connectTimeoutMs = 5000;
  /// Whole-exchange limit in milliseconds; 0 = none (callers keep their own time-outs).
  long totalTimeoutMs = 0;
  /// The default of maxReplyBytes: 4 MiB.
  static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t{4} * 1024 * 1024;
  /// Largest reply body accepted; a longer one ends the exchange with an error text. A
  /// declared length reserves memory only up to this cap.
  std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
  /// Proxy address; empty = connect directly (proxy environment variables are ignored).
  std::string proxy;
};

/// The libcurl multi-interface client (signals off, http and https only, no redirects).
std::unique_ptr<IHttpClient> MakeCurlHttpClient(HttpClientOptions options = {});

}  // namespace platform
