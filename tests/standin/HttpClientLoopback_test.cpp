// The platform HTTP client against the stand-in over loopback: delays, abort, release,
// the reply-size cap, and a port with no listener.

#include "standin/StandinHarness.h"

namespace {

using standin::ScriptedReply;
using standintest::Open;
using standintest::Payload;

// Drives the platform client through real HTTP exchanges with a server on the same machine. A test
// scripts a reply under an API name, sends a request whose path ends in that name, and polls until
// the exchange is done, so the script has to be in place before the send. The server and client
// belong to the fixture, and tests may stop or replace them midway.
class HttpClientLoopbackTest : public standintest::StandinHarness {};

TEST_F(HttpClientLoopbackTest, DelayedReplyArrivesOnALaterPoll) {
  m_pServer->Script("slow", ScriptedReply::Delayed(0.2, R"({"ret":{"late":1}})"));
  const auto start = std::chrono::steady_clock::now();
  auto exchange = m_pClient->CreatePostForm(m_pServer->BaseUrl() + "/open/slow", {{"p", Payload("{}")}});
  exchange->Send();
  m_pClient->Poll();
  // One poll right after the send comes well inside the 200 ms delay, so a finished exchange here
  // would mean that the send or the poll had waited for the reply.
  EXPECT_FALSE(exchange->IsDone());
  ASSERT_TRUE(PollUntil([&] { return exchange->IsDone(); }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(exchange->GetStatusCode(), 200);
  EXPECT_EQ(Open(exchange->GetBody()), R"({"ret":{"late":1}})");
}

TEST_F(HttpClientLoopbackTest, AbortAndReleaseEndAnExchangeInFlight) {
  m_pServer->Script("slow", ScriptedReply::Delayed(3.0));
  m_pServer->Script("slow", ScriptedReply::Delayed(3.0));
  auto aborted = m_pClient->CreatePostForm(m_pServer->BaseUrl() + "/open/slow", {{"p", Payload("{}")}});
  aborted->Send();
  // The abort has to hit a request the server already holds, not one still waiting to leave the
  // client.
  ASSERT_TRUE(PollUntil([&] { return m_pServer->ApiRequests().size() == 1; }));
  aborted->Abort();
  EXPECT_TRUE(aborted->IsDone());
  EXPECT_EQ(aborted->GetStatusCode(), 0);
  EXPECT_EQ(aborted->GetErrorText(), "aborted");
  EXPECT_EQ(m_pClient->ActiveCount(), 0U);

  auto released = m_pClient->CreatePostForm(m_pServer->BaseUrl() + "/open/slow", {{"p", Payload("{}")}});
  released->Send();
  ASSERT_TRUE(PollUntil([&] { return m_pServer->ApiRequests().size() == 2; }));
  // Giving up the handle must end the exchange by itself: the count is read with no poll in
  // between.
  released.reset();
  EXPECT_EQ(m_pClient->ActiveCount(), 0U);

  // The client goes on with new exchanges; stopping the server cuts its delays short.
  auto next = Post("open", "fast", {{"p", Payload("{}")}});
  EXPECT_EQ(next->GetStatusCode(), 200);
  const auto stopStart = std::chrono::steady_clock::now();
  m_pServer->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopStart, std::chrono::seconds(3));
}

TEST(HttpClientOptionsTest, TheReplyCapDefaultsTo4MiB) {
  // 4 << 20 is 4194304 bytes.
  EXPECT_EQ(platform::HttpClientOptions{}.maxReplyBytes, std::size_t{4} << 20);
}

TEST_F(HttpClientLoopbackTest, ReplySizeCapHoldsWithAndWithoutDeclaredLength) {
  platform::HttpClientOptions options;
  options.maxReplyBytes = 10000;
  m_pClient = platform::MakeCurlHttpClient(options);
  struct Case {
    std::size_t size;
    bool chunked;
    bool fits;
  };
  // The sizes sit on both sides of the cap: 10000 fits and 10001 does not. A chunked reply
  // declares no length, so there the cap has to be found by counting the bytes as they arrive.
  for (const Case& c : {Case{10000, false, true}, Case{10001, false, false}, Case{10000, true, true},
                        Case{200000, true, false}, Case{4000000, false, false}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.chunked ? " chunked" : " sized"));
    ScriptedReply reply = ScriptedReply::Raw(std::string(c.size, 'x'));
    reply.chunked = c.chunked;
    m_pServer->Script("big", reply);
    auto exchange = Post("open", "big", {{"p", Payload("{}")}});
    EXPECT_LE(exchange->GetBody().size(), options.maxReplyBytes);
    // A declared length beyond the cap reserves no more than the cap.
    EXPECT_LE(exchange->GetBody().capacity(), options.maxReplyBytes + 64);
    if (c.fits) {
      EXPECT_EQ(exchange->GetErrorText(), "");
      EXPECT_EQ(exchange->GetBody().size(), c.size);
    } else {
      EXPECT_EQ(exchange->GetErrorText(), "reply larger than 10000 bytes");
    }
  }
}

TEST_F(HttpClientLoopbackTest, StoppedServerGivesStatusZeroAndErrorText) {
  const std::string url = m_pServer->BaseUrl() + "/open/login";
  m_pServer->Stop();
  auto exchange = Run(m_pClient->CreatePostForm(url, {{"p", Payload("{}")}}));
  EXPECT_EQ(exchange->GetStatusCode(), 0);
  EXPECT_FALSE(exchange->GetErrorText().empty());
}

TEST_F(HttpClientLoopbackTest, ExchangeMayOutliveItsClient) {
  auto exchange = m_pClient->CreateGet(m_pServer->BaseUrl() + "/geo/json/");
  exchange->Send();
  m_pClient.reset();
  // Losing the client does not finish the exchange, and the reset below must then work with no
  // client left.
  EXPECT_FALSE(exchange->IsDone());
  exchange.reset();
  m_pClient = platform::MakeCurlHttpClient();
}

}  // namespace
