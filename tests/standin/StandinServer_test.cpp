// The stand-in's wire form, scripting, request record, files and geolocation route, driven
// by the real platform HTTP client over loopback.

#include <fstream>

#include "standin/StandinHarness.h"

namespace {

using standin::ScriptedReply;
using standintest::Open;
using standintest::Payload;

// The harness is used with its default options. The limits are tightened in StandinBoundsTest
// instead.
class StandinServerTest : public standintest::StandinHarness {};

TEST_F(StandinServerTest, RecordsDecryptedRequestsInOrder) {
  const std::string login = R"({"id":"guest","nick":"\uc0dd"})";
  auto a = Post("open", "login", {{"p", Payload(login)}});
  auto b = Post("play", "shelterFloor/upgrade", {{"p", Payload("{}")}, {"sessId", "S-1 &2"}});
  // A payload that is not hex is still taken and recorded, only with its decrypted flag off.
  auto c = Post("auth", "regist", {{"p", "not hex"}});
  EXPECT_EQ(a->GetStatusCode(), 200);

  // Post returns after its exchange has ended, so the three requests arrived one after another and
  // their order is fixed.
  const std::vector<standin::ReceivedRequest> record = m_pServer->ApiRequests();
  ASSERT_EQ(record.size(), 3U);
  EXPECT_EQ(record[0].order, 0U);
  EXPECT_EQ(record[0].type, "open");
  EXPECT_EQ(record[0].api, "login");
  EXPECT_TRUE(record[0].decrypted);
  EXPECT_EQ(record[0].json, login);
  EXPECT_FALSE(record[0].sessId.has_value());
  EXPECT_EQ(record[1].order, 1U);
  EXPECT_EQ(record[1].type, "play");
  // Only the first path segment is the type. The rest is the api, with its own slash kept.
  EXPECT_EQ(record[1].api, "shelterFloor/upgrade");
  EXPECT_EQ(record[1].json, "{}");
  EXPECT_EQ(record[1].sessId, std::optional<std::string>("S-1 &2"));
  EXPECT_EQ(record[2].type, "auth");
  EXPECT_FALSE(record[2].decrypted);

  // The exact form body, with a known length and no chunked transfer.
  const std::string body = "p=" + Payload("{}") + "&sessId=S-1%20%262";
  // The space becomes %20 and the ampersand %26, so "S-1 &2" travels as S-1%20%262. A bare
  // ampersand would end the value and start a third field.
  EXPECT_EQ(record[1].body, body);
  EXPECT_EQ(record[1].contentLength, std::optional<std::string>(std::to_string(body.size())));
  EXPECT_FALSE(record[1].transferEncoding.has_value());
  EXPECT_EQ(record[1].contentType, std::optional<std::string>("application/x-www-form-urlencoded"));
  ASSERT_EQ(record[1].formFields.size(), 2U);
  EXPECT_EQ(record[1].formFields[0].first, "p");
  EXPECT_EQ(record[1].formFields[1].first, "sessId");

  m_pServer->ClearRequests();
  EXPECT_TRUE(m_pServer->Requests().empty());
}

class StandinBoundsTest : public standintest::StandinHarness {
  void Configure(standin::StandinOptions& options) override {
    // The cap is 65536 bytes. The large form below has 20012 bytes of JSON, which padding makes
    // 20016 and hex 40032, so with "p=" it is 40034 bytes and fits.
    options.maxFormBytes = 64 * 1024;
    options.recordLimit = 3;
  }
};

TEST_F(StandinBoundsTest, FormsUpToTheCapAreTakenAndTheRecordKeepsOnlyTheLatest) {
  // A lobby request well past 8 KiB of form body.
  const std::string large = "{\"names\":\"" + std::string(20000, 'n') + "\"}";
  EXPECT_EQ(Post("play", "character/convertInside", {{"p", Payload(large)}})->GetStatusCode(), 200);
  // A value of 71680 bytes is over the cap and is refused with 413.
  EXPECT_EQ(Post("play", "too/large", {{"p", std::string(70 * 1024, 'a')}})->GetStatusCode(), 413);
  for (int i = 0; i < 3; ++i) {
    Post("play", "n" + std::to_string(i), {{"p", Payload("{}")}});
  }
  const std::vector<standin::ReceivedRequest> record = m_pServer->ApiRequests();
  // The limit of three pushed out the oldest request, "character/convertInside", which had order
  // 0. Order numbers are not positions in the list: "n0" is first but has order 1, which also
  // shows that the refused form used up no number.
  ASSERT_EQ(record.size(), 3U);
  EXPECT_EQ(record[0].api, "n0");
  EXPECT_EQ(record[0].order, 1U);
  EXPECT_EQ(record[2].order, 3U);
  // The large one reached its hook decrypted whole; the record keeps its size, its digest
  // and only the first 4 KB of each of its texts.
  m_pServer->ClearRequests();
  std::string seen;
  // The hook only copies what it sees. An empty optional means that it declines, so the default
  // reply goes out. Post waits for that reply, so the text is there when it is compared.
  m_pServer->SetApiHandler("again", [&seen](const standin::ReceivedRequest& request) {
    seen = request.json;
    return std::optional<ScriptedReply>();
  });
  // The form is rebuilt here for its full length, 40034 bytes, which bodySize must report although
  // the kept body is cut.
  const std::string form = "p=" + Payload(large);
  Post("play", "again", {{"p", Payload(large)}});
  EXPECT_EQ(seen, large);
  ASSERT_EQ(m_pServer->ApiRequests().size(), 1U);
  const standin::ReceivedRequest kept = m_pServer->ApiRequests()[0];
  // The hook received all 20012 bytes. The cut applies to the kept copy, after 4096 bytes.
  EXPECT_EQ(kept.json, large.substr(0, 4096));
  EXPECT_EQ(kept.body.size(), 4096U);
  EXPECT_EQ(kept.bodySize, form.size());
  EXPECT_EQ(kept.bodyDigest.size(), 64U);
  ASSERT_EQ(kept.formFields.size(), 1U);
  // The field's value is cut by itself, so its 4096 characters do not include the "p=" that the
  // kept body begins with.
  EXPECT_EQ(kept.formFields[0].second.size(), 4096U);
}

TEST_F(StandinBoundsTest, TheRecordKeepsNoPasswordAndStaysWithinItsBytes) {
  std::string seen;
  m_pServer->SetApiHandler("user/setIdPw", [&seen](const standin::ReceivedRequest& request) {
    seen = request.json;
    return std::optional<ScriptedReply>();
  });
  Post("play", "user/setIdPw", {{"p", Payload(R"({"id":"mina01","pw":"hunter22"})")}, {"sessId", "s"}});
  EXPECT_EQ(seen, R"({"id":"mina01","pw":"hunter22"})") << "the hook reads the password";
  const standin::ReceivedRequest kept = m_pServer->ApiRequests().back();
  // Only the value of "pw" is replaced. The key stays, so the record still shows that a password
  // was sent.
  EXPECT_EQ(kept.json, R"({"id":"mina01","pw":"***"})");
  // The body and the "p" field both carry the same password in encrypted form, so the record drops
  // them, and "sessId" is the one field left.
  EXPECT_TRUE(kept.body.empty());
  ASSERT_EQ(kept.formFields.size(), 1U);
  EXPECT_EQ(kept.formFields[0].first, "sessId");
  EXPECT_TRUE(kept.decrypted);
}

TEST_F(StandinServerTest, RepliesFollowTheScriptPerApiThenTheDefault) {
  m_pServer->Script("login", ScriptedReply::Envelope(R"({"ret":{"n":1}})"));
  m_pServer->Script("login", ScriptedReply::Envelope(R"({"err":{"type":3}})"));
  m_pServer->Script("pvp/match", ScriptedReply::Envelope(R"({"ret":{"m":2}})"));
  EXPECT_EQ(m_pServer->ScriptedCount("login"), 2U);

  // This reply was scripted last but is asked for first. Each api has its own queue, so the two
  // "login" replies do not hold it back.
  auto match = Post("play", "pvp/match", {{"p", Payload("{}")}});
  auto first = Post("open", "login", {{"p", Payload("{}")}});
  auto second = Post("open", "login", {{"p", Payload("{}")}});
  auto third = Post("open", "login", {{"p", Payload("{}")}});
  EXPECT_EQ(Open(match->GetBody()), R"({"ret":{"m":2}})");
  EXPECT_EQ(Open(first->GetBody()), R"({"ret":{"n":1}})");
  EXPECT_EQ(Open(second->GetBody()), R"({"err":{"type":3}})");
  // The two scripted replies are used up by the third login, which gets the default.
  EXPECT_EQ(Open(third->GetBody()), R"({"ret":{}})");
  EXPECT_EQ(m_pServer->ScriptedCount("login"), 0U);

  // Lower-case hex by default.
  EXPECT_EQ(first->GetBody().find_first_not_of("0123456789abcdef"), std::string::npos);
  // With a fixed key and vector, the same text encrypts to the same bytes, so the whole body can
  // be compared with a second encoding of it.
  EXPECT_EQ(first->GetBody(), m_pServer->EncodeBody(R"({"ret":{"n":1}})"));

  // The new default applies to a running server, here for an api that has no script.
  m_pServer->SetDefaultReply(ScriptedReply::Envelope(R"({"ret":{"d":0}})"));
  EXPECT_EQ(Open(Post("open", "x", {{"p", Payload("{}")}})->GetBody()), R"({"ret":{"d":0}})");
}

TEST_F(StandinServerTest, ScriptedFailuresAndWireVariants) {
  // The four replies share one queue, so the posts below must follow the order in which they are
  // scripted.
  ScriptedReply upper = ScriptedReply::Envelope(R"({"ret":{"u":1}})");
  upper.upperCaseHex = true;
  m_pServer->Script("a", upper);
  m_pServer->Script("a", ScriptedReply::Status(500));
  m_pServer->Script("a", ScriptedReply::Raw("zz-not-hex"));
  m_pServer->Script("a", ScriptedReply::Raw("oops", 503));

  auto u = Post("open", "a", {{"p", Payload("{}")}});
  EXPECT_EQ(u->GetBody().find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // The case of the digits affects only the wire form: the same text comes back after decoding.
  EXPECT_EQ(Open(u->GetBody()), R"({"ret":{"u":1}})");
  auto status = Post("open", "a", {{"p", Payload("{}")}});
  EXPECT_EQ(status->GetStatusCode(), 500);
  // A 500 is a complete exchange as far as the transport goes, so there is no error text. That is
  // filled when the transfer itself fails.
  EXPECT_EQ(status->GetErrorText(), "");
  auto raw = Post("open", "a", {{"p", Payload("{}")}});
  // Raw without a status answers with 200, so a body that is not hex arrives looking like a
  // success.
  EXPECT_EQ(raw->GetStatusCode(), 200);
  EXPECT_EQ(raw->GetBody(), "zz-not-hex");
  auto raw503 = Post("open", "a", {{"p", Payload("{}")}});
  EXPECT_EQ(raw503->GetStatusCode(), 503);
  EXPECT_EQ(raw503->GetBody(), "oops");
}

TEST_F(StandinServerTest, TheScriptComesBeforeTheApiHooks) {
  m_pServer->Script("login", ScriptedReply::Envelope(R"({"ret":{"scripted":1}})"));
  // This handler takes the apis that have no hook of their own, and by returning nothing it passes
  // each of them on to the default reply.
  m_pServer->SetFallbackHandler([](const standin::ReceivedRequest&) { return std::optional<ScriptedReply>(); });
  m_pServer->SetApiHandler("login", [](const standin::ReceivedRequest& request) {
    // The request's text is spliced in as a JSON value, so {"k":1} comes back as
    // {"ret":{"echo":{"k":1}}}.
    return std::optional<ScriptedReply>(ScriptedReply::Envelope(R"({"ret":{"echo":)" + request.json + "}}"));
  });
  // Script and hook are both set for "login", and this first post gets the scripted reply.
  EXPECT_EQ(Open(Post("open", "login", {{"p", Payload(R"({"k":1})")}})->GetBody()), R"({"ret":{"scripted":1}})");
  EXPECT_EQ(m_pServer->ScriptedCount("login"), 0U);
  // The queue used up, the hook answers; a path whose fallback declines gets the default.
  EXPECT_EQ(Open(Post("open", "login", {{"p", Payload(R"({"k":1})")}})->GetBody()), R"({"ret":{"echo":{"k":1}}})");
  EXPECT_EQ(Open(Post("open", "other", {{"p", Payload("{}")}})->GetBody()), R"({"ret":{}})");
}

TEST_F(StandinServerTest, ServesFilesOnlyInsideItsFolder) {
  std::filesystem::create_directories(m_filesDir / "Android/server2/AssetBundles");
  // The escape \x04 ends at the z, which is not a hex digit, so the content is PK, the two bytes
  // and then "zip".
  std::ofstream(m_filesDir / "Android/server2/AssetBundles/csv_106.dravenholt", std::ios::binary) << "PK\x03\x04zip";
  const std::filesystem::path outside = testsupport::MakeTempDir("standin-outside") / "secret.txt";
  std::ofstream(outside) << "secret";
  // This link lies in the folder but leads out of it, while alias.txt below leads to a file
  // within. Being a link is therefore not what decides: the target is.
  std::filesystem::create_symlink(outside, m_filesDir / "link.txt");
  std::ofstream(m_filesDir / "inside.txt") << "inside";
  std::filesystem::create_symlink(m_filesDir / "inside.txt", m_filesDir / "alias.txt");

  auto archive = Get("/tovrask/Android/server2/AssetBundles/csv_106.dravenholt");
  EXPECT_EQ(archive->GetStatusCode(), 200);
  EXPECT_EQ(archive->GetBody(), std::string("PK\x03\x04zip"));
  EXPECT_EQ(Get("/tovrask/alias.txt")->GetBody(), "inside");

  struct Case {
    const char* path;
    int status;
  };
  // A path that leads outside is refused with 403, also when its dots are written as %2E. A
  // missing file, a folder and a path without the prefix all give 404.
  for (const Case& c : {Case{"/tovrask/missing.txt", 404}, Case{"/tovrask/link.txt", 403},
                        Case{"/tovrask/%2E%2E/secret.txt", 403}, Case{"/tovrask/%2Fetc%2Fpasswd", 404},
                        Case{"/tovrask/", 404}, Case{"/tovrask/Android", 404}, Case{"/elsewhere", 404}}) {
    auto reply = Get(c.path);
    EXPECT_EQ(reply->GetStatusCode(), c.status) << c.path;
    // Two of the paths lead to a file named or filled with "secret". The reply may show neither
    // its content nor a requested path that contains the word.
    EXPECT_EQ(reply->GetBody().find("secret"), std::string::npos) << c.path;
  }
}

TEST_F(StandinServerTest, GeolocationRouteAnswersPlainJson) {
  EXPECT_EQ(m_pServer->GeoServiceUrl(), m_pServer->BaseUrl() + "/geo");
  auto reply = Get("/geo/json/");
  EXPECT_EQ(reply->GetStatusCode(), 200);
  EXPECT_EQ(reply->GetBody(), R"({"status":"success","countryCode":"KR"})");
  // The change takes effect on the running server at the next request.
  m_pServer->SetCountryCode("JP");
  EXPECT_EQ(Get("/geo/json/")->GetBody(), R"({"status":"success","countryCode":"JP"})");
  // Requests is used here, not ApiRequests, because these are plain GETs outside the api routes.
  // Their api field holds the whole path with its leading slash.
  const std::vector<standin::ReceivedRequest> record = m_pServer->Requests();
  ASSERT_EQ(record.size(), 2U);
  EXPECT_EQ(record[0].method, "GET");
  EXPECT_EQ(record[0].api, "/geo/json/");
}

TEST(StandinServerOptions, RefusesNonLoopbackAndBadSettings) {
  standin::StandinOptions options = standintest::DevOptions();
  options.bindAddress = "0.0.0.0";
  // The settings are checked by the constructor, so a bad one throws before Start is ever called.
  EXPECT_THROW(standin::StandinServer{options}, standin::StandinError);
  // An address of a private network is refused like the one for all interfaces.
  options.bindAddress = "192.168.1.2";
  EXPECT_THROW(standin::StandinServer{options}, standin::StandinError);
  // The options are rebuilt before each new case, so that each throw has just one bad setting as
  // its cause.
  options = standintest::DevOptions();
  options.aesKey = "short";
  EXPECT_THROW(standin::StandinServer{options}, standin::StandinError);
  options = standintest::DevOptions();
  // The prefix lacks its leading slash, unlike the "/tovrask/" paths of the file test.
  options.downloadPrefix = "tovrask";
  EXPECT_THROW(standin::StandinServer{options}, standin::StandinError);
}

TEST(StandinServerOptions, BusyPortIsAnError) {
  standin::StandinServer first(standintest::DevOptions());
  first.Start();
  standin::StandinOptions options = standintest::DevOptions();
  // The first server was given no port and took a free one, so the number can be read only after
  // its Start.
  options.port = first.Port();
  // The constructor does not look at whether the port is free. The conflict appears in Start, when
  // the port is really taken.
  standin::StandinServer second(options);
  EXPECT_THROW(second.Start(), standin::StandinError);
  EXPECT_GT(first.Port(), 0);
}

}  // namespace
