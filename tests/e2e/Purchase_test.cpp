// Store purchases from end to end: the real client with its store stand-in against the
// sandbox over loopback. A returning player buys a store sale by taps in the lobby's market:
// the receipt goes to the server once and the transaction is confirmed after the reply. A
// purchase whose reply never reaches the client (killed between request and reply) stays
// pending in the store and is delivered at the next start, once; one whose reply comes after
// the time-out is sent again from the retry popup. The same receipt sent twice is credited
// once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "net/PlayerManager.h"
#include "standin-server/SandboxMarket.h"
#include "standin-server/SandboxState.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;

constexpr const char* kMarket = "UI Root/MarketBackPanel/MarketListBack(Clone)";
constexpr const char* kRetryOk = "UI Root/FeedbackPanel/OkCancelBack/OkBtn";
/// The paid rubies of sale 2 ("ruby_550"): 500 and its bonus of 50.
constexpr std::int64_t kRubies550 = 550;

/// Into the lobby as a returning player, then the market from the rubies' "+" and a tap on
/// the store sale `saleId`'s card, which goes to the store and then to the server.
std::string EnterAndBuy(int saleId) {
  const std::string card = std::string(kMarket) + "/MarketList/Table/RubyBack/Grid/Sale" + std::to_string(saleId);
  return testsupport::ReturningLogin() +
         "wait idle 15\n"
         "tap \"UI Root/BasicPanel/Goods/RubyPlusBtn\"\n"
         "wait tappable \"" + card + "\" 10\n"
         "tap \"" + card + "\"\n";
}

/// The reward card of a purchase answered: revealed (the rubies reach the wallet), then
/// closed.
const std::string kTakeTheCard =
    "wait tappable \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\" 10\n"
    "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
    "wait 2\n"
    "tap \"UI Root/RewardBackPanel/RewardResultBack(Clone)/TapArea\"\n"
    "wait 1\n";

/// Into the lobby as a returning player, then `seconds` of play and every request answered.
std::string EnterAndWait(int seconds) {
  return testsupport::ReturningLogin() + "wait " + std::to_string(seconds) +
         "\nwait idle 15\n";
}

class PurchaseRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  /// Plays `script` on the same device after a pause: the same login twice within a second
  /// would count as a double send.
  e2etest::ScriptRun RunAgain(const std::string& script, std::function<void()> beforeTearDown = {}) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    return Run(script, std::move(beforeTearDown));
  }

  /// How often the player bought the sale, as the sandbox keeps it.
  int Bought(std::int64_t srl, int saleId) const {
    const std::optional<standin::SandboxPlayerState> player = m_kSandbox.Store().Find(srl);
    if (!player) return -1;
    const auto it = player->marketBuyCounts.find(saleId);
    return it != player->marketBuyCounts.end() ? it->second : 0;
  }

  /// The receipt ("inAppPaidObj") of each purchase the server received, in order.
  std::vector<std::string> Receipts() const {
    std::vector<std::string> receipts;
    for (const auto& request : m_pServer->ApiRequests()) {
      if (request.api != "lobby/buyMarketSale") continue;
      const std::optional<TolvyJson::PlainValue> body = TolvyJson::ReadPlainJson(request.json);
      const TolvyJson::PlainValue* paid = body && body->IsMap() ? body->GetMap()->Find("inAppPaidObj") : nullptr;
      receipts.push_back(paid != nullptr && paid->GetString() != nullptr ? *paid->GetString() : std::string());
    }
    return receipts;
  }
  std::size_t BuyRequests() const { return Receipts().size(); }

  /// Lets the sandbox answer the purchase, its first reply reaching the client only after
  /// `delaySeconds`; `isCredited` false: the first purchase never reaches the sandbox.
  void LoseTheFirstReply(bool isCredited, double delaySeconds) {
    auto isFirst = std::make_shared<bool>(true);
    m_pServer->SetApiHandler("lobby/buyMarketSale", [this, isCredited, isFirst, delaySeconds](const standin::ReceivedRequest& r) {
      if (!*isFirst) return m_kMarket.BuyMarketSale(r);
      *isFirst = false;
      standin::ScriptedReply reply = isCredited ? m_kMarket.BuyMarketSale(r) : standin::ScriptedReply{};
      reply.delaySeconds = delaySeconds;
      return reply;
    });
  }

  /// A purchase by taps whose reply the client never sees (the script ends first);
  /// `isCredited`: whether the server had credited it by then. The next start sends the same
  /// receipt again, which is credited once. `isRefusedNext`: the next start finds the server
  /// refusing it as already processed (its retry window over).
  void LoseTheReplyThenStartAgain(bool isCredited, bool isRefusedNext = false) {
    const std::int64_t srl = RegisterGuest();
    ASSERT_NE(srl, 0);
    const std::int64_t paidBefore = State(srl)->payRuby;
    LoseTheFirstReply(isCredited, 30.0);
    // The script ends (the client goes) while the request waits for its reply.
    const e2etest::ScriptRun killed = RunAgain(EnterAndBuy(2) + "wait 2\n");
    ASSERT_EQ(killed.code, App::kExitOk) << killed.full;
    EXPECT_TRUE(killed.FullHas("sdk store purchase ruby_550")) << killed.full;
    EXPECT_EQ(BuyRequests(), 1u);
    EXPECT_EQ(killed.full.find("sdk store confirm"), std::string::npos) << killed.full;
    EXPECT_EQ(Bought(srl, 2), isCredited ? 1 : 0);
    if (isRefusedNext) {
      m_pServer->SetApiHandler("lobby/buyMarketSale", [](const standin::ReceivedRequest&) {
        return standin::ScriptedReply::Envelope(R"({"err":{"type":3}})");
      });
    }

    // The next start: the store hands the transaction over, it goes to the server with its
    // receipt once the lobby stands, and it is confirmed by the answer.
    std::int64_t clientPaid = -1;
    const e2etest::ScriptRun next = RunAgain(EnterAndWait(3) + (isRefusedNext ? "" : kTakeTheCard),
                                             [&clientPaid] { clientPaid = PlayerManager::GetInst().m_iPayRuby; });
    ASSERT_EQ(next.code, App::kExitOk) << next.full;
    ASSERT_EQ(BuyRequests(), 2u);
    EXPECT_EQ(Receipts()[0], Receipts()[1]) << "the same receipt, sent again";
    EXPECT_FALSE(Receipts()[0].empty());
    // Paid once: a retry of the credited one gets its first reply again.
    EXPECT_EQ(Bought(srl, 2), 1);
    EXPECT_EQ(State(srl)->payRuby, paidBefore + kRubies550);
    EXPECT_TRUE(next.FullHas("sdk store event purchase ruby_550")) << next.full;
    EXPECT_EQ(next.full.find("sdk attribution purchase"), std::string::npos);
    if (isRefusedNext) {
      // Refused as processed: the player is told, and the device finishes the transaction,
      // which would otherwise go out again at every start.
      EXPECT_TRUE(next.Has("reply lobby/buyMarketSale fail 3\npopup Ok Normal")) << next.full;
    } else {
      EXPECT_TRUE(next.Has("reply lobby/buyMarketSale ok")) << next.full;
      EXPECT_EQ(clientPaid, State(srl)->payRuby);
    }
    EXPECT_NE(next.full.find("sdk store confirm ruby_550 GPA."), std::string::npos) << next.full;

    // Delivered once: a third start sends nothing.
    const e2etest::ScriptRun third = RunAgain(EnterAndWait(2));
    ASSERT_EQ(third.code, App::kExitOk) << third.full;
    EXPECT_EQ(BuyRequests(), 2u);
  }
};

TEST_F(PurchaseRoadTest, AStoreSaleIsSentOnceWithItsReceiptAndConfirmedAfterTheReply) {
  const std::int64_t srl = RegisterGuest();
  ASSERT_NE(srl, 0);
  const std::int64_t paidBefore = m_kSandbox.Store().Find(srl)->payRuby;
  const e2etest::ScriptRun run = RunAgain(EnterAndBuy(1) + "wait 3\nwait idle 15\n");
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_EQ(BuyRequests(), 1u);
  EXPECT_EQ(Bought(srl, 1), 1);
  EXPECT_EQ(m_kSandbox.Store().Find(srl)->payRuby, paidBefore + 100);
  const std::size_t event0 = run.full.find("sdk store event purchase ruby_100 ");
  ASSERT_NE(event0, std::string::npos) << run.full;
  const std::size_t idAt = event0 + std::string("sdk store event purchase ruby_100 ").size();
  const std::string transaction = run.full.substr(idAt, run.full.find('\n', idAt) - idAt);
  // Store purchase, attribution event, request, reply, then the confirmation.
  const std::size_t purchase = run.full.find("sdk store purchase ruby_100");
  const std::size_t event = run.full.find("sdk attribution purchase 1 ruby_100 120 1 JPY");
  const std::size_t request = run.full.find("request lobby/buyMarketSale");
  const std::size_t reply = run.full.find("reply lobby/buyMarketSale ok");
  const std::size_t confirm = run.full.find("sdk store confirm ruby_100 " + transaction);
  ASSERT_NE(confirm, std::string::npos) << run.full;
  EXPECT_LT(purchase, event);
  EXPECT_LT(event, request);
  EXPECT_LT(request, reply);
  EXPECT_LT(reply, confirm);

  // Nothing is left pending: the next start sends nothing.
  const e2etest::ScriptRun next = RunAgain(EnterAndWait(2));
  ASSERT_EQ(next.code, App::kExitOk) << next.full;
  EXPECT_EQ(BuyRequests(), 1u);
}

TEST_F(PurchaseRoadTest, APurchaseThatNeverReachedTheServerIsDeliveredAtTheNextStartOnce) {
  LoseTheReplyThenStartAgain(false);
}

TEST_F(PurchaseRoadTest, APurchaseCreditedBeforeTheClientWentIsFinishedAtTheNextStartNotPaidTwice) {
  LoseTheReplyThenStartAgain(true);
}

TEST_F(PurchaseRoadTest, AReceiptTheServerRefusesAsProcessedIsShownAndFinishedOnTheDevice) {
  LoseTheReplyThenStartAgain(true, true);
}

TEST_F(PurchaseRoadTest, AReceiptWhoseReplyIsLostIsSentAgainFromTheRetryPopupAndCreditedOnce) {
  const std::int64_t srl = RegisterGuest();
  ASSERT_NE(srl, 0);
  const std::int64_t paidBefore = State(srl)->payRuby;
  // The server credits the first, whose reply comes after the client's time-out; the
  // player's tap on the retry popup sends the same receipt again.
  LoseTheFirstReply(true, 12.0);
  std::int64_t clientPaid = -1;
  const e2etest::ScriptRun run = RunAgain(EnterAndBuy(2) + "wait tappable \"" + kRetryOk + "\" 30\n" + "tap \"" +
                                              kRetryOk + "\"\nwait idle 30\n" + kTakeTheCard,
                                          [&clientPaid] { clientPaid = PlayerManager::GetInst().m_iPayRuby; });
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  ASSERT_EQ(BuyRequests(), 2u);
  EXPECT_EQ(Receipts()[0], Receipts()[1]);
  EXPECT_TRUE(run.Has("reply lobby/buyMarketSale ok")) << run.full;
  EXPECT_EQ(Bought(srl, 2), 1);
  EXPECT_EQ(State(srl)->payRuby, paidBefore + kRubies550);
  EXPECT_EQ(clientPaid, State(srl)->payRuby);
  EXPECT_NE(run.full.find("sdk store confirm ruby_550 GPA."), std::string::npos) << run.full;

  // Finished: the next start sends nothing.
  const e2etest::ScriptRun next = RunAgain(EnterAndWait(2));
  ASSERT_EQ(next.code, App::kExitOk) << next.full;
  EXPECT_EQ(BuyRequests(), 2u);
}

}  // namespace
