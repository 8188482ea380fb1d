#pragma once
// The sandbox's market and ad rewards, written through the one player state.
//
// Answers "lobby/buyMarketSale" {"id"[, "platformType", "inAppPaidObj"]} for the sales of
// the sample market (kMarketSales):
//   - an unknown session: 94; a payload without an integer "id": 98;
//   - a sale that is not one of them: failure type 4 ("target not found");
//   - a sale the market does not sell now: failure type 1. It sells an active sale, and the
//     follow-up a follow-up sale (product type 2) names once that one is bought its count of
//     times, whatever the follow-up's own flag; a limited sale (1) only before its end time
//     (0: none) with buys left (0: no bound); a renewing sale (3) only its wait in seconds
//     after its last purchase; a gacha (the sandbox draws none) never;
//   - a ruby sale (buy type 2): its price in rubies, free ones first, then paid ones; a gold
//     sale (buy type 3): its price in gold; too little: failure type 2;
//   - a store sale (buy type 1): "inAppPaidObj" must be Base64 of a JSON object with a
//     non-empty "transactionID" text and "signed_data" {"productId": the sale's product}:
//     otherwise failure type 1; a transaction id already credited (by any player): failure
//     type 3 ("already processed"), nothing paid again;
//   - then the sale's goods are paid (a package's contents one by one, kMarketPackages):
//     gold (type 1), free rubies (2), paid rubies (13) and fuel (12) into the wallet, prepare
//     buffs (3) into the stock, items (7) into the inventory, the other kinds only in the
//     reply; the sale's buy count goes up and a limited, follow-up or renewing sale keeps its
//     time (the login reply's "onceMarketSales"). Reply {"ret": {"rewards": [{"type",
//     "refId", "ref"}], "changed": {"cnt", "regTs"} (those three product types only)},
//     "global": {"onUser": {"ruby", "pay_ruby", "gold", "fuel"}}}: the totals after the
//     purchase, which the client shows (its reward cards add nothing the totals hold).
//   A store purchase sent again with its receipt within the store's replay window (a retry
//   after a lost reply) gets the first reply and changes nothing; a gold or ruby sale sent
//   again is bought again.
// Answers "lobby/rewardAd" {"adType": 1, 2 or 3}: kAdRewardGold gold into the wallet:
// {"ret": {"rewards": [{"type": 1, "refId": 0, "ref": kAdRewardGold}]}, "global": {"onUser":
// {"gold": the new total}}}; another ad type or none: 98; an unknown session: 94.

#include <string>
#include <vector>

#include "standin-server/Sandbox.h"

namespace standin {

/// One sale of the sample market table ("market_sales").
struct SandboxSale {
  int id = 0;
  /// 1 store, 2 rubies, 3 gold.
  int buyType = 0;
  std::string inAppName;
  /// Rubies or gold for buy types 2 and 3.
  int price = 0;
  int rewardType = 0;
  int rewardRefId = 0;
  /// The reward's amount, its bonus included.
  int rewardRef = 0;
  /// 0 plain, 1 limited (value1: end time, value2: buys), 2 follow-up (value1: the sale that
  /// follows, value2: buys before it does), 3 renewing (value1: seconds between buys).
  int productType = 0;
  int value1 = 0;
  int value2 = 0;
  bool isActive = true;
};
inline const std::vector<SandboxSale> kMarketSales{
    {1, 1, "ruby_100", 0, 13, 0, 100},
    {2, 1, "ruby_550", 0, 13, 0, 550},
    {3, 2, "", 300, 4, 1, 1, 1, 0, 1},
    {4, 2, "", 50, 1, 0, 5000},
    {5, 3, "", 1000, 3, 1, 3, 3, 86400, 1},
    {6, 2, "", 80, 7, 302, 1, 2, 7, 1},
    {7, 2, "", 200, 7, 303, 1},
    {8, 2, "", 120, 5, 5, 1},
    {9, 3, "", 800, 12, 0, 10},
    {10, 1, "ad_remove", 0, 11, 2, 1},
};
/// One entry of a package ("reward_packages"): package id, reward type, ref id, amount.
struct SandboxPackageGood {
  int id = 0;
  int type = 0;
  int refId = 0;
  int ref = 0;
};
inline const std::vector<SandboxPackageGood> kMarketPackages{
    {1, 1, 0, 1000}, {2, 3, 1, 3}, {1, 2, 0, 50}, {1, 7, 202, 1}, {2, 3, 4, 1},
};
/// Gold a watched video brings.
inline constexpr int kAdRewardGold = 100;

inline constexpr int kFailMarketCondition = 1;
inline constexpr int kFailMarketFunds = 2;
inline constexpr int kFailMarketRepeat = 3;
inline constexpr int kFailMarketSale = 4;

class SandboxMarket {
 public:
  /// `sandbox` keeps the players; it must outlive this object.
  explicit SandboxMarket(Sandbox& sandbox) : m_rSandbox(sandbox) {}

  /// Registers "lobby/buyMarketSale" and "lobby/rewardAd" on `server`.
  void Install(StandinServer& server);
  ScriptedReply BuyMarketSale(const ReceivedRequest& request);
  ScriptedReply RewardAd(const ReceivedRequest& request);

 private:
  Sandbox& m_rSandbox;
};

}  // namespace standin
