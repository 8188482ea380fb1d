#pragma once
// Inventory and market panels as far as the common popups call them. The panels fill in
// the behaviour; every operation is virtual so tests can put doubles in their place.

#include <memory>

#include "data/MarketManager.h"
#include "engine/core/Component.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"

/// The market panel, on the instantiated object "MarketListBack(Clone)".
class LobbyScene_MarketPanel : public engine::Component {
 public:
  /// Name of the market panel's object once instantiated.
  static constexpr const char* kObjectName = "MarketListBack(Clone)";

  ~LobbyScene_MarketPanel() override;
  /// Buys a sale by its buy type (gold, rubies or a store purchase); null does nothing.
  virtual void BuyProduct(const std::shared_ptr<MarketManager::MarketSaleData>& /*productData*/) {}
};
