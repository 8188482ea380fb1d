// The character catalogue singleton and its lookups over the character table rows.
// Every lookup scans its list in file order and returns the first row whose key field
// equals the argument, or null when none does.

#include "model/CharacterManager.h"

// Holds the single catalogue object and answers lookups by handing a list and the key field of its
// row type to one shared linear search. GetInst creates the object on first use and Destroy
// releases it, so the lists live exactly as long as that object. The lookups change nothing in the
// catalogue, but the rows they hand out are shared and writable, so a caller's edit shows up in
// later lookups.
std::unique_ptr<CharacterManager> CharacterManager::s_pInstance;

namespace {

/// The first row of `rows` whose field `key` equals `value`, or null.
template <typename Row>
std::shared_ptr<Row> FindFirst(const CharacterManager::RowList<Row>& rows,
                               std::int32_t Row::*key, std::int32_t value) {
  for (const auto& row : rows) {
    // The null test must come first, because an empty entry in the list would otherwise be
    // dereferenced; such entries are skipped. With keys 3, null, 7, 7 and value 7, the third entry
    // is returned and the fourth is never reached.
    if (row && (*row).*key == value) {
      // The result shares ownership with the list, so a row a caller keeps stays valid even after
      // the catalogue is destroyed.
      return row;
    }
  }
  return nullptr;
}

}  // namespace

CharacterManager& CharacterManager::GetInst() {
  if (!s_pInstance) {
    // Runs again after Destroy, so the next call yields a newly constructed catalogue, not the
    // earlier one with its rows.
    s_pInstance = std::make_unique<CharacterManager>();
  }
  return *s_pInstance;
}

// References obtained earlier from GetInst dangle after this, so callers must fetch the instance
// again. Calling it with no instance does nothing.
void CharacterManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<CharacterManager::CharacterGenData> CharacterManager::GetDefaultGenData(
    std::int32_t id) const {
  // The row type is deduced from both the list and the key field, so pairing a list with another
  // row type's field does not compile.
  return FindFirst(m_lDefaultGenDataList, &CharacterGenData::m_iId, id);
}

std::shared_ptr<CharacterManager::CitizenGenData> CharacterManager::GetCitizenGenData(
    std::int32_t id) const {
  return FindFirst(m_lCitizenGenDataList, &CitizenGenData::m_iId, id);
}

std::shared_ptr<CharacterManager::MutationGenData> CharacterManager::GetMutationGenData(
    std::int32_t id) const {
  return FindFirst(m_lMutationGenDataList, &MutationGenData::m_iId, id);
}

std::shared_ptr<CharacterManager::CitizenNamedData> CharacterManager::GetCitizenNamedData(
    std::int32_t id) const {
  return FindFirst(m_lCitizenNamedDataList, &CitizenNamedData::m_iId, id);
}

std::shared_ptr<CharacterManager::MutationGachaData> CharacterManager::GetMutationGachaData(
    std::int32_t id) const {
  return FindFirst(m_lMutationGachaDataList, &MutationGachaData::m_iId, id);
}

std::shared_ptr<CharacterManager::MutationPollutionLevelData>
CharacterManager::GetPollutionLevelData(std::int32_t level) const {
  // Keyed by level, not by id, and matched exactly: a level without its own row gives null, not
  // the nearest lower row.
  return FindFirst(m_lMutationPollutionLevelDataList, &MutationPollutionLevelData::m_iLevel, level);
}

std::shared_ptr<CharacterManager::CitizenGachaData> CharacterManager::GetCitizenGachaData(
    std::int32_t id) const {
  return FindFirst(m_lCitizenGachaDataList, &CitizenGachaData::m_iId, id);
}

std::shared_ptr<CharacterManager::CitizenNamedGachaData>
CharacterManager::GetCitizenNamedGachaData(std::int32_t id) const {
  return FindFirst(m_lCitizenNamedGachaDataList, &CitizenNamedGachaData::m_iId, id);
}

std::shared_ptr<CharacterManager::CitizenRareTypeData> CharacterManager::GetCitizenRareTypeData(
    std::int32_t rareType) const {
  return FindFirst(m_lCitizenRareTypeDataList, &CitizenRareTypeData::m_iRareType, rareType);
}

std::shared_ptr<CharacterManager::AbilityConData> CharacterManager::GetConData(
    std::int32_t con) const {
  // The argument is the ability value itself. If the rows cover 1 to 10, asking for 11 gives null
  // and is not clamped to 10, so callers must handle null.
  return FindFirst(m_lAbilityConDataList, &AbilityConData::m_iValue, con);
}

std::shared_ptr<CharacterManager::AbilityDexData> CharacterManager::GetDexData(
    std::int32_t dex) const {
  return FindFirst(m_lAbilityDexDataList, &AbilityDexData::m_iValue, dex);
}

std::shared_ptr<CharacterManager::AbilityStrData> CharacterManager::GetStrData(
    std::int32_t str) const {
  return FindFirst(m_lAbilityStrDataList, &AbilityStrData::m_iValue, str);
}

std::shared_ptr<CharacterManager::AbilityLuckData> CharacterManager::GetLuckData(
    std::int32_t luck) const {
  return FindFirst(m_lAbilityLuckDataList, &AbilityLuckData::m_iValue, luck);
}

std::shared_ptr<CharacterManager::HairData> CharacterManager::GetHairData(std::int32_t id) const {
  return FindFirst(m_lHairDataList, &HairData::m_iId, id);
}

std::shared_ptr<CharacterManager::FaceData> CharacterManager::GetFaceData(std::int32_t id) const {
  return FindFirst(m_lFaceDataList, &FaceData::m_iId, id);
}

std::shared_ptr<CharacterManager::CitizenLevelData> CharacterManager::GetCitizenLevelData(
    std::int32_t level) const {
  return FindFirst(m_lCitizenLevelDataList, &CitizenLevelData::m_iLevel, level);
}

std::shared_ptr<CharacterManager::MutationCureData> CharacterManager::GetMutationCureData(
    std::int32_t count) const {
  // The cure count must equal a row's count; a count beyond the last row gives null, not the last
  // row.
  return FindFirst(m_lMutationCureDataList, &MutationCureData::m_iCureCnt, count);
}

std::shared_ptr<CharacterManager::HappinessDesire> CharacterManager::GetDesire(
    std::int32_t id) const {
  return FindFirst(m_lHappinessDesire, &HappinessDesire::m_iId, id);
}
