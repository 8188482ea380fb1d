/*
 * Stands in for a purchasing store inside the process, with outcomes picked by settings.
 * Initialize and InitiatePurchase only note what was asked; Poll later turns the notes into
 * listener callbacks, startup first and purchases from the following Poll on. A purchase the store
 * takes becomes an entry of m_lPending, and changes to that list made by adding, completing or
 * confirming are saved to a text file. SetStorageFolder replaces the list with what the file
 * holds, so transactions added before that call are dropped from memory.
 */
#include "platform/sdk/StoreSdk.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/Config.h"
#include "platform/Device.h"
#include "platform/sdk/SdkLog.h"

namespace platform::sdk {

namespace {
constexpr std::string_view kKind = "store";
constexpr const char* kFileName = "store-transactions.txt";

/// Ids the store accepts in its file: letters, digits and ". _ -" (at most 128).
bool IsPlainId(std::string_view id) {
  if (id.empty() || id.size() > 128) return false;
  // Spaces and line breaks fail this test, which matters because Save puts a space between the two
  // ids and a newline after each record.
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}
}  // namespace

void FakeStoreSdk::Initialize(std::vector<StoreProduct> products, StoreListener listener) {
  std::string ids;
  for (const StoreProduct& product : products) {
    // A consumable "a" and a non-consumable "b" are logged as "a,b(non-consumable)". The text has
    // to be built before the products are moved out below.
    ids += (ids.empty() ? "" : ",") + product.id + (product.consumable ? "" : "(non-consumable)");
  }
  Record(kKind, "initialize", ids);
  m_lProducts = std::move(products);
  m_kListener = std::move(listener);
  m_isInitPending = true;
}

IStoreSdk::Lookup FakeStoreSdk::FindProduct(const std::string& productId) const {
  // Before a successful start even a registered product is reported as missing. The fake has no
  // product that exists but cannot be bought, so both flags share one value.
  const bool exists = m_isInitialized && std::any_of(m_lProducts.begin(), m_lProducts.end(),
                                                     [&](const StoreProduct& p) { return p.id == productId; });
  return Lookup{exists, exists};
}

void FakeStoreSdk::InitiatePurchase(const std::string& productId) {
  Record(kKind, "purchase", productId);
  // The product is not checked here: an unknown one is queued too and fails in Poll.
  m_lPurchasing.push_back(productId);
}

void FakeStoreSdk::ConfirmPendingPurchase(const std::string& productId) {
  // New entries go to the back, so the first match is the oldest. With A and B both pending for
  // one product, the first call removes A and the second removes B.
  const auto it = std::find_if(m_lPending.begin(), m_lPending.end(),
                               [&](const Transaction& t) { return t.productId == productId; });
  if (it == m_lPending.end()) {
    Record(kKind, "confirm", productId + " none-pending");
    return;
  }
  Record(kKind, "confirm", productId + " " + it->id);
  m_lPending.erase(it);
  Save();
}

void FakeStoreSdk::Poll() {
  if (m_isInitPending) {
    // Cleared before either answer, so a failed start is not reported again by the next Poll; the
    // game has to call Initialize again.
    m_isInitPending = false;
    if (!m_isInitOk) {
      Record(kKind, "event", "initialize-failed");
      if (m_kListener.onInitializeFailed) m_kListener.onInitializeFailed("PurchasingUnavailable");
      return;
    }
    m_isInitialized = true;
    Record(kKind, "event", "initialized");
    if (m_kListener.onInitialized) m_kListener.onInitialized();
    // What an earlier run left pending comes now, in the order it was bought.
    const std::vector<Transaction> pending = m_lPending;
    // Deliver erases completed entries from m_lPending, which would upset a loop over the member
    // itself, hence the copy.
    for (const Transaction& transaction : pending) Deliver(transaction);
    return;
  }
  std::vector<std::string> purchasing;
  // Taking the queue out first means a purchase started inside a callback lands in the emptied
  // member and is answered by the next Poll, not by this loop.
  purchasing.swap(m_lPurchasing);
  for (const std::string& productId : purchasing) {
    // This also catches purchases made while the store is not initialised, since FindProduct then
    // finds nothing.
    if (!FindProduct(productId).exists) {
      Record(kKind, "event", "purchase-failed " + productId + " ProductUnavailable");
      if (m_kListener.onPurchaseFailed) m_kListener.onPurchaseFailed(productId, "ProductUnavailable");
      continue;
    }
    // The outcome is read now, not when the purchase was started, so changing it in between
    // affects purchases already queued.
    if (m_eOutcome == Outcome::Cancel || m_eOutcome == Outcome::Fail) {
      const std::string reason = m_eOutcome == Outcome::Cancel ? "UserCancelled" : "PaymentDeclined";
      Record(kKind, "event", "purchase-failed " + productId + " " + reason);
      if (m_kListener.onPurchaseFailed) m_kListener.onPurchaseFailed(productId, reason);
      continue;
    }
    AddPendingTransaction(productId);
    // With Outcome::Pending the entry just added stays in the list and the listener hears nothing
    // until a later initialisation.
    if (m_eOutcome == Outcome::Success) Deliver(m_lPending.back());
  }
}

void FakeStoreSdk::Deliver(const Transaction& transaction) {
  Record(kKind, "event", "purchase " + transaction.productId + " " + transaction.id);
  // Without a handler the answer counts as "pending", so the transaction is kept.
  const bool complete =
      m_kListener.processPurchase ? m_kListener.processPurchase(transaction.productId, ReceiptOf(transaction)) : false;
  Record(kKind, "answer", transaction.id + (complete ? " complete" : " pending"));
  if (!complete) return;
  // The argument may be a copy from Poll's startup loop, so the entry to erase is found by its id.
  const auto it = std::find_if(m_lPending.begin(), m_lPending.end(),
                               [&](const Transaction& t) { return t.id == transaction.id; });
  if (it != m_lPending.end()) {
    m_lPending.erase(it);
    Save();
  }
}

std::string FakeStoreSdk::ReceiptOf(const Transaction& transaction) {
  // Built from the inside out: each level becomes a JSON string inside the next, so a reader
  // parses the receipt, then Payload, then json. Token and signature derive from the id ("T1"
  // gives "token-T1" and "signed-T1"), so a repeated delivery carries the same receipt.
  const std::string purchase = "{\"orderId\":" + JsonString(transaction.id) +
                               ",\"packageName\":\"shelter.client\",\"productId\":" +
                               JsonString(transaction.productId) +
                               ",\"purchaseTime\":0,\"purchaseState\":0,\"purchaseToken\":" +
                               JsonString("token-" + transaction.id) + "}";
  const std::string payload =
      "{\"json\":" + JsonString(purchase) + ",\"signature\":" + JsonString("signed-" + transaction.id) + "}";
  return "{\"Store\":\"GooglePlay\",\"TransactionID\":" + JsonString(transaction.id) +
         ",\"Payload\":" + JsonString(payload) + "}";
}

void FakeStoreSdk::AddPendingTransaction(const std::string& productId) {
  // Adding at the back keeps the list in purchase order, and Poll reads the new entry from there.
  m_lPending.push_back(Transaction{"GPA." + Device::NewRandomId(), productId});
  Save();
}

void FakeStoreSdk::SetStorageFolder(const std::filesystem::path& folder) {
  // An empty folder leaves the path empty, which turns Save and Load into no-ops.
  m_pathFile = folder.empty() ? std::filesystem::path() : folder / kFileName;
  // Load appends, so without this a second call with the same folder would hold each transaction
  // twice.
  m_lPending.clear();
  Load();
}

void FakeStoreSdk::Save() const {
  if (m_pathFile.empty()) return;
  std::string text;
  for (const Transaction& t : m_lPending) text += t.id + " " + t.productId + "\n";
  try {
    WriteFileAtomically(m_pathFile, text, 0600);
  } catch (const FileWriteError&) {
    // A failed write does not reach the caller. The list in memory is unchanged, and the next Save
    // writes it whole again.
    Record(kKind, "error", "transactions not written");
  }
}

void FakeStoreSdk::Load() {
  if (m_pathFile.empty()) return;
  std::ifstream in(m_pathFile);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Transaction t;
    std::string extra;
    // A damaged line is left out; the others stay.
    if (!(fields >> t.id >> t.productId) || (fields >> extra) || !IsPlainId(t.id) || !IsPlainId(t.productId)) {
      continue;
    }
    m_lPending.push_back(std::move(t));
  }
}

void FakeStoreSdk::ApplyConfig(const Config& config) {
  // A value that Set refuses is ignored here, because its message is dropped; the earlier setting
  // then stays.
  if (const auto init = config.Get("store_init")) Set("init", *init);
  if (const auto purchase = config.Get("store_purchase")) Set("purchase", *purchase);
}

std::string FakeStoreSdk::Set(std::string_view key, std::string_view value) {
  if (key == "init") {
    if (value != "ok" && value != "fail") return "init takes ok or fail";
    m_isInitOk = value == "ok";
    return {};
  }
  if (key == "purchase") {
    if (value == "success") {
      m_eOutcome = Outcome::Success;
    } else if (value == "cancel") {
      m_eOutcome = Outcome::Cancel;
    } else if (value == "fail") {
      m_eOutcome = Outcome::Fail;
    } else if (value == "pending") {
      m_eOutcome = Outcome::Pending;
    } else {
      return "purchase takes success, cancel, fail or pending";
    }
    return {};
  }
  if (key == "pending") {
    // Checked on entry because Load skips ids that fail the same test, so such a transaction would
    // be gone after a restart.
    if (!IsPlainId(value)) return "pending takes a product id";
    AddPendingTransaction(std::string(value));
    return {};
  }
  return "store has init, purchase and pending";
}

}  // namespace platform::sdk
