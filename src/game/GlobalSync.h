#pragma once
// The "global" block that the game server pushes with any reply: post count, PvP matching,
// the daily reward flag and the player's "onUser" state (currencies, counters, time
// stamps, tutorial and guide progress, the pre-expedition buff stock), with the per-api
// exceptions for gold and rubies and the analytics, achievement, leaderboard and
// notification reports that some keys raise.
//
// The whole block is checked before anything is applied: a member of the wrong kind is a
// JsonError that leaves every manager as it was.

#include <string_view>

#include "json/JsonObject.h"
#include "net/WebServer.h"

class GlobalSync : public IGlobalSync {
 public:
  /// Applies `global` for the request under way (its api path selects the exceptions).
  void ParseGlobalData(WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& global) override;

  /// True when "gold" of "onUser" is not applied for this api.
  static bool IsGoldKept(std::string_view api);
  /// True when "ruby" and "pay_ruby" of "onUser" are not applied for this api.
  static bool IsRubyKept(std::string_view api);

 private:
  /// Reads every key the block may carry with the reader it is applied with; throws on
  /// the first bad one.
  static void Check(const WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& global);
  static void ApplyOnUser(const WebServer::RequestData& request, const TolvyJson::JsonObjectCollection& onUser);
  static void ApplyGold(const WebServer::RequestData& request, int gold);
  /// The alarm bar's guide check, when the lobby's controller is present.
  static void GuideStepClearCheck();
};
