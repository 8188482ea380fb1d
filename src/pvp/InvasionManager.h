#pragma once
// InvasionManager: the occupation campaign's state. The chain of targets read from the
// table "occupations", which of them the player has cleared (from the login reply and the
// end reply), the target chosen for the next battle and whether a clear reward waits for
// the lobby's notice. It also reads the two occupation replies.
//
// The login's reset of the managers leaves this one alone: the table load replaces the
// rows (clearing every mark) and each login reply sets the marks anew.

#include <array>
#include <memory>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"

class InvasionManager {
 public:
  /// One target of the campaign: one row of "occupations"; its constructor sets nothing
  /// beyond the defaults.
  class OccupationData {
   public:
    int m_iId = 0;
    /// Gold needed per citizen to start.
    int m_iGold = 0;
    /// Fuel needed to start.
    int m_iFuel = 0;
    /// The enemy DP pool.
    int m_iTotalDp = 0;
    /// Damage of one enemy hit.
    int m_iAp = 0;
    int m_iUnitCount = 0;
    /// Percent chances of every enemy unit.
    int m_iAvoidRate = 0;
    int m_iCriticalRate = 0;
    std::vector<int> m_aDefaultGenIds;
    /// Mask and suit ids an enemy may wear; 0 = none.
    std::vector<int> m_aMaskIds;
    std::vector<int> m_aSuitIds;
    /// Rows of (reward type, refId, ref).
    std::vector<std::array<int, 3>> m_aRewards;
    /// The player has cleared this target.
    bool m_isClear = false;
    /// A special target: its map cell uses the "maph" pictures.
    bool m_isUniq = false;
    /// Battlefield background 1 to 6.
    int m_iBackGroundId = 0;
  };
  using OccupationDataPtr = std::shared_ptr<OccupationData>;

  /// The occupation state, created on first use.
  static InvasionManager& GetInst();
  static void Destroy();

  /// The first row of that id (linear scan), or null.
  OccupationDataPtr GetOccupationData(int id) const;
  /// The id of the target open for battle: the id of the last cleared row in list order
  /// plus 1, or 1 when none is cleared. Above the last id: the whole chain is cleared.
  int GetNowActiveOccupation() const;

  /// The "occupation/captureStart" reply: stores nothing.
  void ParseOccupationStartData() {}
  /// The "occupation/captureEnd" reply (`data` its "ret", `request` the map sent): the
  /// selected target's clear mark from the request's "isClear"; the reply's "rewards" (when
  /// present) to the reward queue with the pending-notice flag; on a loss HP 1 and RP 0 for
  /// every citizen (grade 2) of the shelter list whose serial the request's "penaltySrls"
  /// names. Everything is read before the first change, so a malformed reply or request
  /// (a JsonError) changes nothing.
  void ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& data, const TolvyJson::PlainMap& request);

  /// Every target, in table order.
  std::vector<OccupationDataPtr> m_lOccupationDataList;
  /// The target chosen in the campaign panels; the battle scene and the end reply read it.
  OccupationDataPtr m_pNowSelectOccupation;
  /// A clear reward arrived and the lobby has not shown its notice yet.
  bool m_isInvasionGetReward = false;

 private:
  static std::unique_ptr<InvasionManager> s_pInstance;
};
