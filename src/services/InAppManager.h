#pragma once
// InAppManager: the market's real-money sales through the store SDK, a component on the
// surviving object "InAppHandler". The store products are the sales of buy type 1. A purchase
// runs the store dialog, turns the store receipt into {"signed_data", "signature",
// "transactionID"}, Base64 of its compact JSON, and sends it with "lobby/buyMarketSale"; the
// store transaction stays pending until the server has accepted it, and only then is it
// confirmed on the device. The client grants nothing by itself.
//
// A transaction the store delivers while it starts (left by a server failure or a client
// closed before the reply) is not confirmed on the device: once the lobby or the stage is up
// it goes to the server with its receipt like a new purchase, and is confirmed when the
// server accepts it, or when the server says it has already credited it.
//
// The sales and the request live in layers above; the composition root sets Hooks.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frame/PopupStates.h"
#include "services/SurvivingComponent.h"

class InAppManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "InAppHandler";
  /// The server's failure type for a receipt it has already credited ("already processed").
  static constexpr int kFailAlreadyCredited = 3;

  /// Mode of the purchase flow.
  enum class PurchaseProcessingResultType : int { Initialize = 0, Buy = 1, Restore = 2 };

  /// A market sale of buy type 1, as the store needs it.
  struct StoreSale {
    int m_iId = 0;
    std::string m_strInAppName;
    bool m_isConsumable = true;
    std::string m_strJpPrice;
  };
  struct Hooks {
    /// The buy-type-1 sales in table order.
    std::function<std::vector<StoreSale>()> storeSales;
    /// Sends "lobby/buyMarketSale" {"id", "platformType": 1, "inAppPaidObj"} from the lobby or
    /// the stage; false when neither scene is up.
    std::function<bool(int saleId, const std::string& encoded)> webRequestBuy;
  };
  static Hooks& GetHooks();
  static void ResetHooks();

  static InAppManager& Instance() { return services::SurvivingComponent<InAppManager>::Instance(); }
  static bool HasInstance() { return services::SurvivingComponent<InAppManager>::HasInstance(); }
  static void Destroy() { services::SurvivingComponent<InAppManager>::Destroy(); }

  /// When the player enters the game: starts the store once per process.
  void Init();
  void InitializePurchasing();
  bool IsInitialized() const { return m_isInitialized; }
  /// Starts the store purchase of a product (a sale's "inAppName").
  void BuyProductID(const std::string& productId);
  /// After the server accepted a purchase: closes the loading panel and finishes the
  /// product's pending transaction.
  void ConfirmPendingPurchase(const std::string& productId);
  /// A purchase started by the player is in progress (the lobby ignores the back key).
  bool IsBuyRequest() const { return m_isBuyRequest; }
  /// Restores purchases on the Apple platforms; this platform has none to restore.
  void RestorePurchases();
  /// The server refused a receipt of the product: an already credited one is finished on
  /// the device (it would be sent again at every start); any other stays pending.
  void OnServerRefused(const std::string& productId, int failType);

  PurchaseProcessingResultType GetMode() const { return m_ePurchaseProcessingResultType; }

  /// The receipt object's compact JSON text; "{}" for a receipt that is not JSON.
  static std::string inAppVerifyObject(const std::string& receipt);
  /// Base64 of inAppVerifyObject: the request's "inAppPaidObj".
  static std::string EncodeReceipt(const std::string& receipt);

  void OpenLoadingPanel(const std::string& str);
  void CloseLoadingPanel();
  void OpenOkPanel(const std::string& str, UI_Ok::State state);

  // --- the store listener ---------------------------------------------------------------
  void OnInitializeFailed(const std::string& reason);
  /// True answers "complete", false "pending".
  bool ProcessPurchase(const std::string& productId, const std::string& receipt);
  void OnPurchaseFailed(const std::string& productId, const std::string& reason);
  void OnInitialized();

  void Update() override;

 private:
  void PurchaseResult(const std::string& productId, const std::string& encoded);
  /// The first buy-type-1 sale of the product; false when there is none.
  bool FindSale(const std::string& productId, StoreSale& out) const;
  /// Shows "INAPP_ERROR" and ends the player's purchase.
  void FailPurchase(const std::string& log);

  /// A transaction the store delivered at start-up, waiting for a scene to send it from.
  struct StartDelivery {
    int m_iSaleId = 0;
    std::string m_strEncoded;
  };

  PurchaseProcessingResultType m_ePurchaseProcessingResultType = PurchaseProcessingResultType::Initialize;
  bool m_isBuyRequest = false;
  bool m_isInitialized = false;
  bool m_isStarted = false;
  std::vector<StartDelivery> m_lStartDeliveries;
};
