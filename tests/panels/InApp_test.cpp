// Store purchases in the lobby through the store stand-in: a purchase sends the sale with its
// Base64 receipt and leaves the transaction pending; the back key does nothing while the
// purchase runs; a store that is not ready, a cancelled or failed purchase, and a product no
// sale sells end in "INAPP_ERROR" with nothing sent (the last leaves the transaction pending).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "frame/LanguageManager.h"
#include "json/JsonText.h"
#include "panels/PanelFixture.h"
#include "platform/crypto/Base64.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/InAppManager.h"

namespace {

using Outcome = platform::sdk::FakeStoreSdk::Outcome;

constexpr const char* kOk = "UI Root/FeedbackPanel/OkBack";
constexpr const char* kLoading = "UI Root/FeedbackPanel/LoadingPanel";

class InAppTest : public paneltest::WithOkCancelActions<paneltest::PanelFixture> {
 protected:
  /// The lobby with the store started.
  LobbyScene_Controller& StartWithStore() {
    LobbyScene_Controller& lobby = StartLobby();
    InAppManager::Instance().Init();
    Tick();
    EXPECT_TRUE(InAppManager::Instance().IsInitialized());
    return lobby;
  }
  std::vector<std::string> Buys() const {
    std::vector<std::string> buys;
    for (const std::string& call : m_pRequests->m_lCalls) {
      if (call.rfind("MarketBuy", 0) == 0) buys.push_back(call);
    }
    return buys;
  }
  bool IsStoreError() const {
    return Shown(kOk) && Label(std::string(kOk) + "/Label") == LanguageManager::GetInst().GetText("INAPP_ERROR");
  }
};

TEST_F(InAppTest, APurchaseSendsItsSaleWithTheReceiptAndTheBackKeyWaitsForIt) {
  LobbyScene_Controller& lobby = StartWithStore();
  lobby.OpenOkCancelPanel("?", UI_OkCancel::State::CitizenKick, false, nullptr);
  Tick();
  InAppManager::Instance().BuyProductID("ruby_550");
  EXPECT_TRUE(InAppManager::Instance().IsBuyRequest());
  EXPECT_TRUE(Shown(kLoading));
  // The back key is lost while the purchase runs: the popup stays.
  m_kDriver.PressBack();
  Tick();
  EXPECT_TRUE(Shown("UI Root/FeedbackPanel/OkCancelBack"));

  Tick();
  EXPECT_FALSE(InAppManager::Instance().IsBuyRequest());
  const std::vector<std::string> buys = Buys();
  ASSERT_EQ(buys.size(), 1u);
  const std::string prefix = "MarketBuy 2 ";
  ASSERT_EQ(buys[0].rfind(prefix, 0), 0u) << buys[0];
  const std::optional<std::string> json = platform::Base64Decode(buys[0].substr(prefix.size()));
  ASSERT_TRUE(json);
  const auto& pending = platform::sdk::FakeStore().PendingTransactions();
  ASSERT_EQ(pending.size(), 1u);
  const std::string id = pending[0].id;
  EXPECT_EQ(*json, R"({"signed_data":{"orderId":")" + id +
                       R"(","packageName":"shelter.client","productId":"ruby_550","purchaseTime":0,"purchaseState":0,)"
                       R"("purchaseToken":"token-)" +
                       id + R"("},"signature":"signed-)" + id + R"(","transactionID":")" + id + R"("})");
  // The purchase is over: the back key works again.
  m_kDriver.PressBack();
  Tick();
  EXPECT_FALSE(Shown("UI Root/FeedbackPanel/OkCancelBack"));
}

TEST_F(InAppTest, WhatEndsAPurchaseWithoutTheServerShowsTheStoreErrorAndSendsNothing) {
  const struct {
    const char* name;
    bool isStoreReady;
    Outcome outcome;
    bool isSaleGone;      // the product's sale left the tables while the store dialog was up
    std::size_t pending;  // transactions the store keeps afterwards
  } cases[] = {
      {"store not ready", false, Outcome::Success, false, 0},
      {"cancelled", true, Outcome::Cancel, false, 0},
      {"failed", true, Outcome::Fail, false, 0},
      {"no sale sells it", true, Outcome::Success, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.isStoreReady) {
      StartWithStore();
    } else {
      StartLobby();
    }
    platform::sdk::FakeStore().SetOutcome(c.outcome);
    InAppManager::Instance().BuyProductID("ruby_100");
    if (c.isSaleGone) {
      auto& sales = MarketManager::GetInst().m_lMarketSaleDataList;
      std::erase_if(sales, [](const auto& sale) { return sale && sale->m_strInAppName == "ruby_100"; });
    }
    Tick(2);
    EXPECT_TRUE(IsStoreError());
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_FALSE(InAppManager::Instance().IsBuyRequest());
    EXPECT_TRUE(Buys().empty());
    EXPECT_EQ(platform::sdk::FakeStore().PendingTransactions().size(), c.pending);
    EXPECT_EQ(platform::sdk::CallsOf("store", "purchase").size(), c.isStoreReady ? 1u : 0u);
  }
}

TEST_F(InAppTest, TheReceiptObjectTakesTheStoresFieldsAndAnythingElseIsAnEmptyObject) {
  const struct {
    std::string receipt;
    const char* object;
  } cases[] = {
      {R"({"TransactionID":"T1","Payload":"{\"json\":\"{\\\"productId\\\":\\\"p\\\"}\",\"signature\":\"S\"}"})",
       R"({"signed_data":{"productId":"p"},"signature":"S","transactionID":"T1"})"},
      {"not json", "{}"},
      {"[1,2]", "{}"},
      {R"({"TransactionID":"T2"})", R"({"signed_data":{},"signature":"","transactionID":"T2"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.receipt);
    EXPECT_EQ(InAppManager::inAppVerifyObject(c.receipt), c.object);
    EXPECT_EQ(platform::Base64Decode(InAppManager::EncodeReceipt(c.receipt)), std::optional<std::string>(c.object));
  }
}

}  // namespace
