/*
 * Sells the sample market's goods and pays the gold for watched ads, both as transactions on one
 * player's state. A purchase looks up the sale, tests whether it is on offer, takes the payment,
 * pays out the goods and then records the purchase. That record, a count and a time per sale, is
 * what later purchases are tested against, so the offer depends on what the player has bought
 * before. Prices and goods come from the constant tables in the header, and the request only picks
 * the sale and brings the store receipt.
 */
#include "standin-server/SandboxMarket.h"

#include <algorithm>

#include "json/JsonText.h"
#include "platform/crypto/Base64.h"
#include "standin-server/SandboxState.h"
#include "standin-server/SandboxWire.h"

namespace standin {

using namespace wire;

namespace {

/// The receipt's transaction id when "inAppPaidObj" is Base64 of {"transactionID": text,
/// "signed_data": {"productId": `product`}}; "" otherwise.
std::string VerifiedTransaction(const PlainMap& body, const std::string& product) {
  const PlainValue* paid = body.Find("inAppPaidObj");
  if (paid == nullptr || paid->GetString() == nullptr) return {};
  // The text passes through two layers, Base64 and then JSON, and a failure in either ends in the
  // same empty result.
  const std::optional<std::string> text = platform::Base64Decode(*paid->GetString());
  if (!text) return {};
  const std::optional<PlainValue> receipt = TolvyJson::ReadPlainJson(*text);
  if (!receipt || !receipt->IsMap()) return {};
  const PlainValue* id = receipt->GetMap()->Find("transactionID");
  const PlainValue* data = receipt->GetMap()->Find("signed_data");
  // An empty id is refused because the empty string is this function's sign of failure.
  if (id == nullptr || id->GetString() == nullptr || id->GetString()->empty() || data == nullptr || !data->IsMap()) {
    return {};
  }
  const PlainValue* productId = data->GetMap()->Find("productId");
  // The product must match the sale exactly; otherwise a receipt for "ruby_100" would also pay for
  // "ruby_550".
  if (productId == nullptr || productId->GetString() == nullptr || *productId->GetString() != product) return {};
  return *id->GetString();
}

PlainList OneReward(int type, int refId, int ref) {
  PlainList rewards;
  rewards.Add(PlainMap({{"type", type}, {"refId", refId}, {"ref", ref}}));
  return rewards;
}

// The pointer leads into the constant sales table, so it stays valid; null means an unknown id.
const SandboxSale* SaleOf(std::int64_t id) {
  const auto found = std::find_if(kMarketSales.begin(), kMarketSales.end(), [&](const SandboxSale& s) { return s.id == id; });
  return found != kMarketSales.end() ? &*found : nullptr;
}

// Uses find because the player is const here; a sale without an entry has been bought 0 times.
int BoughtOf(const SandboxPlayerState& player, int saleId) {
  const auto found = player.marketBuyCounts.find(saleId);
  return found != player.marketBuyCounts.end() ? found->second : 0;
}

/// Whether the market sells `sale` to `player` at server second `now` (the rules of the
/// header).
bool IsOnSale(const SandboxPlayerState& player, const SandboxSale& sale, std::int64_t now) {
  if (sale.rewardType == 5) return false;
  // Looks for another sale that names this one as its successor and has been bought often enough.
  // Sale 6 names sale 7 with a count of 1, so one purchase of sale 6 makes this true for sale 7.
  const bool isFollowUp = std::any_of(kMarketSales.begin(), kMarketSales.end(), [&](const SandboxSale& other) {
    return other.isActive && other.productType == 2 && other.value1 == sale.id && BoughtOf(player, other.id) >= other.value2;
  });
  if (!sale.isActive && !isFollowUp) return false;
  // A follow-up sale bought out is replaced by its follow-up.
  if (sale.productType == 2 && BoughtOf(player, sale.id) >= sale.value2) return false;
  if (sale.productType == 1) {
    // The end second itself still counts as on sale. Sale 3 has end 0 and count 1: it never
    // expires but can be bought once.
    return (sale.value1 == 0 || sale.value1 >= now) && (sale.value2 == 0 || BoughtOf(player, sale.id) < sale.value2);
  }
  if (sale.productType == 3) {
    const auto last = player.marketBuyTs.find(sale.id);
    // Sale 5 waits 86400 seconds: bought at second 1000, it sells again from 87400. The sum is
    // made in 64 bits because a present-day time plus a long wait could overflow an int.
    return last == player.marketBuyTs.end() || now >= std::int64_t{last->second} + sale.value1;
  }
  return true;
}

/// The goods a sale pays: a package's contents, else its one reward.
std::vector<SandboxPackageGood> GoodsOf(const SandboxSale& sale) {
  // Sale 3 refers to package 1, whose entries are scattered over the table: 1000 gold, 50 free
  // rubies and one item 202.
  std::vector<SandboxPackageGood> goods;
  if (sale.rewardType == 4) {
    for (const SandboxPackageGood& good : kMarketPackages) {
      if (good.id == sale.rewardRefId) goods.push_back(good);
    }
  } else {
    goods.push_back({0, sale.rewardType, sale.rewardRefId, sale.rewardRef});
  }
  return goods;
}

// For buffs and items the index operator creates a missing entry at 0, so a first purchase needs
// no special case.
void PayGood(SandboxPlayerState& player, const SandboxPackageGood& good) {
  switch (good.type) {
    case 1: player.gold = WalletAdd(player.gold, good.ref); break;
    case 2: player.ruby = WalletAdd(player.ruby, good.ref); break;
    case 3: player.prepareBuffs[good.refId] = static_cast<int>(WalletAdd(player.prepareBuffs[good.refId], good.ref)); break;
    case 7: player.inventory[good.refId] = static_cast<int>(WalletAdd(player.inventory[good.refId], good.ref)); break;
    case 12: player.fuel = WalletAdd(player.fuel, good.ref); break;
    case 13: player.payRuby = WalletAdd(player.payRuby, good.ref); break;
    default: break;
  }
}

}  // namespace

void SandboxMarket::Install(StandinServer& server) {
  m_rSandbox.Route(server, "lobby/buyMarketSale", [this](const ReceivedRequest& r) { return BuyMarketSale(r); });
  m_rSandbox.Route(server, "lobby/rewardAd", [this](const ReceivedRequest& r) { return RewardAd(r); });
}

ScriptedReply SandboxMarket::BuyMarketSale(const ReceivedRequest& request) {
  const std::optional<PlainMap> body = RequestMap(request);
  const std::optional<std::int64_t> id = body ? IntMember(*body, "id") : std::nullopt;
  SandboxStore& store = m_rSandbox.Store();
  return store.Transact(request, [&](SandboxPlayerState& player) {
    // Tested inside the transaction, so a refusal by Transact itself, such as for an unknown
    // session, comes before the one for a bad payload.
    if (!id) return Fail(kFailBadRequest);
    const SandboxSale* sale = SaleOf(*id);
    if (sale == nullptr) return Fail(kFailMarketSale);
    if (!IsOnSale(player, *sale, NowSeconds())) return Fail(kFailMarketCondition);
    if (sale->buyType == 1) {
      const std::string transaction = VerifiedTransaction(*body, sale->inAppName);
      if (transaction.empty()) return Fail(kFailMarketCondition);
      // One store transaction pays once, ever.
      if (!store.CreditReceiptOnce(transaction)) return Fail(kFailMarketRepeat);
    } else if (sale->buyType == 2) {
      if (!SpendRubies(player, sale->price)) return Fail(kFailMarketFunds);
    } else {
      if (player.gold < sale->price) return Fail(kFailMarketFunds);
      player.gold -= sale->price;
    }
    PlainList rewards;
    for (const SandboxPackageGood& good : GoodsOf(*sale)) {
      PayGood(player, good);
      rewards.Add(PlainMap({{"type", good.type}, {"refId", good.refId}, {"ref", good.ref}}));
    }
    // Counted for plain sales too, although only the types below get a time. BoughtOf reads this
    // for limits and follow-ups.
    const int count = ++player.marketBuyCounts[sale->id];
    PlainMap ret;
    ret.Add("rewards", std::move(rewards));
    if (sale->productType >= 1 && sale->productType <= 3) {
      const int now = static_cast<int>(NowSeconds());
      player.marketBuyTs[sale->id] = now;
      ret.Add("changed", PlainMap({{"cnt", count}, {"regTs", now}}));
    }
    // Built after the goods are paid, so the totals hold both the price and the reward.
    PlainMap onUser = RubyTotals(player);
    onUser.Add("gold", player.gold);
    onUser.Add("fuel", player.fuel);
    return Reply(std::move(ret), std::move(onUser));
  });
}

ScriptedReply SandboxMarket::RewardAd(const ReceivedRequest& request) {
  const std::optional<std::int64_t> adType = RequestInt(request, "adType");
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    // The three ad types differ in nothing here: each brings the same gold.
    if (!adType || *adType < 1 || *adType > 3) return Fail(kFailBadRequest);
    player.gold = WalletAdd(player.gold, kAdRewardGold);
    PlainMap ret;
    ret.Add("rewards", OneReward(1, 0, kAdRewardGold));
    return Reply(std::move(ret), PlainMap({{"gold", player.gold}}));
  });
}

}  // namespace standin
