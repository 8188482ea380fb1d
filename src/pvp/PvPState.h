#pragma once
// The raid and occupation state singletons, as far as the reply routing calls them: the
// readers of the raid and occupation replies and the raid outcome. Their bodies belong to
// the raid and occupation rules and are empty until those are built.
//
// Sections:
//   PvPManager      - the raid state
//   InvasionManager - the occupation state (not reset by the login)

#include <memory>

#include "json/JsonObject.h"
#include "json/PlainValue.h"

class PvPManager {
 public:
  static PvPManager& GetInst();
  /// Drops the singleton; the next GetInst builds an empty one.
  static void Destroy();

  /// The "pvp/battleStart" reply: own citizens' HP, the opponent's floors and gate HP.
  void ParsePvPAttackData(const TolvyJson::JsonObjectCollectionPtr& pData);
  /// The battle result (BP change, gold and items taken); the routing passes isLive true.
  void ParsePvPBattleEnd(const TolvyJson::JsonObjectCollectionPtr& pData, bool isLive);
  /// The "pvp/match" reply's "matched" object; no match when the key is absent.
  void ParsePvPMatchingData(const TolvyJson::JsonObjectCollectionPtr& pData);
  /// The "pvp/getWeeklyRank" reply: the weekly ranking and the previous season's result.
  void ParsePvPRankData(const TolvyJson::JsonObjectCollectionPtr& data);

  /// The raid outcome, read by the "pvp/battleEnd" complete handler.
  bool m_isWin = false;

 private:
  static std::unique_ptr<PvPManager> s_pInstance;
};

class InvasionManager {
 public:
  static InvasionManager& GetInst();
  static void Destroy();

  /// The "occupation/captureStart" reply: stores nothing.
  void ParseOccupationStartData() {}
  /// The "occupation/captureEnd" reply: the outcome of the selected occupation.
  void ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& data, const TolvyJson::PlainMap& request);

 private:
  static std::unique_ptr<InvasionManager> s_pInstance;
};
