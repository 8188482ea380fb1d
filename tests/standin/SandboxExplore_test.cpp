// The sandbox's expedition start: who may leave, the prepare-buff stock and the reply.

#include "standin-server/SandboxExplore.h"

#include <gtest/gtest.h>

#include <string>

#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

standin::ReceivedRequest Start(const std::string& sessId, const std::string& json) {
  standin::ReceivedRequest r;
  r.method = "POST";
  r.type = "play";
  r.api = "explore/start";
  r.json = json;
  r.decrypted = true;
  r.sessId = sessId;
  return r;
}

PlainMap Envelope(const standin::ScriptedReply& reply) {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(reply.envelope);
  return value && value->IsMap() ? *value->GetMap() : PlainMap();
}

int FailType(const standin::ScriptedReply& reply) {
  const PlainMap envelope = Envelope(reply);
  const PlainValue* err = envelope.Find("err");
  return err == nullptr ? -1 : static_cast<int>(*err->GetMap()->Find("type")->GetInteger());
}

std::string Body(long long citizen, int map, const std::string& buffs) {
  return R"({"characterSrl":)" + std::to_string(citizen) + R"(,"mapId":)" + std::to_string(map) +
         R"(,"prepareBuffIds":)" + buffs + R"(,"playType":1})";
}

class SandboxExploreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const standin::SandboxPlayer added = m_kSandbox.AddPlayer(0, "guest-1", "Tester");
    // A login gives the player its session.
    standin::ReceivedRequest login;
    login.api = "login";
    login.json = R"({"platformType":1,"channel":[0,"guest-1"],"clientVer":"51","assetBundleVer":106,"deviceId":"d",)"
                 R"("email":null,"noahId":""})";
    login.decrypted = true;
    m_kSandbox.Login(login);
    m_kPlayer = *m_kSandbox.FindPlayer(0, "guest-1");
    ASSERT_EQ(added.srl, m_kPlayer.srl);
  }

  standin::Sandbox m_kSandbox;
  standin::SandboxExplore m_kExplore{m_kSandbox};
  standin::SandboxPlayer m_kPlayer;
};

TEST_F(SandboxExploreTest, ACitizenLeavesAndTheChosenBuffsAreSpentOnce) {
  const long long citizen = m_kPlayer.srl * 10 + 2;
  const PlainMap envelope = Envelope(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(citizen, 100, "[1]"))));
  const PlainMap& character = *envelope.Find("ret")->GetMap()->Find("character")->GetMap();
  EXPECT_TRUE(*character.Find("isExplore")->GetBool());
  EXPECT_EQ(*character.Find("lastExploreMapId")->GetInteger(), 100);
  const PlainMap& stock =
      *envelope.Find("global")->GetMap()->Find("onUser")->GetMap()->Find("prepareBuffCntPerId")->GetMap();
  EXPECT_EQ(*stock.Find("1")->GetInteger(), 1);
  EXPECT_EQ(*stock.Find("2")->GetInteger(), 1);
  EXPECT_EQ(m_kExplore.CitizensOut(m_kPlayer.srl).count(citizen), 1u);
  EXPECT_EQ(m_kExplore.MapOf(citizen), 100);
  // The same citizen cannot leave twice.
  EXPECT_EQ(FailType(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(citizen, 100, "[]")))), 1);
}

TEST_F(SandboxExploreTest, RefusalsAsATable) {
  const long long citizen = m_kPlayer.srl * 10 + 1;
  const struct {
    const char* what;
    std::string sessId;
    std::string body;
    int failType;
  } cases[] = {
      {"unknown session", "nope", Body(citizen, 100, "[]"), 94},
      {"missing member", m_kPlayer.sessId, R"({"characterSrl":1,"mapId":100,"playType":1})", 98},
      {"not the player's citizen", m_kPlayer.sessId, Body(citizen + 5, 100, "[]"), 1},
      {"the waiting mutant", m_kPlayer.sessId, Body(citizen + 2, 100, "[]"), 1},
      {"a locked map", m_kPlayer.sessId, Body(citizen, 1, "[]"), 2},
      {"a buff without stock", m_kPlayer.sessId, Body(citizen, 100, "[9]"), 3},
      {"more than the stock", m_kPlayer.sessId, Body(citizen, 100, "[2,2]"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailType(m_kExplore.ExploreStart(Start(c.sessId, c.body))), c.failType);
  }
  // The last case spent buff 2 once (one id, one unit, however often it is listed).
  EXPECT_EQ(m_kExplore.PrepareBuffStock(m_kPlayer.srl).at(2), 0);
}

}  // namespace
