// The libcurl client on its own: form encoding, exchange state, failures without a server.
// Exchanges with a server are tested against the stand-in (tests/standin).

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/http/HttpClient.h"

namespace {

using namespace std::chrono_literals;

/// Polls as a frame loop would, until `done` holds or five seconds pass.
bool PollUntil(platform::IHttpClient& client, const std::function<bool()>& done) {
  // The steady clock keeps the limit right when the system time is changed. The condition is
  // tested before the deadline, so one that already holds returns true without a single Poll.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

/// A loopback port with no listener.
int UnusedPort() {
  // Binding to port 0 lets the kernel choose a free port, which getsockname reads back. The socket
  // never listens and is closed before the return, so a connection is refused unless another
  // process takes the port in between.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST(UrlEncodeForm, EncodesEverythingButUnreservedBytes) {
  // A space must become %20 and not '+', and '&' and '=' inside a value are escaped so that they
  // can't be read as separators. Text outside ASCII is escaped byte by byte in upper-case hex.
  const std::pair<platform::FormFields, std::string> cases[] = {
      {{}, ""},
      {{{"p", "00ff"}}, "p=00ff"},
      {{{"p", "ab"}, {"sessId", "s 1&2=3"}}, "p=ab&sessId=s%201%262%3D3"},
      {{{"k", "-._~+/%"}}, "k=-._~%2B%2F%25"},
      {{{"n", "\xEA\xB0\x80"}}, "n=%EA%B0%80"},
  };
  for (const auto& [fields, body] : cases) {
    EXPECT_EQ(platform::UrlEncodeForm(fields), body);
  }
}

TEST(CurlHttpClient, UnsentExchangeStaysIdle) {
  auto client = platform::MakeCurlHttpClient();
  auto exchange = client->CreateGet("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x");
  // Poll must not start an exchange that was only created; Send alone does that.
  client->Poll();
  EXPECT_FALSE(exchange->IsSent());
  EXPECT_FALSE(exchange->IsDone());
  EXPECT_EQ(exchange->GetStatusCode(), 0);
  EXPECT_EQ(client->ActiveCount(), 0U);
  exchange->Abort();
  EXPECT_TRUE(exchange->IsDone());
  EXPECT_EQ(exchange->GetErrorText(), "aborted");
  // Abort has already finished the exchange, so a later Send must not put it among the active
  // ones.
  exchange->Send();
  EXPECT_EQ(client->ActiveCount(), 0U);
}

TEST(CurlHttpClient, NoListenerGivesStatusZeroAndErrorText) {
  auto client = platform::MakeCurlHttpClient();
  auto exchange = client->CreateGet("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/x");
  exchange->Send();
  ASSERT_TRUE(PollUntil(*client, [&] { return exchange->IsDone(); }));
  // Status 0 means that no HTTP answer came; the reason is found in the error text.
  EXPECT_EQ(exchange->GetStatusCode(), 0);
  EXPECT_FALSE(exchange->GetErrorText().empty());
}

TEST(CurlHttpClient, OnlyHttpSchemesAreFetched) {
  auto client = platform::MakeCurlHttpClient();
  // A client that accepted the file scheme would return the content of this local file. The
  // exchange must instead fail like a broken connection, with an empty body.
  auto exchange = client->CreateGet("file:///etc/hostname");
  exchange->Send();
  ASSERT_TRUE(PollUntil(*client, [&] { return exchange->IsDone(); }));
  EXPECT_EQ(exchange->GetStatusCode(), 0);
  EXPECT_FALSE(exchange->GetErrorText().empty());
  EXPECT_EQ(exchange->GetBody(), "");
}

}  // namespace
