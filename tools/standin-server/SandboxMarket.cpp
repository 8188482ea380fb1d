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
  const std::optional<std::string> text = platform::Base64Decode(*paid->GetString());
  if (!text) return {};
  const std::optional<PlainValue> receipt = TolvyJson::ReadPlainJson(*text);
  if (!receipt || !receipt->IsMap()) return {};
  const PlainValue* id = receipt->GetMap()->Find("transactionID");
  const PlainValue* data = receipt->GetMap()->Find("signed_data");
  if (id == nullptr || id->GetString() == nullptr || id->GetString()->empty() || data == nullptr || !data->IsMap()) {
    return {};
  }
  const PlainValue* productId = data->GetMap()->Find("productId");
  if (productId == nullptr || productId->GetString() == nullptr || *productId->GetString() != product) return {};
  return *id->GetString();
}

PlainList OneReward(int type, int refId, int ref) {
  PlainList rewards;
  rewards.Add(PlainMap({{"type", type}, {"refId", refId}, {"ref", ref}}));
  return rewards;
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
    if (!id) return Fail(kFailBadRequest);
    const auto sale = std::find_if(kMarketSales.begin(), kMarketSales.end(),
                                   [&](const SandboxSale& s) { return s.id == *id; });
    if (sale == kMarketSales.end()) return Fail(kFailMarketSale);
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
    switch (sale->rewardType) {
      case 1: player.gold = WalletAdd(player.gold, sale->rewardRef); break;
      case 2: player.ruby = WalletAdd(player.ruby, sale->rewardRef); break;
      case 12: player.fuel = WalletAdd(player.fuel, sale->rewardRef); break;
      case 13: player.payRuby = WalletAdd(player.payRuby, sale->rewardRef); break;
      default: break;
    }
    const int count = ++player.marketBuyCounts[sale->id];
    PlainMap ret;
    ret.Add("rewards", OneReward(sale->rewardType, sale->rewardRefId, sale->rewardRef));
    ret.Add("changed", PlainMap({{"cnt", count}, {"regTs", NowSeconds()}}));
    return Reply(std::move(ret));
  });
}

ScriptedReply SandboxMarket::RewardAd(const ReceivedRequest& request) {
  const std::optional<std::int64_t> adType = RequestInt(request, "adType");
  return m_rSandbox.Store().Transact(request, [&](SandboxPlayerState& player) {
    if (!adType || *adType < 1 || *adType > 3) return Fail(kFailBadRequest);
    player.gold = WalletAdd(player.gold, kAdRewardGold);
    PlainMap ret;
    ret.Add("rewards", OneReward(1, 0, kAdRewardGold));
    return Reply(std::move(ret), PlainMap({{"gold", player.gold}}));
  });
}

}  // namespace standin
