// The sandbox's account actions: binding a games-service channel, the transfer id and
// password (kept only as a slow salted hash), the take-over of an account by another device,
// and deleting an account.

#include "standin-server/SandboxAccount.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin-server/Sandbox.h"

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin/SandboxRequests.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

// Calls the account handlers directly with built requests and checks both the reply envelope and
// the player found afterwards in the shared sandbox. A guest has to be registered and logged in
// first, because the session from that login is what tells a handler who is asking. Envelopes are
// parsed into maps, from which small helpers take the failure type or one text of the result. One
// test also goes through handlers installed on a server, so that the recorded posts can be
// searched.
PlainMap Envelope(const standin::ScriptedReply& reply) {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(reply.envelope);
  return value && value->IsMap() ? *value->GetMap() : PlainMap();
}

// Gives 0 when the envelope has no "err" member, otherwise its type: {"err":{"type":98}} gives 98.
// An "err" must be an object with an integer type, since both are dereferenced unchecked.
int FailType(const standin::ScriptedReply& reply) {
  const PlainMap envelope = Envelope(reply);
  const PlainValue* err = envelope.Find("err");
  return err == nullptr ? 0 : static_cast<int>(*err->GetMap()->Find("type")->GetInteger());
}

std::string RetText(const standin::ScriptedReply& reply, const char* key) {
  const PlainMap envelope = Envelope(reply);
  const PlainValue* ret = envelope.Find("ret");
  const PlainValue* value = ret != nullptr && ret->IsMap() ? ret->GetMap()->Find(key) : nullptr;
  return value != nullptr && value->GetString() != nullptr ? *value->GetString() : "<none>";
}

class SandboxAccountTest : public ::testing::Test {
 protected:
  /// Registers a guest and logs it in; its session.
  std::string Guest(const std::string& id, const std::string& name) {
    m_kSandbox.AddPlayer(0, id, name);
    standin::ReceivedRequest login;
    login.api = "login";
    // The id is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    login.json = R"({"platformType":1,"channel":[0,")" + id + R"("],"clientVer":"51","assetBundleVer":106,"deviceId":"d",)"
                 R"("email":null,"noahId":""})";
    login.decrypted = true;
    m_kSandbox.Login(login);
    // The player is looked up after the login, because the session is written to the stored
    // player.
    return m_kSandbox.FindPlayer(0, id)->sessId;
  }
  // The session comes before the body here but after it in standintest::Post. Both are strings, so
  // swapped arguments would still compile.
  static standin::ReceivedRequest Post(const std::string& api, const std::string& sessId, const std::string& json) {
    return standintest::Post(api, json, sessId);
  }

  // Must stay declared before m_kAccount, which is constructed from it.
  standin::Sandbox m_kSandbox;
  standin::SandboxAccount m_kAccount{m_kSandbox};
};

TEST_F(SandboxAccountTest, AGuestBindsAGamesServiceChannelThatNoOneElseHolds) {
  const std::string mina = Guest("guest-1", "Mina");
  const std::string joon = Guest("guest-2", "Joon");
  const std::string channel = R"({"channel":[1,"g-77"]})";
  EXPECT_EQ(FailType(m_kAccount.GetNameByChannel(Post("user/getNameByChannel", mina, channel))), 1);
  EXPECT_EQ(FailType(m_kAccount.UpdateChannel(Post("user/updateChannel", mina, channel))), 0);
  EXPECT_TRUE(m_kSandbox.FindPlayer(1, "g-77").has_value());
  // Binding moves the player from one key to the other: (0, "guest-1") finds nothing once (1,
  // "g-77") finds Mina.
  EXPECT_FALSE(m_kSandbox.FindPlayer(0, "guest-1").has_value());
  EXPECT_EQ(RetText(m_kAccount.GetNameByChannel(Post("user/getNameByChannel", joon, channel)), "userName"), "Mina");
  EXPECT_EQ(FailType(m_kAccount.UpdateChannel(Post("user/updateChannel", joon, channel))), 2);
  struct Bad {
    const char* body;
    int fail;
  };
  for (const Bad& bad : {Bad{R"({"channel":[1]})", 98}, Bad{R"({"channel":[1,""]})", 98}, Bad{"{}", 98}}) {
    SCOPED_TRACE(bad.body);
    EXPECT_EQ(FailType(m_kAccount.UpdateChannel(Post("user/updateChannel", joon, bad.body))), bad.fail);
  }
  EXPECT_EQ(FailType(m_kAccount.UpdateChannel(Post("user/updateChannel", "no-such-session", channel))), 94);
}

TEST_F(SandboxAccountTest, ATransferIdTakesTheAccountOverToAnotherDevice) {
  const std::string mina = Guest("guest-1", "Mina");
  const std::string phone = Guest("guest-2", "NewPhone");
  const std::string pair = R"({"id":"mina01","pw":"s3cret!"})";
  EXPECT_EQ(FailType(m_kAccount.SetIdPw(Post("user/setIdPw", mina, pair))), 0);
  EXPECT_EQ(m_kAccount.TransferIdOf(m_kSandbox.FindPlayer(0, "guest-1")->srl), "mina01");
  // Someone else cannot take the same id.
  EXPECT_EQ(FailType(m_kAccount.SetIdPw(Post("user/setIdPw", phone, R"({"id":"mina01","pw":"other"})"))), 1);

  // A wrong password gets the same type 1 as the unknown id below.
  EXPECT_EQ(FailType(m_kAccount.FindAccount(Post("user/findAccount", phone, R"({"id":"mina01","pw":"wrong"})"))), 1);
  EXPECT_EQ(RetText(m_kAccount.FindAccount(Post("user/findAccount", phone, pair)), "nickName"), "Mina");
  EXPECT_EQ(FailType(m_kAccount.ChangeAccount(Post("user/changeAccount", phone, R"({"id":"nobody","pw":"x"})"))), 1);
  EXPECT_EQ(FailType(m_kAccount.ChangeAccount(Post("user/changeAccount", phone, pair))), 0);
  // The new phone's sign-in now opens Mina's account.
  ASSERT_TRUE(m_kSandbox.FindPlayer(0, "guest-2").has_value());
  // The channel key is still guest-2, but the name behind it has changed from NewPhone to Mina:
  // the sign-in was moved, not the player's data copied under a new name.
  EXPECT_EQ(m_kSandbox.FindPlayer(0, "guest-2")->name, "Mina");
}

TEST_F(SandboxAccountTest, ThePasswordIsKeptOnlyAsASlowSaltedHash) {
  standin::StandinServer server([] {
    standin::StandinOptions options;
    options.aesKey = "0123456789abcdef";
    options.aesIv = "fedcba9876543210";
    return options;
  }());
  m_kSandbox.Install(server);
  m_kAccount.Install(server);
  const std::string mina = Guest("guest-1", "Mina");
  // Taking the handler from the server runs the installed route, which is what leaves a post to
  // search below.
  server.GetApiHandler("user/setIdPw")(Post("user/setIdPw", mina, R"({"id":"mina01","pw":"s3cret!"})"));
  const standin::SandboxPlayerState state = *m_kSandbox.FindPlayer(0, "guest-1");
  // The salt differs from the fixed one below, so the expected hash is worked out again from the
  // stored salt.
  EXPECT_EQ(state.transferHash, standin::SandboxAccount::HashPassword(state.transferSalt, "s3cret!"));
  EXPECT_EQ(state.transferSalt.size(), 32u);
  EXPECT_EQ(standin::StateToJson(state).find("s3cret!"), std::string::npos);
  // PBKDF2-HMAC-SHA256 at 100000 rounds, as Python's hashlib.pbkdf2_hmac gives it.
  EXPECT_EQ(standin::SandboxAccount::HashPassword("00112233445566778899aabbccddeeff", "s3cret!"),
            "1867103ef39b3902259e6395c144c48df9d996c10230f537c50fce4e7c7d98d2");
  const std::vector<standin::SandboxPost> posts = m_kSandbox.Posts();
  // Without this check an empty list would let the loop pass with nothing searched.
  ASSERT_FALSE(posts.empty());
  for (const standin::SandboxPost& post : posts) EXPECT_EQ(post.json.find("s3cret!"), std::string::npos) << post.json;
}

TEST_F(SandboxAccountTest, DroppingOutDeletesThePlayerAndItsTransferId) {
  const std::string mina = Guest("guest-1", "Mina");
  // Read before the deletion, since afterwards no player is left to ask for its serial.
  const std::int64_t srl = m_kSandbox.FindPlayer(0, "guest-1")->srl;
  m_kAccount.SetIdPw(Post("user/setIdPw", mina, R"({"id":"mina01","pw":"s3cret!"})"));
  EXPECT_EQ(FailType(m_kAccount.DropOut(Post("user/dropout", mina, "{}"))), 0);
  EXPECT_TRUE(m_kSandbox.Players().empty());
  EXPECT_EQ(m_kAccount.TransferIdOf(srl), "");
  // The session went with the player, so the repeat fails as an unknown session.
  EXPECT_EQ(FailType(m_kAccount.DropOut(Post("user/dropout", mina, "{}"))), 94);
}

}  // namespace
