// The sandbox's market and ad rewards: the three kinds of sale against the one player state,
// store receipts decoded, checked and credited once, and the video reward.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/JsonText.h"
#include "platform/crypto/Base64.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxMarket.h"
#include "standin-server/SandboxState.h"
#include "standin/SandboxRequests.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

PlainMap Envelope(const standin::ScriptedReply& reply) {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(reply.envelope);
  return value && value->IsMap() ? *value->GetMap() : PlainMap();
}

int FailType(const standin::ScriptedReply& reply) {
  const PlainMap envelope = Envelope(reply);
  const PlainValue* err = envelope.Find("err");
  return err == nullptr ? -1 : static_cast<int>(*err->GetMap()->Find("type")->GetInteger());
}

/// The request value "inAppPaidObj" of a receipt of `product` with `transaction`.
std::string Paid(const std::string& product, const std::string& transaction) {
  return platform::Base64Encode(R"({"signed_data":{"productId":")" + product + R"("},"signature":"sig",)" +
                                R"("transactionID":")" + transaction + R"("})");
}

class SandboxMarketTest : public ::testing::Test {
 protected:
  void SetUp() override { m_iSrl = standintest::AddRin(m_kSandbox); }
  standin::SandboxPlayerState State() const { return *m_kSandbox.Store().Find(m_iSrl); }

  standin::Sandbox m_kSandbox;
  standin::SandboxMarket m_kMarket{m_kSandbox};
  std::int64_t m_iSrl = 0;
};

TEST_F(SandboxMarketTest, EachKindOfSaleTakesItsPriceAndPaysItsRewardAndAReceiptPaysOnce) {
  const std::string receiptA = Paid("ruby_100", "GPA.A");
  const struct {
    std::string body;
    int failType;  // -1: bought
    std::int64_t gold, ruby, payRuby, fuel;
  } cases[] = {
      {R"({"id":99})", standin::kFailMarketSale, 1000, 10, 0, 10},
      {R"({})", 98, 1000, 10, 0, 10},
      {R"({"id":3})", standin::kFailMarketFunds, 1000, 10, 0, 10},      // 300 rubies, 10 held
      {R"({"id":9})", -1, 200, 10, 0, 20},                               // 800 gold for 10 fuel
      {R"({"id":5})", standin::kFailMarketFunds, 200, 10, 0, 20},       // 1000 gold, 200 held
      {R"({"id":1})", standin::kFailMarketCondition, 200, 10, 0, 20},   // no receipt
      {R"({"id":1,"inAppPaidObj":"not*base64"})", standin::kFailMarketCondition, 200, 10, 0, 20},
      {R"({"id":1,"inAppPaidObj":")" + Paid("ruby_550", "GPA.B") + R"("})", standin::kFailMarketCondition, 200, 10, 0,
       20},                                                               // another product's receipt
      {R"({"id":1,"inAppPaidObj":")" + Paid("ruby_100", "") + R"("})", standin::kFailMarketCondition, 200, 10, 0, 20},
      {R"({"id":1,"inAppPaidObj":")" + receiptA + R"("})", -1, 200, 10, 100, 20},
      // The same request again (a retry after a lost reply): its first reply, nothing paid.
      {R"({"id":1,"inAppPaidObj":")" + receiptA + R"("})", -1, 200, 10, 100, 20},
      // The same transaction in another request: already processed.
      {R"({"id":1,"platformType":1,"inAppPaidObj":")" + receiptA + R"("})", standin::kFailMarketRepeat, 200, 10, 100,
       20},
      // 50 rubies, the free ones first, for 5000 gold.
      {R"({"id":4})", -1, 5200, 0, 60, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(FailType(m_kMarket.BuyMarketSale(standintest::Post("lobby/buyMarketSale", c.body))), c.failType);
    const standin::SandboxPlayerState state = State();
    EXPECT_EQ(state.gold, c.gold);
    EXPECT_EQ(state.ruby, c.ruby);
    EXPECT_EQ(state.payRuby, c.payRuby);
    EXPECT_EQ(state.fuel, c.fuel);
  }
  EXPECT_EQ(State().marketBuyCounts, (std::map<int, int>{{1, 1}, {4, 1}, {9, 1}}));
  // The reply: the reward and the sale's new count.
  const PlainMap reply = Envelope(m_kMarket.BuyMarketSale(standintest::Post("lobby/buyMarketSale", R"({"id":9})")));
  const PlainMap& ret = *reply.Find("ret")->GetMap();
  const PlainMap& reward = *ret.Find("rewards")->GetList()->begin()->GetMap();
  EXPECT_EQ(reward.Find("type")->GetInteger(), 12);
  EXPECT_EQ(reward.Find("ref")->GetInteger(), 10);
  EXPECT_EQ(ret.Find("changed")->GetMap()->Find("cnt")->GetInteger(), 2);
  EXPECT_EQ(reply.Find("global"), nullptr);

  // A receipt credited to one player is refused to another.
  const std::int64_t other = m_kSandbox.AddPlayer(0, "guest-2", "Ren").srl;
  m_kSandbox.Store().Edit(other, [](standin::SandboxPlayerState& p) { p.sessId = "s2"; });
  EXPECT_EQ(FailType(m_kMarket.BuyMarketSale(
                standintest::Post("lobby/buyMarketSale", R"({"id":1,"inAppPaidObj":")" + receiptA + R"("})", "s2"))),
            standin::kFailMarketRepeat);
  EXPECT_EQ(m_kSandbox.Store().Find(other)->payRuby, 0);
}

TEST_F(SandboxMarketTest, AWatchedVideoPaysItsGoldIntoTheWalletAndItsReply) {
  const PlainMap reply = Envelope(m_kMarket.RewardAd(standintest::Post("lobby/rewardAd", R"({"adType":1})")));
  EXPECT_EQ(reply.Find("global")->GetMap()->Find("onUser")->GetMap()->Find("gold")->GetInteger(),
            1000 + standin::kAdRewardGold);
  EXPECT_EQ(State().gold, 1000 + standin::kAdRewardGold);
  for (const char* body : {R"({"adType":4})", R"({})", R"({"adType":"1"})"}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(FailType(m_kMarket.RewardAd(standintest::Post("lobby/rewardAd", body))), 98);
  }
  EXPECT_EQ(FailType(m_kMarket.RewardAd(standintest::Post("lobby/rewardAd", R"({"adType":1})", "nobody"))), 94);
}

}  // namespace
