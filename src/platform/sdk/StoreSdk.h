#pragma once
// The store purchasing SDK: products registered by id and kind, initialisation with a
// listener, lookup, purchase, and the confirmation that finishes a pending transaction.
// Answers reach the listener from Poll (once a frame), never from inside a call.
//
// A purchase the store has taken stays a pending transaction of the store until the game
// confirms it (or answers its delivery with "complete"); a pending transaction is delivered
// again at the next initialisation, also after the process ended. Its receipt is JSON text:
//   {"Store":"GooglePlay","TransactionID":"<id>","Payload":"<JSON text of
//    {\"json\":\"<JSON text of the purchase data>\",\"signature\":\"<text>\"}>"}
// with the purchase data {"orderId","packageName","productId","purchaseTime",
// "purchaseState":0,"purchaseToken"}.
//
// FakeStoreSdk is the in-process stand-in. Configuration and scripts choose whether the store
// starts ("init") and how the next purchases end ("purchase": success, cancel, fail, or
// pending: taken by the store, delivered only at the next start), and can leave a
// transaction pending for the next start ("pending <product id>"). Its transactions are kept
// in a file of the data folder, like a store account's.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Config;
}

namespace platform::sdk {

/// A product as the game registers it.
struct StoreProduct {
  std::string id;
  bool consumable = true;
};

/// What the store tells the game.
struct StoreListener {
  std::function<void()> onInitialized;
  std::function<void(const std::string& reason)> onInitializeFailed;
  /// A purchase to process: true answers "complete" (the store forgets it), false "pending"
  /// (kept until ConfirmPendingPurchase).
  std::function<bool(const std::string& productId, const std::string& receipt)> processPurchase;
  std::function<void(const std::string& productId, const std::string& reason)> onPurchaseFailed;
};

class IStoreSdk {
 public:
  virtual ~IStoreSdk() = default;

  /// Registers the products and starts the store; answered by onInitialized or
  /// onInitializeFailed, then the pending transactions are delivered.
  virtual void Initialize(std::vector<StoreProduct> products, StoreListener listener) = 0;
  virtual bool IsInitialized() const = 0;
  /// Whether the product is registered, and whether it can be bought now.
  struct Lookup {
    bool exists = false;
    bool availableToPurchase = false;
  };
  virtual Lookup FindProduct(const std::string& productId) const = 0;
  /// Starts the purchase dialog; answered by processPurchase or onPurchaseFailed.
  virtual void InitiatePurchase(const std::string& productId) = 0;
  /// Finishes the oldest pending transaction of the product.
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  virtual void Poll() = 0;
};

class FakeStoreSdk final : public IStoreSdk {
 public:
  enum class Outcome { Success, Cancel, Fail, Pending };
  /// One transaction the store holds.
  struct Transaction {
    std::string id;
    std::string productId;
  };

  void Initialize(std::vector<StoreProduct> products, StoreListener listener) override;
  bool IsInitialized() const override { return m_isInitialized; }
  Lookup FindProduct(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  void Poll() override;

  // --- answers chosen by configuration, tests and scripts ---------------------------------
  /// Where the transactions are kept ("store-transactions.txt"); read at once. Without a
  /// folder they live in memory.
  void SetStorageFolder(const std::filesystem::path& folder);
  void SetInitOk(bool ok) { m_isInitOk = ok; }
  void SetOutcome(Outcome outcome) { m_eOutcome = outcome; }
  /// Adds a pending transaction of the product (delivered at the next initialisation).
  void AddPendingTransaction(const std::string& productId);
  /// Reads "store_init" ("ok"/"fail") and "store_purchase" (success, cancel, fail, pending).
  void ApplyConfig(const Config& config);
  /// A script's "sdk store <key> <value>"; "" when done, else why not.
  std::string Set(std::string_view key, std::string_view value);

  const std::vector<Transaction>& PendingTransactions() const { return m_lPending; }
  /// The receipt text of a transaction.
  static std::string ReceiptOf(const Transaction& transaction);

 private:
  void Save() const;
  void Load();
  /// Delivers one transaction; forgets it when the game answers "complete".
  void Deliver(const Transaction& transaction);

  StoreListener m_kListener;
  std::vector<StoreProduct> m_lProducts;
  std::vector<Transaction> m_lPending;
  std::filesystem::path m_pathFile;
  bool m_isInitOk = true;
  Outcome m_eOutcome = Outcome::Success;
  bool m_isInitialized = false;
  bool m_isInitPending = false;
  /// Products whose purchase dialog is open, answered at the next Poll.
  std::vector<std::string> m_lPurchasing;
};

}  // namespace platform::sdk
