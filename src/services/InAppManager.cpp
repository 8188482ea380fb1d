/*
 * Carries a store transaction from the store's callback to the server request and back to its
 * confirmation. InitializePurchasing registers products and listener, BuyProductID opens a
 * purchase, and ProcessPurchase encodes the receipt and lets PurchaseResult route it. The mode
 * last set (Initialize, Buy or Restore) decides that route, so it has to be set before the store
 * can call back. Receipts that cannot be sent yet wait in m_lStartDeliveries until Update finds a
 * scene for them. ConfirmPendingPurchase or OnServerRefused finishes the transaction on the
 * device.
 */
#include "services/InAppManager.h"

#include <utility>

#include "engine/core/LogHub.h"
#include "frame/LanguageManager.h"
#include "json/JsonText.h"
#include "platform/crypto/Base64.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AnalyticsManager.h"
#include "services/ServiceScenes.h"

namespace {

/// The text member `key` of a plain map; "" when absent or not a text.
std::string TextOf(const TolvyJson::PlainMap& map, std::string_view key) {
  const TolvyJson::PlainValue* value = map.Find(key);
  return value != nullptr && value->GetString() != nullptr ? *value->GetString() : std::string();
}

/// The JSON object a text holds; null when it holds none.
TolvyJson::PlainMapPtr ObjectOf(std::string_view text) {
  std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(text);
  if (!value || !value->IsMap()) return nullptr;
  return value->GetMap();
}

}  // namespace

InAppManager::Hooks& InAppManager::GetHooks() {
  static Hooks hooks;
  return hooks;
}

// Leaves both functions empty; the code tests them before calling, so without them no products are
// registered and no receipt is sent.
void InAppManager::ResetHooks() { GetHooks() = Hooks{}; }

// ---- start-up --------------------------------------------------------------------------------

void InAppManager::Init() {
  if (m_isInitialized || m_isStarted) return;
  m_isBuyRequest = false;
  InitializePurchasing();
}

void InAppManager::InitializePurchasing() {
  // Set before the store starts, so that transactions it delivers during start-up are queued and
  // not taken for a player's purchase.
  m_ePurchaseProcessingResultType = PurchaseProcessingResultType::Initialize;
  if (m_isInitialized || m_isStarted) return;
  // Set before the store has answered, so a second call in the meantime does not register the
  // products and listener again.
  m_isStarted = true;
  std::vector<platform::sdk::StoreProduct> products;
  if (GetHooks().storeSales) {
    for (const StoreSale& sale : GetHooks().storeSales()) {
      products.push_back(platform::sdk::StoreProduct{sale.m_strInAppName, sale.m_isConsumable});
    }
  }
  platform::sdk::StoreListener listener;
  // The callbacks hold a Ref and test it, so one that arrives after the component is gone does
  // nothing.
  const engine::Ref<InAppManager> self(this);
  listener.onInitialized = [self] {
    if (InAppManager* manager = self.Get()) manager->OnInitialized();
  };
  listener.onInitializeFailed = [self](const std::string& reason) {
    if (InAppManager* manager = self.Get()) manager->OnInitializeFailed(reason);
  };
  listener.processPurchase = [self](const std::string& productId, const std::string& receipt) {
    InAppManager* manager = self.Get();
    // Without a manager the answer is false, "pending", so the store keeps the transaction.
    return manager != nullptr && manager->ProcessPurchase(productId, receipt);
  };
  listener.onPurchaseFailed = [self](const std::string& productId, const std::string& reason) {
    if (InAppManager* manager = self.Get()) manager->OnPurchaseFailed(productId, reason);
  };
  platform::sdk::Store().Initialize(std::move(products), std::move(listener));
}

void InAppManager::OnInitialized() {
  engine::LogHub::Log("OnInitialized: PASS");
  m_isInitialized = true;
}

void InAppManager::OnInitializeFailed(const std::string& reason) {
  // m_isInitialized stays false, so BuyProductID goes on ending in FailPurchase with its "Not
  // initialized" log.
  engine::LogHub::Log("OnInitializeFailed InitializationFailureReason:" + reason);
}

// ---- purchase --------------------------------------------------------------------------------

void InAppManager::BuyProductID(const std::string& productId) {
  // The flag and the loading panel come first, because each early exit below goes through
  // FailPurchase, which undoes both.
  m_isBuyRequest = true;
  OpenLoadingPanel("");
  m_ePurchaseProcessingResultType = PurchaseProcessingResultType::Buy;
  if (!IsInitialized()) {
    FailPurchase("BuyProductID FAIL. Not initialized.");
    return;
  }
  const platform::sdk::IStoreSdk::Lookup product = platform::sdk::Store().FindProduct(productId);
  // The store must both know the product and offer it for sale; either one missing ends the
  // purchase before the store dialog opens.
  if (!product.exists || !product.availableToPurchase) {
    FailPurchase("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  engine::LogHub::Log("Purchasing product asychronously: '" + productId + "'");
  platform::sdk::Store().InitiatePurchase(productId);
}

void InAppManager::FailPurchase(const std::string& log) {
  // The purchase is over: the back key works again.
  m_isBuyRequest = false;
  CloseLoadingPanel();
  OpenOkPanel(LanguageManager::GetInst().GetText("INAPP_ERROR"), UI_Ok::State::Normal);
  engine::LogHub::Log(log);
}

bool InAppManager::ProcessPurchase(const std::string& productId, const std::string& receipt) {
  PurchaseResult(productId, EncodeReceipt(receipt));
  // A bought or start-up transaction stays pending until the server has accepted it.
  return m_ePurchaseProcessingResultType == PurchaseProcessingResultType::Restore;
}

void InAppManager::PurchaseResult(const std::string& productId, const std::string& encoded) {
  // The store's part is over, so the back key works again. After a successful purchase the loading
  // panel stays open, until ConfirmPendingPurchase closes it.
  m_isBuyRequest = false;
  StoreSale sale;
  const bool found = FindSale(productId, sale);
  switch (m_ePurchaseProcessingResultType) {
    case PurchaseProcessingResultType::Initialize:
      if (found) {
        // Start-up may come before any scene that can send, so the receipt is queued and Update
        // sends it.
        m_lStartDeliveries.push_back(StartDelivery{sale.m_iId, encoded});
      } else {
        // With no sale there is no id to send; the transaction is only noted here, and
        // ProcessPurchase still answers "pending".
        platform::sdk::Record("store", "kept", productId + " no-sale");
      }
      break;
    case PurchaseProcessingResultType::Buy:
      if (!found) {
        // Nothing to send it with: the transaction stays pending for a later start.
        FailPurchase("PurchaseResult: no sale sells " + productId);
        break;
      }
      // Reported once a sale is found, before the server has replied. A receipt queued below is
      // not reported again when Update sends it.
      AnalyticsManager::GetInst().Purchase(std::to_string(sale.m_iId), productId, sale.m_strJpPrice);
      // The first test guards the second, since calling an empty std::function throws. The queue
      // lives in memory only; if the app closes first, the transaction is still pending in the
      // store.
      if (!GetHooks().webRequestBuy || !GetHooks().webRequestBuy(sale.m_iId, encoded)) {
        // No scene to send it from: it goes out as a start-up delivery once there is one.
        m_lStartDeliveries.push_back(StartDelivery{sale.m_iId, encoded});
      }
      break;
    case PurchaseProcessingResultType::Restore:
      break;
  }
}

bool InAppManager::FindSale(const std::string& productId, StoreSale& out) const {
  if (!GetHooks().storeSales) return false;
  // The hook returns a temporary list that ends with the loop, so the match is copied into `out`
  // and not pointed to. When nothing matches, `out` is left as it was.
  for (const StoreSale& sale : GetHooks().storeSales()) {
    if (sale.m_strInAppName == productId) {
      out = sale;
      return true;
    }
  }
  return false;
}

void InAppManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
  m_isBuyRequest = false;
  CloseLoadingPanel();
  OpenOkPanel(LanguageManager::GetInst().GetText("INAPP_ERROR"), UI_Ok::State::Normal);
  engine::LogHub::Log("OnPurchaseFailed: FAIL. Product: '" + productId + "', PurchaseFailureReason: " + reason);
}

void InAppManager::ConfirmPendingPurchase(const std::string& productId) {
  CloseLoadingPanel();
  platform::sdk::Store().ConfirmPendingPurchase(productId);
}

void InAppManager::OnServerRefused(const std::string& productId, int failType) {
  // Type 3 is confirmed, any other type does nothing here. The loading panel is not touched,
  // unlike in ConfirmPendingPurchase.
  if (failType == kFailAlreadyCredited) platform::sdk::Store().ConfirmPendingPurchase(productId);
}

void InAppManager::RestorePurchases() {
  m_ePurchaseProcessingResultType = PurchaseProcessingResultType::Restore;
  if (!IsInitialized()) {
    engine::LogHub::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  engine::LogHub::Log("RestorePurchases FAIL. Not supported on this platform. Current = Android");
}

// ---- the receipt -----------------------------------------------------------------------------

std::string InAppManager::inAppVerifyObject(const std::string& receipt) {
  // The receipt is JSON nested as text: "Payload" is a text holding an object, whose "json" is
  // again a text holding an object. Each level is parsed in turn, and the innermost object becomes
  // "signed_data".
  const TolvyJson::PlainMapPtr root = ObjectOf(receipt);
  if (!root) return "{}";
  TolvyJson::PlainMap object;
  const TolvyJson::PlainMapPtr payload = ObjectOf(TextOf(*root, "Payload"));
  TolvyJson::PlainMapPtr signedData = payload ? ObjectOf(TextOf(*payload, "json")) : nullptr;
  // A missing or unreadable level gives an empty object or an empty text, so all three members are
  // present whenever the receipt itself is an object.
  object.Add("signed_data", signedData ? TolvyJson::PlainValue(signedData) : TolvyJson::PlainValue(TolvyJson::PlainMap{}));
  object.Add("signature", payload ? TextOf(*payload, "signature") : std::string());
  object.Add("transactionID", TextOf(*root, "TransactionID"));
  return TolvyJson::WritePlainJson(TolvyJson::PlainValue(std::move(object)));
}

std::string InAppManager::EncodeReceipt(const std::string& receipt) {
  // A receipt that is not a JSON object becomes "{}" and so goes out as "e30=".
  return platform::Base64Encode(inAppVerifyObject(receipt));
}

// ---- scenes ----------------------------------------------------------------------------------

void InAppManager::OpenLoadingPanel(const std::string& str) { servicescenes::OpenLoadingPanel(str); }

void InAppManager::CloseLoadingPanel() { servicescenes::CloseLoadingPanel(); }

void InAppManager::OpenOkPanel(const std::string& str, UI_Ok::State state) { servicescenes::OpenOkPanel(str, state); }

void InAppManager::Update() {
  // Polled before the queue is checked, so a receipt queued during the poll can go out in the same
  // update.
  platform::sdk::Store().Poll();
  if (m_lStartDeliveries.empty() || !GetHooks().webRequestBuy) return;
  // Each waiting receipt goes out once a scene can send it; the server's reply confirms it.
  std::vector<StartDelivery> waiting;
  // The member list is emptied first, so refused receipts can be put back without changing the
  // list being walked. If the second of three is refused, it alone remains for the next update.
  waiting.swap(m_lStartDeliveries);
  for (StartDelivery& delivery : waiting) {
    if (!GetHooks().webRequestBuy(delivery.m_iSaleId, delivery.m_strEncoded)) {
      m_lStartDeliveries.push_back(std::move(delivery));
    }
  }
}
