// The sandbox's market and ad rewards: the three kinds of sale against the one player state,
// store receipts decoded, checked and credited once, the limited, follow-up and renewing
// sales, and the video reward.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "json/JsonText.h"
#include "platform/Clock.h"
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
  void SetUp() override {
    m_pClock = &platform::InstallManualClock(1'700'000'000'000);
    m_iSrl = standintest::AddRin(m_kSandbox);
  }
  void TearDown() override { platform::Clock::Reset(); }
  standin::SandboxPlayerState State() const { return *m_kSandbox.Store().Find(m_iSrl); }
  standin::ScriptedReply Buy(const std::string& body) {
    return m_kMarket.BuyMarketSale(standintest::Post("lobby/buyMarketSale", body));
  }

  platform::ManualClock* m_pClock = nullptr;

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
  // A plain sale keeps no count for the client; the totals after the purchase are the
  // server's.
  EXPECT_EQ(ret.Find("changed"), nullptr);
  const PlainMap& onUser = *reply.Find("global")->GetMap()->Find("onUser")->GetMap();
  EXPECT_EQ(onUser.Find("gold")->GetInteger(), 4400);
  EXPECT_EQ(onUser.Find("fuel")->GetInteger(), 30);
  EXPECT_EQ(onUser.Find("ruby")->GetInteger(), 0);
  EXPECT_EQ(onUser.Find("pay_ruby")->GetInteger(), 60);

  // A receipt credited to one player is refused to another.
  const std::int64_t other = m_kSandbox.AddPlayer(0, "guest-2", "Ren").srl;
  m_kSandbox.Store().Edit(other, [](standin::SandboxPlayerState& p) { p.sessId = "s2"; });
  EXPECT_EQ(FailType(m_kMarket.BuyMarketSale(
                standintest::Post("lobby/buyMarketSale", R"({"id":1,"inAppPaidObj":")" + receiptA + R"("})", "s2"))),
            standin::kFailMarketRepeat);
  EXPECT_EQ(m_kSandbox.Store().Find(other)->payRuby, 0);
}

TEST_F(SandboxMarketTest, LimitedFollowUpAndRenewingSalesSellByTheirCountsAndTimes) {
  m_kSandbox.Store().Edit(m_iSrl, [](standin::SandboxPlayerState& p) {
    p.gold = 5000;
    p.ruby = 1000;
    p.payRuby = 0;
  });
  // The package (limited to one buy): its contents one by one, its count and time.
  EXPECT_EQ(Buy(R"({"id":3})").envelope,
            R"({"ret":{"rewards":[{"type":1,"refId":0,"ref":1000},{"type":2,"refId":0,"ref":50},)"
            R"({"type":7,"refId":202,"ref":1}],"changed":{"cnt":1,"regTs":1700000000}},)"
            R"("global":{"onUser":{"ruby":750,"pay_ruby":0,"gold":6000,"fuel":10}}})");
  // The same body again is a new purchase: nothing is replayed for gold and ruby sales.
  const struct {
    const char* what;
    std::int64_t advanceMs;
    std::string body;
    int failType;  // -1: bought
  } cases[] = {
      {"the package is bought out", 0, R"({"id":3})", standin::kFailMarketCondition},
      // Sale 7 is what follows sale 6 once sale 6 is bought; both sell now.
      {"the follow-up's own row sells", 0, R"({"id":7})", -1},
      {"the follow-up sale", 0, R"({"id":6})", -1},
      {"the follow-up sale is replaced", 0, R"({"id":6})", standin::kFailMarketCondition},
      {"its follow-up sells in its place", 0, R"({"id":7})", -1},
      {"a gacha is not drawn", 0, R"({"id":8})", standin::kFailMarketCondition},
      {"a renewing sale", 0, R"({"id":5})", -1},
      {"a second before its wait ends", 86'399'000, R"({"id":5})", standin::kFailMarketCondition},
      {"its wait over", 1000, R"({"id":5})", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_pClock->Advance(c.advanceMs);
    EXPECT_EQ(FailType(Buy(c.body)), c.failType);
  }
  const standin::SandboxPlayerState state = State();
  EXPECT_EQ(state.marketBuyCounts, (std::map<int, int>{{3, 1}, {5, 2}, {6, 1}, {7, 2}}));
  EXPECT_EQ(state.inventory.at(202), 1);
  EXPECT_EQ(state.inventory.at(302), 1);
  EXPECT_EQ(state.inventory.at(303), 2);
  EXPECT_EQ(state.gold, 6000 - 2000);
  EXPECT_EQ(state.ruby, 750 - 80 - 400);
  // The next login tells the client the counts and times of those sales.
  const std::optional<PlainValue> login = TolvyJson::ReadPlainJson(m_kSandbox.LoginReplyJson(state, 0));
  ASSERT_TRUE(login && login->IsMap());
  const PlainValue* once = login->GetMap()->Find("onceMarketSales");
  ASSERT_NE(once, nullptr);
  ASSERT_EQ(once->GetList()->Size(), 3u);
  const PlainMap& renewing = *(*once->GetList())[1].GetMap();
  EXPECT_EQ(renewing.Find("marketSaleId")->GetInteger(), 5);
  EXPECT_EQ(renewing.Find("cnt")->GetInteger(), 2);
  EXPECT_EQ(renewing.Find("regTs")->GetInteger(), 1'700'086'400);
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
