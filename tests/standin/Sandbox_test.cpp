// The stand-in's sandbox: the handshake, login and registration by channel, the country
// code by session, and the shape of the login reply.

#include "standin-server/Sandbox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin/StandinHarness.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

/// A request record as the stand-in hands it to a handler.
standin::ReceivedRequest Request(const std::string& api, const std::string& json,
                                 std::optional<std::string> sessId = std::nullopt) {
  standin::ReceivedRequest r;
  r.method = "POST";
  // The handshake is "open" whatever sessId holds. Any other api is "play" with a session id and
  // "auth" without one, so "user/updateCountryCode" sent without an id is built as an "auth"
  // request.
  r.type = api == "getClientSync" ? "open" : sessId ? "play" : "auth";
  r.api = api;
  r.json = json;
  // The tests call the handlers directly, with no cipher between, so the record has to claim a
  // readable payload. The garbled case below clears this flag again.
  r.decrypted = true;
  r.sessId = std::move(sessId);
  return r;
}

// The channel is spliced in as raw JSON, not as a quoted string, so the caller passes the whole
// value: [0,""] gives "channel":[0,""].
std::string LoginJson(const std::string& channel) {
  return R"({"platformType":1,"channel":)" + channel +
         R"(,"clientVer":"51","assetBundleVer":106,"deviceId":"dev","email":null,"noahId":""})";
}

// The channel is raw JSON here too, which lets a case send a bare string instead of a pair. The
// name lands between quotes without escaping, so it must hold no quote or backslash.
std::string RegistJson(const std::string& channel, const std::string& name) {
  return R"({"platformType":1,"channel":)" + channel +
         R"(,"clientVer":"51","assetBundleVer":106,"deviceId":"dev","name":")" + name +
         R"(","email":null,"noahId":""})";
}

/// The envelope of a reply, parsed.
PlainMap Envelope(const standin::ScriptedReply& reply) {
  // The envelope is still plain text at this point, before any encryption. A text that is not a
  // JSON object records a test failure and gives an empty map, so FailType can go on while Ret,
  // which needs "ret", cannot.
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(reply.envelope);
  EXPECT_TRUE(value && value->IsMap()) << reply.envelope;
  return value && value->IsMap() ? *value->GetMap() : PlainMap();
}

/// The failure type of a reply, or -1 for a success.
int FailType(const standin::ScriptedReply& reply) {
  // Only the presence of "err" decides. An empty map from a text that did not parse therefore also
  // gives -1, but Envelope has already failed the test by then.
  const PlainMap envelope = Envelope(reply);
  const PlainValue* err = envelope.Find("err");
  if (err == nullptr) {
    return -1;
  }
  return static_cast<int>(*err->GetMap()->Find("type")->GetInteger());
}

// The result refers into the given envelope, so a caller that keeps it must hold the envelope in a
// variable first. A temporary is enough only when the value is read within the same expression.
// The reply must be a success, because "ret" is dereferenced without a check.
const PlainMap& Ret(const PlainMap& envelope) { return *envelope.Find("ret")->GetMap(); }

TEST(SandboxTest, HandshakeAnnouncesTheConfiguredVersions) {
  // The order is clientVer, minClientVer, assetBundleVer, minAssetBundleVer. The four values
  // differ, so a swapped pair would show, and the minimum of 100 above the current 90 is announced
  // just as given.
  standin::Sandbox sandbox({52, 51, 90, 100});
  const PlainMap envelope = Envelope(sandbox.GetClientSync(Request("getClientSync", "{}")));
  const PlainMap& ret = Ret(envelope);
  EXPECT_EQ(*ret.Find("clientVer")->GetInteger(), 52);
  EXPECT_EQ(*ret.Find("minClientVer")->GetInteger(), 51);
  EXPECT_EQ(*ret.Find("assetBundleVer")->GetInteger(), 90);
  EXPECT_EQ(*ret.Find("minAssetBundleVer")->GetInteger(), 100);

  // Empty braces bring back the default versions, whose clientVer is 51. The same sandbox
  // announces them at the next handshake.
  sandbox.SetVersions({});
  EXPECT_EQ(*Ret(Envelope(sandbox.GetClientSync(Request("getClientSync", "{}")))).Find("clientVer")->GetInteger(),
            51);
}

TEST(SandboxTest, NewGuestFailsLoginThenRegistersAndSignsInWithTheGivenId) {
  standin::Sandbox sandbox;
  // A new guest: empty id on "login", null id on "regist".
  EXPECT_EQ(FailType(sandbox.Login(Request("login", LoginJson(R"([0,""])")))), 1);
  // The login before this one failed with type 1 and created nobody, so the player counted below
  // comes from this registration.
  const standin::ScriptedReply regist = sandbox.Regist(Request("regist", RegistJson("[0,null]", "Rin")));
  // This has to be an ASSERT: the lines below dereference "ret" and "user", which a failed reply
  // does not have.
  ASSERT_EQ(FailType(regist), -1) << regist.envelope;

  const PlainMap envelope = Envelope(regist);
  const PlainMap& user = *Ret(envelope).Find("user")->GetMap();
  const std::string guestId = *user.Find("channelRefId")->GetString();
  // The client sent null for the id, so these 32 characters were made by the sandbox. The client
  // must keep them to sign in again.
  EXPECT_EQ(guestId.size(), 32u);
  EXPECT_EQ(*user.Find("name")->GetString(), "Rin");
  ASSERT_EQ(sandbox.Players().size(), 1u);

  // The pieces join to [0,"<guestId>"], the pair of type and id that the registration returned.
  const standin::ScriptedReply login = sandbox.Login(Request("login", LoginJson(R"([0,")" + guestId + R"("])")));
  ASSERT_EQ(FailType(login), -1);
  // Every login opens a new session.
  EXPECT_NE(*Ret(Envelope(login)).Find("sessId")->GetString(), *Ret(envelope).Find("sessId")->GetString());
  // Another guest id is not this player.
  EXPECT_EQ(FailType(sandbox.Login(Request("login", LoginJson(R"([0,"someone-else"])")))), 1);
  // The same id on another channel type is not this player either.
  EXPECT_EQ(FailType(sandbox.Login(Request("login", LoginJson(R"([1,")" + guestId + R"("])")))), 1);
}

TEST(SandboxTest, RegistrationFailuresByChannelAndNickname) {
  standin::Sandbox sandbox;
  // This player is the one that the first two cases collide with, the first by its channel and the
  // second by its nickname.
  sandbox.AddPlayer(1, "google-7", "Theo");
  struct Case {
    const char* channel;
    const char* name;
    int failType;
  };
  // Each of the first two cases breaks one rule only. "Other" is a free nickname, so type 1 can
  // come only from the channel, and the null guest id clashes with no channel, so type 2 can come
  // only from "Theo".
  const Case cases[] = {
      {R"([1,"google-7"])", "Other", 1},  // the channel already has a player
      {R"([0,null])", "Theo", 2},         // the nickname is in use
      {R"([1,null])", "Sora", 98},        // an account channel without its account id
      {R"([0,null])", "", 98},            // no nickname
      {R"("guest")", "Sora", 98},         // not a [type, id] pair
      {R"([7,"x"])", "Sora", 98},         // no such channel type
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailType(sandbox.Regist(Request("regist", RegistJson(c.channel, c.name)))), c.failType)
        << c.channel << " " << c.name;
  }
  // The one player is still the seeded one: none of the refused registrations left a record
  // behind.
  EXPECT_EQ(sandbox.Players().size(), 1u);

  // This stands for a payload that could not be decrypted: no text, and the flag cleared. The
  // answer is 98, as for a malformed registration, and not the 1 of an unknown player.
  standin::ReceivedRequest garbled = Request("login", "");
  garbled.decrypted = false;
  EXPECT_EQ(FailType(sandbox.Login(garbled)), 98);
}

TEST(SandboxTest, CountryCodeGoesToThePlayerOfTheSession) {
  standin::Sandbox sandbox;
  sandbox.AddPlayer(1, "google-7", "Theo");
  const PlainMap envelope = Envelope(sandbox.Login(Request("login", LoginJson(R"([1,"google-7"])"))));
  const std::string sessId = *Ret(envelope).Find("sessId")->GetString();
  // A player without a country still gets the key in the login reply, with null as its value.
  EXPECT_TRUE(Ret(envelope).Find("user")->GetMap()->Find("countryCode")->IsNull());

  // A session id that belongs to nobody and a missing one give the same failure, 94.
  EXPECT_EQ(FailType(sandbox.UpdateCountryCode(Request("user/updateCountryCode", R"({"countryCode":"JP"})",
                                                       std::string("wrong")))),
            94);
  EXPECT_EQ(FailType(sandbox.UpdateCountryCode(Request("user/updateCountryCode", R"({"countryCode":"JP"})"))), 94);
  EXPECT_EQ(FailType(sandbox.UpdateCountryCode(Request("user/updateCountryCode", R"({"countryCode":"JP"})", sessId))),
            -1);
  // This reads the stored player itself, so it shows that the update changed the record and not
  // just the reply.
  EXPECT_EQ(sandbox.FindPlayer(1, "google-7")->countryCode, "JP");

  // The code belongs to the player and not to the session, so a later login returns it as a string
  // where the first one had null.
  const PlainMap again = Envelope(sandbox.Login(Request("login", LoginJson(R"([1,"google-7"])"))));
  EXPECT_EQ(*Ret(again).Find("user")->GetMap()->Find("countryCode")->GetString(), "JP");
}

TEST(SandboxTest, LoginReplyHasEveryKeyTheClientReads) {
  // Both functions used here are static, so no sandbox and no login take part. That is why the
  // session id is filled in by hand.
  standin::SandboxPlayer player = standin::Sandbox::NewPlayer(1001, 0, "abc", "Rin", 1, 1234);
  player.sessId = "s";
  const std::optional<PlainValue> value = TolvyJson::ReadPlainJson(standin::Sandbox::LoginReplyJson(player, 1234567));
  ASSERT_TRUE(value && value->IsMap());
  // LoginReplyJson gives the object that goes under "ret", without the envelope, so the keys are
  // read from its top level.
  const PlainMap& ret = *value->GetMap();
  EXPECT_EQ(*ret.Find("serverTime")->GetInteger(), 1234567);
  for (const char* key : {"sessId", "user", "challenge", "shelterFloors", "characters", "missions", "maps", "items",
                          "itemRecipeIds", "collections", "occupations", "onceMarketSales", "event"}) {
    // Find gives null only for an absent key. A key whose value is JSON null passes, which is what
    // a fresh player's "countryCode" needs.
    EXPECT_NE(ret.Find(key), nullptr) << key;
  }
  const PlainMap& user = *ret.Find("user")->GetMap();
  for (const char* key :
       {"srl", "channelType", "channelRefId", "lastProductTs", "lastDesireTs", "productCnt", "isSkipAdMovie",
        "isSkipAdForward", "lastRefreshMissionTs", "inventoryLevel", "tutorialDepth", "tutorialReward", "name", "gold",
        "ruby", "pay_ruby", "fuel", "lobbyAdCnt", "lastLobbyAdTs", "isMatchAllow", "pvpWinCnt", "pvpLoseCnt", "bp",
        "expireProtectTs", "missionClearCnt", "shelterUpgradeCnt", "tutorialProcType", "lastProcDailyRewardDay",
        "countryCode", "id", "pw", "banishPoint", "prepareBuffCntPerId", "lastLobbyRandomAdTs", "pvpSearchCnt"}) {
    EXPECT_NE(user.Find(key), nullptr) << key;
  }
  // Citizens: distinct serials; inside ones name a floor and slot, the waiting mutant none.
  std::set<std::int64_t> serials;
  for (const PlainValue& c : *ret.Find("characters")->GetList()) {
    const PlainMap& character = *c.GetMap();
    // A set drops duplicates, so two citizens with one serial would leave it smaller than the list
    // and fail the size check below.
    serials.insert(*character.Find("srl")->GetInteger());
    EXPECT_NE(character.Find("ownerSrl"), nullptr);
    EXPECT_NE(character.Find("shelterFloorId"), nullptr);
  }
  EXPECT_EQ(serials.size(), ret.Find("characters")->GetList()->Size());
}

/// The handlers through the stand-in's HTTP routes.
class SandboxLoopbackTest : public standintest::StandinHarness {};

TEST_F(SandboxLoopbackTest, InstalledHandlersAnswerTheLoginRoad) {
  standin::Sandbox sandbox;
  // SetUp has already started the server, so the handlers are added while it is running and before
  // the first post.
  sandbox.Install(*m_pServer);
  auto sync = Post("open", "getClientSync", {{"p", standintest::Payload("{}")}});
  ASSERT_EQ(sync->GetStatusCode(), 200);
  EXPECT_NE(standintest::Open(sync->GetBody()).find(R"("assetBundleVer":106)"), std::string::npos);

  auto login = Post("auth", "login", {{"p", standintest::Payload(LoginJson(R"([0,""])"))}});
  // The failure text is compared whole, so a login with an empty guest id must answer with the
  // type and nothing more.
  EXPECT_EQ(standintest::Open(login->GetBody()), R"({"err":{"type":1}})");

  auto regist = Post("auth", "regist", {{"p", standintest::Payload(RegistJson("[0,null]", "Ken"))}});
  EXPECT_NE(standintest::Open(regist->GetBody()).find(R"("name":"Ken")"), std::string::npos);
  // Apis outside the sandbox keep the stand-in's default reply.
  auto other = Post("play", "mission/progress", {{"p", standintest::Payload("{}")}, {"sessId", "x"}});
  EXPECT_EQ(standintest::Open(other->GetBody()), R"({"ret":{}})");
  // The sandbox is a local and is destroyed before TearDown runs, so the server it was installed
  // on stops here, while it still exists. TearDown then calls Stop a second time.
  m_pServer->Stop();
}

}  // namespace
