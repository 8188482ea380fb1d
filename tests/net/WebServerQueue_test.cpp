// The request queue of the game-server client against the stand-in server: order of
// exchanges, request types on the wire, the loading panel, and the 10-second time-out.

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "net/WebServerFixture.h"

namespace nettest {
namespace {

using Type = WebServer::RequestData::Type;
using Kind = testsupport::RecordingSceneController::CallKind;

class WebServerQueueTest : public WebServerFixture {};

TEST_F(WebServerQueueTest, SecondRequestOfAFrameGoesOutAfterTheFirstOnesCompleteHandler) {
  std::size_t requestsSeenAtFirstComplete = 0;
  m_pRoutes->m_fnOnComplete = [&](WebServer::RequestData& request) {
    if (request.m_strApi == "lobby/first") requestsSeenAtFirstComplete = ApiRequests().size();
  };
  Server().StartWebRequest("lobby/first", TolvyJson::PlainMap{{"n", 1}}, true, Type::Play);
  // The first request is in flight as soon as the call returns, without waiting for a frame. The
  // queue count covers those still waiting, not the one in flight, so it is 1 after the second
  // call.
  EXPECT_TRUE(Server().GetIsRequesting());
  Server().StartWebRequest("lobby/second", TolvyJson::PlainMap{{"n", 2}}, true, Type::Play);
  EXPECT_EQ(Server().GetQueuedCount(), 1u);

  // The pump tests its condition before every frame, so it stops right after the frame that logged
  // the entry, and the checks below see the state that frame left.
  ASSERT_TRUE(PumpUntil([&] { return m_pRoutes->Logged("complete:lobby/first"); }));
  // The frame that routed the first reply has already sent the second.
  ASSERT_TRUE(Server().GetNowRequestData());
  EXPECT_EQ(Server().GetNowRequestData()->m_strApi, "lobby/second");
  EXPECT_TRUE(Server().GetIsRequesting());
  EXPECT_EQ(requestsSeenAtFirstComplete, 1u);

  ASSERT_TRUE(PumpUntilIdle());
  const std::vector<std::string> expected{"parse:lobby/first", "complete:lobby/first", "parse:lobby/second",
                                          "complete:lobby/second"};
  EXPECT_EQ(m_pRoutes->m_lLog, expected);
  const auto requests = ApiRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].api, "lobby/first");
  EXPECT_EQ(requests[0].json, R"({"n":1})");
  EXPECT_EQ(requests[1].api, "lobby/second");
}

TEST_F(WebServerQueueTest, RequestStartedByACompleteHandlerGoesAfterThoseAlreadyWaiting) {
  m_pRoutes->m_fnOnComplete = [&](WebServer::RequestData& request) {
    // When this handler starts "c", "b" is already waiting. The new request must join the end of
    // the queue and not jump ahead just because the connection is about to become free.
    if (request.m_strApi == "a") Server().StartWebRequest("c", {}, true, Type::Play);
  };
  Server().StartWebRequest("a", {}, true, Type::Play);
  Server().StartWebRequest("b", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntil([&] { return m_pRoutes->Logged("complete:c"); }));
  const auto requests = ApiRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].api, "a");
  EXPECT_EQ(requests[1].api, "b");
  EXPECT_EQ(requests[2].api, "c");
}

TEST_F(WebServerQueueTest, RequestTypesSelectTheUrlSegmentAndTheSessionField) {
  // A session id is set for all four requests, so its absence from the open and auth ones is due
  // to their type and not to a missing value.
  PlayerManager::GetInst().m_strSessionId = "sess-42";
  Server().StartWebRequest("getClientSync", TolvyJson::PlainMap{{"ver", 51}}, true, Type::Open);
  Server().StartWebRequest("login", {}, true, Type::Auth);
  Server().StartWebRequest("pvp/match", TolvyJson::PlainMap{{"nick", "a\tb"}}, true, Type::Play);
  // A type value of 7 is expected to go out as "play", session field included, as the last row
  // below states.
  Server().StartWebRequest("odd/type", {}, true, static_cast<Type>(7));
  ASSERT_TRUE(PumpUntilIdle());

  struct Row {
    const char* api;
    const char* type;
    bool hasSession;
  };
  const Row rows[] = {{"getClientSync", "open", false}, {"login", "auth", false}, {"pvp/match", "play", true},
                      {"odd/type", "play", true}};
  const auto requests = ApiRequests();
  ASSERT_EQ(requests.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].api);
    EXPECT_EQ(requests[i].api, rows[i].api);
    EXPECT_EQ(requests[i].type, rows[i].type);
    EXPECT_TRUE(requests[i].decrypted);
    EXPECT_EQ(requests[i].sessId.has_value(), rows[i].hasSession);
    if (rows[i].hasSession) {
      EXPECT_EQ(*requests[i].sessId, "sess-42");
    }
    // No transfer encoding may be named, which rules out a body sent in chunks.
    EXPECT_FALSE(requests[i].transferEncoding.has_value());
  }
  EXPECT_EQ(requests[0].json, R"({"ver":51})");
  // A tab inside a string travels as its escape, which the strip step leaves alone.
  EXPECT_EQ(requests[2].json, R"({"nick":"a\tb"})");
  // A request without parameters still carries an empty JSON object, not an empty body.
  EXPECT_EQ(requests[1].json, "{}");
}

TEST_F(WebServerQueueTest, LoadingTextShowsTheApiCodeOnThreeLines) {
  Server().StartWebRequest("pvp/match", {}, true, Type::Play);
  EXPECT_TRUE(m_pController->m_isLoadingOpen);
  EXPECT_EQ(m_pController->m_strLoadingText, "REQUESTING\nCode : 914\nWEB_REQUEST_START");
  ASSERT_TRUE(PumpUntilIdle());
  const auto opens = m_pController->CallsOf(Kind::OpenLoading);
  // The panel is opened twice in one exchange: at the start, and again on the reply to change its
  // last line to WEB_REQUEST_END. It is closed after that, so the flag ends up false.
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[1].m_strText, "REQUESTING\nCode : 914\nWEB_REQUEST_END");
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
}

TEST_F(WebServerQueueTest, RequestWithoutLoadingPanelShowsNoneWhileWaiting) {
  // The delay leaves a number of frames in which the request is in flight. With an immediate reply
  // there might be no waiting frame to look at.
  m_pStandin->Script("mission/progress", standin::ScriptedReply::Delayed(0.1));
  Server().StartWebRequest("mission/progress", {}, false, Type::Play);
  std::size_t callsWhileWaiting = 0;
  ASSERT_TRUE(PumpUntil([&] {
    // The count is refreshed only while the request is in flight. Once the reply has been handled
    // the lambda returns true without touching it, so the calls made on the reply stay out of this
    // number.
    if (Server().GetIsRequesting()) callsWhileWaiting = m_pController->m_lCalls.size();
    return !Server().GetIsRequesting();
  }));
  EXPECT_EQ(callsWhileWaiting, 0u);
  // On the reply the panel text is set and the panel closed in the same frame.
  ASSERT_EQ(m_pController->m_lCalls.size(), 2u);
  EXPECT_EQ(m_pController->m_lCalls[0].m_eKind, Kind::OpenLoading);
  EXPECT_EQ(m_pController->m_lCalls[0].m_strText, "REQUESTING\nCode : 1702\nWEB_REQUEST_END");
  EXPECT_EQ(m_pController->m_lCalls[1].m_eKind, Kind::CloseLoading);
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
}

TEST_F(WebServerQueueTest, ExploreStartLeavesThePanelToItsHandlersOnlyWhenTheReplyWasRouted) {
  struct Row {
    const char* name;
    standin::ScriptedReply reply;
    bool panelOpenAfter;
  };
  // For "explore/start" an open panel is left to the handlers in the first two rows, a success and
  // a failure type that the api handles itself. In the other three no handler of the api runs, so
  // the client has to close the panel or it would stay open for good.
  const std::vector<Row> rows{
      {"success", standin::ScriptedReply::Envelope(R"({"ret":{}})"), true},
      {"own failure type", standin::ScriptedReply::Envelope(R"({"err":{"type":12}})"), true},
      {"global failure", standin::ScriptedReply::Envelope(R"({"err":{"type":95}})"), false},
      {"status error", standin::ScriptedReply::Status(500), false},
      {"unreadable", standin::ScriptedReply::Envelope("not json"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_pController->Clear();
    // A row may end with the panel open, so the flag is cleared by hand to keep one row's result
    // from counting as the next one's.
    m_pController->m_isLoadingOpen = false;
    m_pStandin->Script("explore/start", row.reply);
    Server().StartWebRequest("explore/start", {}, true, Type::Play);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(m_pController->m_isLoadingOpen, row.panelOpenAfter);
  }
  // Neither the status error nor the unreadable reply may surface as an exception in the log.
  EXPECT_TRUE(m_lExceptions.empty());
}

TEST_F(WebServerQueueTest, GlobalFailureOfExploreStartClosesThePanelBeforeThePopup) {
  m_pStandin->Script("explore/start", standin::ScriptedReply::Envelope(R"({"err":{"type":95}})"));
  Server().StartWebRequest("explore/start", {}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  const auto& calls = m_pController->m_lCalls;
  // The panel text at the start, the text on the reply, the close and the popup make four calls.
  // The fatal check also guards the access to the last two.
  ASSERT_GE(calls.size(), 4u);
  // The order matters here: the close has to come directly before the popup, which must be the
  // last thing the controller was asked to do.
  EXPECT_EQ(calls[calls.size() - 2].m_eKind, Kind::CloseLoading);
  EXPECT_EQ(calls.back().m_eKind, Kind::Ok);
  EXPECT_EQ(calls.back().m_eOkState, UI_Ok::State::ReStart);
}

// ---- time-out ---------------------------------------------------------------------------

class WebServerTimeOutTest : public WebServerFixture {
 protected:
  /// Frames with a time scale that makes each 1/64 s frame one second of game time.
  void RunFastFrames(int frames) {
    // 64 times 1/64 s gives 1 s per frame, so 12 frames pass the 10 s limit while only a fraction
    // of a second goes by in reality. A scripted delay of 1 s or more is then still running.
    engine::Time::SetTimeScale(64.0f);
    PumpFrames(frames);
    // The scale has to go back to 1 before anything waits for a real reply. PumpUntil relies on
    // 600 frames of 1/64 s, about 9.4 s, staying below the limit.
    engine::Time::SetTimeScale(1.0f);
  }
};

TEST_F(WebServerTimeOutTest, TimeOutIsCountedOnScaledGameTime) {
  // The delay runs in real time and far outlasts the frames pumped below, so no reply can end the
  // exchange before the time-out does.
  m_pStandin->Script("lobby/slow", standin::ScriptedReply::Delayed(2.0));
  Server().StartWebRequest("lobby/slow", {}, true, Type::Play);
  // A paused game does not age the exchange.
  engine::Time::SetTimeScale(0.0f);
  // At a scale of 0 these frames add nothing to the age of the exchange. Were they counted at 1 s
  // each, the limit would already be passed here.
  PumpFrames(20);
  EXPECT_TRUE(Server().GetIsRequesting());
  // The age is now 9 s, still below 10 s, so there must be no popup. The two further frames bring
  // it to 11 s and the exchange is given up.
  RunFastFrames(9);
  EXPECT_TRUE(Server().GetIsRequesting());
  EXPECT_TRUE(m_pController->OkCancelPopups().empty());
  RunFastFrames(2);
  EXPECT_FALSE(Server().GetIsRequesting());
  EXPECT_TRUE(Server().IsAbandoned());
}

TEST_F(WebServerTimeOutTest, OkResendsTheAbandonedRequestAndTheQueueFollowsInOrder) {
  // Two answers are scripted for the same api and used in turn: the first attempt gets the late
  // one with "try" 1, the resent one gets "try" 2 at once. The number later shows which reply was
  // routed.
  m_pStandin->Script("lobby/slow", standin::ScriptedReply::Delayed(1.0, R"({"ret":{"try":1}})"));
  m_pStandin->Script("lobby/slow", standin::ScriptedReply::Envelope(R"({"ret":{"try":2}})"));
  Server().StartWebRequest("lobby/slow", TolvyJson::PlainMap{{"floor", 3}}, true, Type::Play);
  Server().StartWebRequest("lobby/queued", {}, true, Type::Play);
  RunFastFrames(12);

  // Abandoned: popup with the caution image and no side data, panel closed, queue kept.
  EXPECT_FALSE(Server().GetIsRequesting());
  ASSERT_TRUE(Server().IsAbandoned());
  // The abandoned request stays the current one, because the resend takes its api and parameters
  // from there.
  EXPECT_EQ(Server().GetNowRequestData()->m_strApi, "lobby/slow");
  EXPECT_EQ(Server().GetQueuedCount(), 1u);
  EXPECT_FALSE(m_pController->m_isLoadingOpen);
  const auto popups = m_pController->OkCancelPopups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].m_strText, "WEB_SERVER_DELAY");
  EXPECT_EQ(popups[0].m_eOkCancelState, UI_OkCancel::State::ReWebRequest);
  EXPECT_TRUE(popups[0].m_isImg);
  EXPECT_EQ(popups[0].m_pSideData, nullptr);
  const auto delays = Events("webServerDelay");
  ASSERT_EQ(delays.size(), 1u);
  EXPECT_EQ(delays[0].m_dData, (AnalyticsManager::EventData{{"api", "lobby/slow"}}));

  // While the popup is open, a new request only joins the queue.
  Server().StartWebRequest("lobby/later", {}, true, Type::Play);
  PumpFrames(30);
  EXPECT_FALSE(Server().GetIsRequesting());
  EXPECT_EQ(Server().GetQueuedCount(), 2u);
  EXPECT_EQ(ApiRequests().size(), 1u);

  // The test calls the retry directly in place of pressing the popup's button. It sends at once,
  // so the client is requesting again before the next frame.
  Server().ReWebRequest();
  EXPECT_TRUE(Server().GetIsRequesting());
  ASSERT_TRUE(PumpUntilIdle());

  const auto requests = ApiRequests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].api, "lobby/slow");
  EXPECT_EQ(requests[1].api, "lobby/slow");
  EXPECT_EQ(requests[0].json, R"({"floor":3})");
  // The retry repeats the same parameters, so the server sees two identical requests and not a
  // changed or empty one.
  EXPECT_EQ(requests[1].json, requests[0].json);
  EXPECT_EQ(requests[2].api, "lobby/queued");
  EXPECT_EQ(requests[3].api, "lobby/later");
  // Only the resent exchange was routed.
  const std::vector<std::string> expected{"parse:lobby/slow",   "complete:lobby/slow", "parse:lobby/queued",
                                          "complete:lobby/queued", "parse:lobby/later", "complete:lobby/later"};
  EXPECT_EQ(m_pRoutes->m_lLog, expected);
  ASSERT_TRUE(m_pRoutes->m_lParsed[0]);
  // The reply with "try" 1 belongs to the exchange that was given up and must not reach the
  // handlers, even if it comes in while the resent request is running.
  EXPECT_EQ(m_pRoutes->m_lParsed[0]->ToString(), R"({"try":2})");
}

TEST_F(WebServerTimeOutTest, RetryCallsOutsideTheAbandonedStateChangeNothing) {
  // With nothing abandoned and nothing queued, both calls must leave the client idle.
  Server().ReWebRequest();
  Server().RemainWebRequest();
  EXPECT_FALSE(Server().GetIsRequesting());
  // The delay keeps "lobby/a" in flight while the two retry calls are made.
  m_pStandin->Script("lobby/a", standin::ScriptedReply::Delayed(0.2));
  Server().StartWebRequest("lobby/a", {}, true, Type::Play);
  Server().StartWebRequest("lobby/b", {}, true, Type::Play);
  // Neither may start a second exchange beside the one in flight.
  Server().ReWebRequest();
  Server().RemainWebRequest();
  // "lobby/b" is still waiting, so neither call took it off the queue. The total of two requests
  // below shows that "lobby/a" was not sent twice either.
  EXPECT_EQ(Server().GetQueuedCount(), 1u);
  ASSERT_TRUE(PumpUntilIdle());
  const auto requests = ApiRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].api, "lobby/a");
  EXPECT_EQ(requests[1].api, "lobby/b");
}

}  // namespace
}  // namespace nettest

namespace nettest {
namespace {

TEST_F(WebServerQueueTest, ReplyAfterASceneChangeIsRoutedAndItsPopupGoesToTheNewScene) {
  testsupport::RecordingSceneController* lobby = nullptr;
  // The new scene brings its own controller under the same object name, which is how the client
  // finds it. The pointer is set when the scene is built and stays null until then.
  engine::SceneManager::RegisterScene("LobbyScene", [&] {
    lobby = &engine::GameObject::Create("SceneController")
                 .AddComponent<testsupport::RecordingSceneController>(SceneControllerKind::Lobby);
  });
  // The delay makes sure that the reply to "lobby/a" comes in after the scene has changed.
  m_pStandin->Script("lobby/a", standin::ScriptedReply::Delayed(0.2));
  m_pStandin->Script("lobby/b", standin::ScriptedReply::Status(503));
  Server().StartWebRequest("lobby/a", {}, true, WebServer::RequestData::Type::Play);
  Server().StartWebRequest("lobby/b", {}, true, WebServer::RequestData::Type::Play);
  engine::SceneManager::LoadScene("LobbyScene");
  // One frame is enough for the switch to take effect, and the request must still be in flight
  // after it: the exchange belongs to the client, not to the scene that started it.
  PumpFrames(1);
  m_pController = nullptr;  // gone with the old scene
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(Server().GetIsRequesting());

  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_TRUE(m_pRoutes->Logged("complete:lobby/a"));
  const auto popups = lobby->OkPopups();
  // The controller is looked up when the popup is shown, not when the request is started, so the
  // 503 of "lobby/b", which was queued in the old scene, appears in the new one.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].m_strText, "Web server status error : lobby/b (503)");
}

}  // namespace
}  // namespace nettest
