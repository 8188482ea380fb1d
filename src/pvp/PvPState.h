#pragma once
// The raid and occupation state singletons, as far as the reply routing calls them: the
// raid state (pvp/PvPManager.h) and the occupation state.
//
// Sections:
//   InvasionManager - the occupation state (not reset by the login)

#include <array>
#include <memory>
#include <vector>

#include "json/JsonObject.h"
#include "json/PlainValue.h"
#include "pvp/PvPManager.h"

class InvasionManager {
 public:
  /// One occupation area; its constructor sets nothing beyond the defaults.
  class OccupationData {
   public:
    int m_iId = 0;
    int m_iGold = 0;
    int m_iFuel = 0;
    int m_iTotalDp = 0;
    int m_iAp = 0;
    int m_iUnitCount = 0;
    int m_iAvoidRate = 0;
    int m_iCriticalRate = 0;
    std::vector<int> m_aDefaultGenIds;
    std::vector<int> m_aMaskIds;
    std::vector<int> m_aSuitIds;
    /// Rows of (type, refId, amount).
    std::vector<std::array<int, 3>> m_aRewards;
    /// The area has been taken.
    bool m_isClear = false;
    bool m_isUniq = false;
    int m_iBackGroundId = 0;
  };

  /// The occupation state, created on first use; the login does not reset it.
  static InvasionManager& GetInst();
  static void Destroy();

  /// The area row of that id (linear scan), or null.
  std::shared_ptr<OccupationData> GetOccupationData(int id) const;

  /// The "occupation/captureStart" reply: stores nothing.
  void ParseOccupationStartData() {}
  /// The "occupation/captureEnd" reply: the outcome of the selected occupation.
  void ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& data, const TolvyJson::PlainMap& request);

  /// The "occupations" rows.
  std::vector<std::shared_ptr<OccupationData>> m_lOccupationDataList;
  /// Set when a "occupation/captureEnd" reply carried rewards.
  bool m_isInvasionGetReward = false;

 private:
  static std::unique_ptr<InvasionManager> s_pInstance;
};
