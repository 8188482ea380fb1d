#pragma once
// The market catalogue: the "market_sales" rows with the player's buy counters, and the
// list of sales that the market panel shows.
//
// Sections:
//   BuyType, ProductType - the codes of the "buyType" and "productType" columns
//   MarketSaleData       - one sale row and its runtime buy counters
//   MarketManager        - the singleton: the two lists, the lookup and the buy reply
//                          (MarketManager_Buy.cpp)

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TolvyJson {
class JsonObjectCollection;
}  // namespace TolvyJson

/// The market's sales and the sales on show. A plain lazily created singleton.
class MarketManager {
 public:
  /// How a sale is paid ("buyType").
  enum class BuyType : std::int32_t {
    InApp = 1,  ///< store purchase; the price is a text key of the shown store price
    Ruby = 2,   ///< decimal rubies, free rubies first, then paid rubies
    Gold = 3,   ///< decimal gold
  };

  /// The offer rule of a sale ("productType"); any other value is always offered.
  enum class ProductType : std::int32_t {
    Limited = 1,   ///< value1 end of sale (0: none), value2 most buys (0: no limit)
    Replaced = 2,  ///< after value2 buys the sale of id value1 takes its place
    Renewing = 3,  ///< can be bought again value1 seconds after the last buy
  };

  /// One "market_sales" row. `m_iNowBuyCnt` and `m_iRefreshTs` are not read from the
  /// table: they start at 0 and the login and buy replies set them.
  class MarketSaleData {
   public:
    std::int32_t m_iId = 0;
    /// Look of the product card: 1 normal, 2 rare, 3 unique.
    std::int32_t m_iGrade = 0;
    /// Store product id of a store purchase.
    std::string m_strInAppName;
    /// `RewardManager::Type` of what is sold; also picks the market section.
    std::int32_t m_iRewardType = 0;
    /// What is sold (for a package, its id in "reward_packages").
    std::int32_t m_iRewardRefId = 0;
    std::int32_t m_iRewardRef = 0;
    /// A `BuyType` code.
    std::int32_t m_iBuyType = 0;
    /// For a store purchase a text key of the shown price; otherwise the price as decimal text.
    std::string m_strPrice;
    /// Price in yen, reported with the purchase event of a store purchase.
    std::int32_t m_iJpPrice = 0;
    /// The store product can be bought again.
    bool m_isConsumable = false;
    /// A `ProductType` code with its two operands.
    std::int32_t m_iProductType = 0;
    std::int32_t m_iProductTypeValue1 = 0;
    std::int32_t m_iProductTypeValue2 = 0;
    /// Times bought.
    std::int32_t m_iNowBuyCnt = 0;
    /// Server time in seconds of the last buy.
    std::int32_t m_iRefreshTs = 0;
    std::string m_strImgName;
    /// Shows the "Hot" mark.
    bool m_isHot = false;
    /// Bonus amount shown as "+" and the number; 0 shows none.
    std::int32_t m_iBouns = 0;
    /// Offered at all.
    bool m_isActive = false;
  };

  /// A buy reply for a sale id that the catalogue lacks.
  class MarketDataError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  static MarketManager& GetInst();
  static void Destroy();

  /// Applies a "lobby/buyMarketSale" reply: `data` is its "ret", `productId` the request's
  /// "id". Stores "cnt" and "regTs" of the reply's "changed" when present (both read before
  /// either is stored). The purses are not touched: the reply's "global" block brings the
  /// gold and rubies after the purchase. The reply's reward list is applied before this by
  /// RewardManager::ParseRewardData. An unknown sale id throws MarketDataError.
  void ParseMarketBuy(const TolvyJson::JsonObjectCollection& data, std::int32_t productId);

  /// The first sale with that id (linear scan in file order), or null.
  std::shared_ptr<MarketSaleData> GetMarketSaleData(std::int32_t id) const;

  // --- offer rules (MarketManager_Offer.cpp); `now` is the server time in seconds ---

  /// The sale may be offered now: it is active and, by its product type, a Limited sale
  /// has not ended (value1 0 or at least `now`) and is below its most buys (value2 0 or
  /// more than the buy count), a Replaced sale is below its buys (value2); a Renewing sale
  /// and any other type are always offered.
  bool IsOfferSale(const MarketSaleData& sale, std::int64_t now) const;
  /// What the market shows for the sale: the sale itself when it is offered; for a
  /// Replaced sale bought value2 times, what is shown for the sale of id value1 in its
  /// place (a chain is followed, at most as many steps as there are sales; a missing id
  /// shows nothing); null when nothing is shown.
  std::shared_ptr<MarketSaleData> GetOfferSale(const std::shared_ptr<MarketSaleData>& sale, std::int64_t now) const;
  /// A Renewing sale can be bought again: `now` has reached its last buy plus value1.
  /// Every other sale: true.
  bool IsRenewBuyable(const MarketSaleData& sale, std::int64_t now) const;
  /// A Renewing sale's count as the panel shows it: "<buys>/<value2>"; empty for others.
  std::string GetRenewCountText(const MarketSaleData& sale) const;
  /// Empties m_lRenewMarketSaleData and refills it with what is shown for each sale, in
  /// file order, each shown sale once.
  void RenewMarketSales(std::int64_t now);

  /// The "market_sales" rows in file order.
  std::vector<std::shared_ptr<MarketSaleData>> m_lMarketSaleDataList;
  /// The sales (rows of the list above, shared) that the market panel shows; the panel
  /// empties and refills it each time it opens.
  std::vector<std::shared_ptr<MarketSaleData>> m_lRenewMarketSaleData;

 private:
  static std::unique_ptr<MarketManager> s_pInstance;
};
