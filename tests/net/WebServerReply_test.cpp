// Replies of the game-server client against the stand-in server: status and transport
// errors, undecodable bodies, the reply envelope and its routing, the geolocation fetch.

#include <string>
#include <vector>

#include "net/WebServerFixture.h"
#include "platform/http/HttpClient.h"

namespace nettest {
namespace {

using Type = WebServer::RequestData::Type;
using Kind = testsupport::RecordingSceneController::CallKind;

// Drives the game's web-request client through real HTTP exchanges and checks what each reply
// leaves behind: popups, the handler log, parsed payloads, analytics events, logged exceptions and
// the loading panel. A test scripts a reply for an api path, queues a request with StartWebRequest
// and pumps frames until the queue is idle or a condition holds; the recorders mean something only
// after that. Replaced endpoints, HTTP clients and scripts are put in place before the request is
// queued. The parameterized suite sends one api through a table of envelopes, while the single
// tests cover transport, decoding and the country lookup.
class WebServerReplyTest : public WebServerFixture {};

TEST_F(WebServerReplyTest, StatusOtherThan200ShowsThePathAndTheStatus) {
  m_pStandin->Script("lobby/x", standin::ScriptedReply::Status(500));
  Server().StartWebRequest("lobby/x", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  const auto popups = m_pController->OkPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].m_strText, "Web server status error : lobby/x (500)");
  EXPECT_EQ(popups[0].m_eOkState, UI_Ok::State::Normal);
  EXPECT_TRUE(m_pRoutes->m_lLog.empty());
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
  const auto events = Events("webServerResponseCodeError");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].m_dData, (AnalyticsManager::EventData{{"api", "lobby/x"}, {"responseCode", "500"}}));
}

TEST_F(WebServerReplyTest, NoListenerGivesStatusZeroAndTheQueueGoesOn) {
  standin::StandinOptions options;
  options.aesKey = "devStandinKey016";
  options.aesIv = "1029384756102938";
  standin::StandinServer closed(options);
  // Starting and then stopping a second server yields a URL on which nothing listens any more. The
  // connection fails before any status line arrives, which is why the popups show status 0.
  closed.Start();
  const std::string deadEndpoint = closed.BaseUrl();
  closed.Stop();

  Server().SetServerDomain(deadEndpoint);
  Server().StartWebRequest("pvp/match", {}, true, Type::Play);
  // Queued before the first one has run, so its own popup proves that a failed exchange releases
  // the queue.
  Server().StartWebRequest("pvp/next", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  const auto popups = m_pController->OkPopups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0].m_strText, "Web server status error : pvp/match (0)");
  EXPECT_EQ(popups[1].m_strText, "Web server status error : pvp/next (0)");
  EXPECT_TRUE(m_pRoutes->m_lLog.empty());
}

TEST_F(WebServerReplyTest, TransportErrorOnStatus200ShowsTheApiCode) {
  platform::HttpClientOptions options;
  // An encoded body is longer than 8 bytes, as a single AES block already takes 32 hex digits. The
  // status 200 therefore arrives first and the transfer breaks afterwards, which separates this
  // path from the status errors.
  options.maxReplyBytes = 8;
  Server().SetHttpClient(std::shared_ptr<platform::IHttpClient>(platform::MakeCurlHttpClient(options)));
  Server().StartWebRequest("pvp/match", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  const auto popups = m_pController->OkPopups();
  ASSERT_EQ(popups.size(), 1u);
  // rfind with position 0 is a starts-with test. The text after the line break comes from the
  // transport layer, so the next check only requires that there is some.
  EXPECT_EQ(popups[0].m_strText.rfind("Web server error : Code : 914\n", 0), 0u) << popups[0].m_strText;
  EXPECT_GT(popups[0].m_strText.size(), std::string("Web server error : Code : 914\n").size());
  EXPECT_TRUE(m_pRoutes->m_lLog.empty());
  const auto events = Events("webServerError");
  ASSERT_EQ(events.size(), 1u);
  // Only the first pair is compared; the rest of the event data may vary with the transport's
  // message.
  EXPECT_EQ(events[0].m_dData[0], (std::pair<std::string, std::string>{"api", "pvp/match"}));
}

TEST_F(WebServerReplyTest, UpperCaseHexBodyDecodes) {
  auto reply = standin::ScriptedReply::Envelope(R"({"ret":{"gold":7}})");
  reply.upperCaseHex = true;
  m_pStandin->Script("lobby/hex", reply);
  Server().StartWebRequest("lobby/hex", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  ASSERT_EQ(m_pRoutes->m_lParsed.size(), 1u);
  ASSERT_TRUE(m_pRoutes->m_lParsed[0]);
  // The number is read straight from the parsed object, so the parser was handed the content of
  // "ret" and not the envelope around it.
  EXPECT_EQ(TolvyJson::ReadInt(*m_pRoutes->m_lParsed[0], "gold"), 7);
}

// Bodies that cannot be decoded end the exchange before the error reaches the log hub
// once; the queue goes on and no retry popup follows ten seconds later.
TEST_F(WebServerReplyTest, UndecodableBodyEndsTheExchangeAndReportsOnce) {
  // Thirty digits plus "00" make 32, one whole 16-byte block of valid hex. The body thus passes
  // the digit and length checks and fails only on the padding after decryption.
  const std::string badPadding = m_pStandin->EncodeBody("{}").substr(0, 30) + "00";
  // The bodies fail for different reasons: digits outside hex, no data at all, wrong padding, and
  // 3 bytes where AES needs a multiple of 16.
  const std::vector<std::pair<const char*, std::string>> bodies{
      {"not hex", "zz0011"}, {"empty", ""}, {"bad padding", badPadding}, {"short block", "0a0b0c"}};
  for (const auto& [name, body] : bodies) {
    SCOPED_TRACE(name);
    m_lExceptions.clear();
    m_pController->Clear();
    // Without this, "complete:lobby/after" from the previous pass would satisfy the wait below at
    // once and the new body would never be tested.
    m_pRoutes->m_lLog.clear();
    m_pStandin->Script("lobby/bad", standin::ScriptedReply::Raw(body));
    Server().StartWebRequest("lobby/bad", {}, true, Type::Play);
    Server().StartWebRequest("lobby/after", {}, true, Type::Play);
    ASSERT_TRUE(PumpUntil([&] { return m_pRoutes->Logged("complete:lobby/after"); }));
    EXPECT_EQ(m_lExceptions.size(), 1u);
    EXPECT_FALSE(m_pRoutes->Logged("parse:lobby/bad"));

    // Twelve frames at 64 times the speed cover the scaled time of 768 normal frames, 12.8 seconds
    // at 60 frames a second, enough for a ten-second retry timer to show itself.
    engine::Time::SetTimeScale(64.0f);
    PumpFrames(12);
    // The time scale is global, so it goes back to normal before the next pass.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(m_pController->OkCancelPopups().empty());
    EXPECT_FALSE(Server().GetIsRequesting());
  }
}

TEST_F(WebServerReplyTest, UndecodableBodyIsReportedAfterThePanelClosed) {
  m_pStandin->Script("lobby/bad", standin::ScriptedReply::Raw("xyz1"));
  Server().StartWebRequest("lobby/bad", {}, true, Type::Play);
  // Both flags start on the failing value, so a listener that is never called cannot pass the
  // test.
  bool requestingWhenReported = true;
  bool panelOpenWhenReported = true;
  // The state has to be sampled inside the listener, at the moment of the report; checked after
  // the pump, it could have been cleaned up later.
  const auto probe = engine::LogHub::AddListener([&](std::string_view, std::string_view, engine::LogType type) {
    if (type != engine::LogType::Exception) return;
    requestingWhenReported = Server().GetIsRequesting();
    panelOpenWhenReported = m_pController->m_isLoadingOpen;
  });
  ASSERT_TRUE(PumpUntil([&] { return !m_lExceptions.empty(); }));
  engine::LogHub::RemoveListener(probe);
  EXPECT_FALSE(requestingWhenReported);
  EXPECT_FALSE(panelOpenWhenReported);
  EXPECT_EQ(Server().GetNowRequestData(), nullptr);
}

// ---- the reply envelope -------------------------------------------------------------------

struct EnvelopeCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  const char* envelope;
  // The exact handler sequence; an empty list means that no handler of the api ran.
  std::vector<std::string> log;
  const char* popupText;  // null: no OK popup
  // Compared only when popupText is set; the rows without a popup just fill it with Normal.
  UI_Ok::State popupState;
};

class WebServerEnvelopeTest : public WebServerFixture, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(WebServerEnvelopeTest, RoutesTheEnvelope) {
  const EnvelopeCase& c = GetParam();
  m_pStandin->Script("shelterFloor/upgrade", standin::ScriptedReply::Envelope(c.envelope));
  Server().StartWebRequest("shelterFloor/upgrade", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(m_pRoutes->m_lLog, c.log);
  const auto popups = m_pController->OkPopups();
  if (c.popupText == nullptr) {
    EXPECT_TRUE(popups.empty());
  } else {
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].m_strText, c.popupText);
    EXPECT_EQ(popups[0].m_eOkState, c.popupState);
  }
  // Text that decrypts but is not a JSON object ends in a popup, not in an exception as an
  // undecodable body does.
  EXPECT_TRUE(m_lExceptions.empty());
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
}

// Has to equal the path written out in RoutesTheEnvelope, as the log entries are built from it: a
// failure of type 3 reads "fail:shelterFloor/upgrade:3".
const std::string kApi = "shelterFloor/upgrade";

// Types 3 and 7 go to the api's own fail handler, while 94 to 99 are answered by a shared popup
// and reach no handler. An "err" also keeps "global" from being applied.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, WebServerEnvelopeTest,
    ::testing::Values(
        EnvelopeCase{"success", R"({"ret":{"a":1},"global":{"onUser":{}}})",
                     {"parse:" + kApi, "global:" + kApi, "complete:" + kApi}, nullptr, UI_Ok::State::Normal},
        EnvelopeCase{"no_ret_no_global", R"({})", {"parse:" + kApi, "complete:" + kApi}, nullptr,
                     UI_Ok::State::Normal},
        EnvelopeCase{"failure_wins_over_global", R"({"err":{"type":3},"global":{"onUser":{"gold":5}}})",
                     {"fail:" + kApi + ":3"}, nullptr, UI_Ok::State::Normal},
        EnvelopeCase{"type_text", R"({"err":{"type":"7"}})", {"fail:" + kApi + ":7"}, nullptr,
                     UI_Ok::State::Normal},
        EnvelopeCase{"global_94", R"({"err":{"type":94}})", {}, "WEB_SERVER_ERROR_94", UI_Ok::State::ReStart},
        EnvelopeCase{"global_95", R"({"err":{"type":95}})", {}, "WEB_SERVER_ERROR_95", UI_Ok::State::ReStart},
        EnvelopeCase{"global_96", R"({"err":{"type":96}})", {}, "WEB_SERVER_ERROR_96", UI_Ok::State::Update},
        EnvelopeCase{"global_97", R"({"err":{"type":97}})", {}, "WEB_SERVER_ERROR_97", UI_Ok::State::GameExit},
        EnvelopeCase{"global_98_msg", R"({"err":{"type":98,"msg":"busy"},"global":{"onUser":{}}})", {},
                     "WEB_SERVER_ERROR_98\nbusy", UI_Ok::State::Normal},
        EnvelopeCase{"global_99", R"({"err":{"type":99}})", {}, "WEB_SERVER_ERROR_99", UI_Ok::State::ReStart},
        EnvelopeCase{"not_json", "not json", {}, "RECV_DATA_NULL\nshelterFloor/upgrade", UI_Ok::State::ReStart},
        EnvelopeCase{"not_an_object", "[1,2]", {}, "RECV_DATA_NULL\nshelterFloor/upgrade", UI_Ok::State::ReStart}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& param) { return std::string(param.param.name); });

TEST_F(WebServerReplyTest, CompleteHandlerReadsTheStoredRet) {
  m_pStandin->Script("lobby/ret", standin::ScriptedReply::Envelope(R"({"ret":{"floor":4}})"));
  int floorSeen = 0;
  m_pRoutes->m_fnOnComplete = [&](WebServer::RequestData& request) {
    // A failed ASSERT leaves only this lambda, but floorSeen then stays 0 and the check at the end
    // fails too.
    ASSERT_TRUE(request.m_pRecvData);
    floorSeen = TolvyJson::ReadInt(*request.m_pRecvData, "floor");
    EXPECT_EQ(TolvyJson::ToInt(*request.m_dData.Find("slot")), 2);
  };
  Server().StartWebRequest("lobby/ret", TolvyJson::PlainMap{{"slot", 2}}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(floorSeen, 4);
}

TEST_F(WebServerReplyTest, ErrWithoutTypeReachesTheLogHubAndEndsTheExchange) {
  m_pStandin->Script("lobby/err", standin::ScriptedReply::Envelope(R"({"err":{"msg":"x"}})"));
  Server().StartWebRequest("lobby/err", {}, true, Type::Play);
  // Waits for the exception instead of for an idle queue, because an "err" without a type has no
  // code to route by.
  ASSERT_TRUE(PumpUntil([&] { return !m_lExceptions.empty(); }));
  EXPECT_EQ(m_lExceptions.size(), 1u);
  EXPECT_FALSE(Server().GetIsRequesting());
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
  EXPECT_TRUE(m_pRoutes->m_lLog.empty());
}

TEST_F(WebServerReplyTest, CountryCodeIsAPlainGetWhoseWholeReplyGoesToTheParser) {
  Server().StartWebRequest("getCountryCode", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  const std::vector<std::string> expected{"parse:getCountryCode", "complete:getCountryCode"};
  EXPECT_EQ(m_pRoutes->m_lLog, expected);
  ASSERT_TRUE(m_pRoutes->m_lParsed[0]);
  // "countryCode" sits at the top level of the reply, with no "ret" around it.
  EXPECT_EQ(TolvyJson::ReadString(*m_pRoutes->m_lParsed[0], "countryCode"), "KR");
  const auto requests = m_pStandin->Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The fetch goes to the geolocation service, so it appears among all requests but not among the
  // api ones.
  EXPECT_TRUE(ApiRequests().empty());
}

TEST_F(WebServerReplyTest, CountryCodeWithoutAnswerRunsOnlyTheCompleteHandler) {
  standin::StandinOptions options;
  options.aesKey = "devStandinKey016";
  options.aesIv = "1029384756102938";
  standin::StandinServer closed(options);
  closed.Start();
  const std::string deadService = closed.GeoServiceUrl();
  closed.Stop();
  Server().SetGeoServiceDomain(deadService);
  Server().StartWebRequest("getCountryCode", {}, true, Type::Auth);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(m_pRoutes->m_lLog, std::vector<std::string>{"complete:getCountryCode"});
  // Unlike a game api with status 0, this failure stays silent for the player and only the
  // analytics event records it.
  EXPECT_TRUE(m_pController->OkPopups().empty());
  EXPECT_EQ(Events("webServerResponseCodeError").size(), 1u);
}

TEST_F(WebServerReplyTest, ParseWWWResponseCodeReadsTheSecondField) {
  EXPECT_EQ(WebServer::ParseWWWResponseCode("HTTP/1.1 200 OK"), 200);
  // The reason phrase has a space of its own, which must not disturb the second field.
  EXPECT_EQ(WebServer::ParseWWWResponseCode("HTTP/1.0 404 Not Found"), 404);
}

}  // namespace
}  // namespace nettest
