// Store purchases from end to end: the real client with its store stand-in against the
// sandbox over loopback. A returning player buys a store sale in the lobby: the receipt goes
// to the server once and the transaction is confirmed after the reply. A purchase whose reply
// never reaches the client (killed between request and reply) stays pending in the store and
// is delivered at the next start, once.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "e2e/SandboxRoadFixture.h"
#include "engine/core/SceneManager.h"
#include "game/App.h"
#include "net/WebServer.h"
#include "platform/sdk/Sdks.h"
#include "services/InAppManager.h"
#include "standin-server/SandboxMarket.h"
#include "standin-server/SandboxState.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;

/// Buys `product` once, as soon as the lobby stands with no request in flight.
class BuyInLobby : public IAppHost {
 public:
  explicit BuyInLobby(std::string product) : m_strProduct(std::move(product)) {}
  void BeforeFrame() override {
    if (m_isBought || engine::SceneManager::GetActiveSceneName() != "LobbyScene") return;
    if (!InAppManager::Instance().IsInitialized() || WebServer::Instance().GetIsRequesting() ||
        WebServer::Instance().GetQueuedCount() > 0) {
      return;
    }
    m_isBought = true;
    InAppManager::Instance().BuyProductID(m_strProduct);
  }

 private:
  std::string m_strProduct;
  bool m_isBought = false;
};

/// Into the lobby as a returning player, then `seconds` of play and every request answered.
std::string EnterAndWait(int seconds) {
  return testsupport::ReadFile(kContent / "scripts" / "returning.txt") + "wait " + std::to_string(seconds) +
         "\nwait idle 15\n";
}

class PurchaseRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  /// Plays `script` on the same device after a pause: the same login twice within a second
  /// would count as a double send.
  e2etest::ScriptRun RunAgain(const std::string& script, std::shared_ptr<IAppHost> host = nullptr) const {
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    return Run(script, {}, std::move(host));
  }

  /// How often the player bought the sale, as the sandbox keeps it.
  int Bought(std::int64_t srl, int saleId) const {
    const std::optional<standin::SandboxPlayerState> player = m_kSandbox.Store().Find(srl);
    if (!player) return -1;
    const auto it = player->marketBuyCounts.find(saleId);
    return it != player->marketBuyCounts.end() ? it->second : 0;
  }

  std::size_t BuyRequests() const {
    std::size_t count = 0;
    for (const auto& request : m_pServer->ApiRequests()) count += request.api == "lobby/buyMarketSale" ? 1 : 0;
    return count;
  }

  /// A purchase whose reply the client never sees (the script ends first); `isCredited`:
  /// whether the server had credited it by then. The next start delivers it, once.
  /// `isRefusedNext`: the next start finds the server refusing it as already processed (its
  /// retry window over).
  void LoseTheReplyThenStartAgain(bool isCredited, bool isRefusedNext = false) {
    const std::int64_t srl = RegisterGuest();
    ASSERT_NE(srl, 0);
    m_pServer->SetApiHandler("lobby/buyMarketSale", [this, isCredited](const standin::ReceivedRequest& r) {
      standin::ScriptedReply reply = isCredited ? m_kMarket.BuyMarketSale(r) : standin::ScriptedReply{};
      reply.delaySeconds = 30.0;
      return reply;
    });
    // The script ends (the client goes) while the request waits for its reply.
    const e2etest::ScriptRun killed = RunAgain(testsupport::ReadFile(kContent / "scripts" / "returning.txt") + "wait 2\n",
                                               std::make_shared<BuyInLobby>("ruby_550"));
    ASSERT_EQ(killed.code, App::kExitOk) << killed.full;
    EXPECT_EQ(BuyRequests(), 1u);
    EXPECT_EQ(killed.full.find("sdk store confirm"), std::string::npos) << killed.full;
    EXPECT_EQ(Bought(srl, 2), isCredited ? 1 : 0);
    if (isRefusedNext) {
      m_pServer->SetApiHandler("lobby/buyMarketSale", [](const standin::ReceivedRequest&) {
        return standin::ScriptedReply::Envelope(R"({"err":{"type":3}})");
      });
    } else {
      m_kMarket.Install(*m_pServer);
    }

    // The next start: the store hands the transaction over, it goes to the server with its
    // receipt once the lobby stands, and it is confirmed by the answer.
    const e2etest::ScriptRun next = RunAgain(EnterAndWait(3));
    ASSERT_EQ(next.code, App::kExitOk) << next.full;
    EXPECT_EQ(BuyRequests(), 2u);
    // Paid once: a retry of the credited one gets its first reply again.
    EXPECT_EQ(Bought(srl, 2), 1);
    EXPECT_TRUE(next.FullHas("sdk store event purchase ruby_550")) << next.full;
    EXPECT_EQ(next.full.find("sdk attribution purchase"), std::string::npos);
    if (isRefusedNext) {
      // Refused as processed: the player is told, and the device finishes the transaction,
      // which would otherwise go out again at every start.
      EXPECT_TRUE(next.Has("reply lobby/buyMarketSale fail 3\npopup Ok Normal")) << next.full;
    } else {
      EXPECT_TRUE(next.Has("reply lobby/buyMarketSale ok")) << next.full;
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
  const e2etest::ScriptRun run = RunAgain(EnterAndWait(3), std::make_shared<BuyInLobby>("ruby_100"));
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

}  // namespace
