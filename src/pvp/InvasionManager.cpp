/*
 * Keeps the occupation campaign's state in one instance made on demand and applies the outcome of
 * a battle to it. The table load fills the row list, a panel sets the selection, and
 * ParseOccupationEndData then marks the row, hands rewards on and, after a loss, penalises
 * citizens. GetNowActiveOccupation derives the progress from those marks, so it is not stored
 * separately.
 */
#include "pvp/InvasionManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "data/RewardManager.h"
#include "json/JsonRead.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"

std::unique_ptr<InvasionManager> InvasionManager::s_pInstance;

InvasionManager& InvasionManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<InvasionManager>();
  }
  return *s_pInstance;
}

// References obtained from GetInst dangle after this; the next GetInst call starts with an empty
// list and no selection.
void InvasionManager::Destroy() { s_pInstance.reset(); }

InvasionManager::OccupationDataPtr InvasionManager::GetOccupationData(int id) const {
  for (const auto& row : m_lOccupationDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

// With ids 1 to 3, marks on 1 and 2 give 3; marks on all three give 4, for which GetOccupationData
// returns null.
int InvasionManager::GetNowActiveOccupation() const {
  int lastClear = 0;
  for (const auto& row : m_lOccupationDataList) {
    if (row && row->m_isClear) lastClear = row->m_iId;
  }
  return lastClear + 1;
}

namespace {

/// The request member `key`; missing is a JsonError.
const TolvyJson::PlainValue& Member(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is missing");
  return *value;
}

/// The request's "penaltySrls", read whole.
std::vector<std::int32_t> PenaltySerials(const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainListPtr& list = Member(request, "penaltySrls").GetList();
  if (!list) throw TolvyJson::JsonError("request member \"penaltySrls\" is not a list");
  std::vector<std::int32_t> srls;
  srls.reserve(list->Size());
  for (const TolvyJson::PlainValue& srl : *list) srls.push_back(TolvyJson::ToInt(srl, "penaltySrls"));
  return srls;
}

}  // namespace

void InvasionManager::ParseOccupationEndData(const TolvyJson::JsonObjectCollectionPtr& data,
                                             const TolvyJson::PlainMap& request) {
  // Everything is read first, so a bad member leaves the state as it was.
  const bool isClear = TolvyJson::ToBool(Member(request, "isClear"), "isClear");
  // A win does not look up "penaltySrls", so the request may leave it out then.
  const std::vector<std::int32_t> srls = isClear ? std::vector<std::int32_t>{} : PenaltySerials(request);
  TolvyJson::JsonArrayCollectionPtr rewards;
  if (data) rewards = TolvyJson::ReadOptArray(*data, "rewards");

  // A selection that names no row of the table is skipped.
  if (m_pNowSelectOccupation) {
    // The mark goes on the list's row found by id, because a table load after the selection
    // replaces the row objects. A loss writes false.
    if (const OccupationDataPtr row = GetOccupationData(m_pNowSelectOccupation->m_iId)) row->m_isClear = isClear;
  }
  if (rewards) {
    m_isInvasionGetReward = true;
    RewardManager::GetInst().ParseRewardData(rewards);
  }
  if (!isClear) {
    for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
      if (!citizen || citizen->m_pData->m_iGrade != 2) continue;
      if (std::find(srls.begin(), srls.end(), citizen->m_iId) == srls.end()) continue;
      citizen->m_iHp = 1;
      citizen->m_iRp = 0;
    }
  }
}
