/*
 * Holds the buff singleton, finds catalogue rows by a linear scan and overwrites the prepare-buff
 * stock with given counts. The lookups return shared pointers to the listed rows themselves, not
 * copies, so ParsePrepareBuff changes the stock by writing through GetPrepareBuffData.
 */
#include "model/BuffManager.h"

#include <utility>

#include "json/JsonRead.h"

std::unique_ptr<BuffManager> BuffManager::s_pInstance;

BuffManager& BuffManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<BuffManager>();
  }
  return *s_pInstance;
}

// Rows still held through a shared pointer survive this, but a reference obtained from GetInst
// dangles.
void BuffManager::Destroy() { s_pInstance.reset(); }

std::shared_ptr<BuffManager::buffData> BuffManager::GetBuffData(std::int32_t id) const {
  for (const auto& row : m_lBuffDataList) {
    // Null entries in the list are skipped, not treated as its end.
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

std::shared_ptr<BuffManager::BuffSetData> BuffManager::GetBuffPackData(std::int32_t id) const {
  for (const auto& row : m_lBuffPackDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

std::shared_ptr<BuffManager::PrepareBuff> BuffManager::GetPrepareBuffData(std::int32_t id) const {
  for (const auto& row : m_lPrepareBuffDataList) {
    if (row && row->m_iId == id) {
      return row;
    }
  }
  return nullptr;
}

void BuffManager::ParsePrepareBuff(const TolvyJson::JsonObjectCollection& datas) {
  // Read every member first so that a bad one leaves the stock untouched.
  std::vector<std::pair<std::int32_t, std::int32_t>> counts;
  for (const auto& member : datas) {
    if (!member) {
      continue;
    }
    const std::int32_t id = TolvyJson::ParseIntText(member->GetName(), "prepareBuffCntPerId member name");
    counts.emplace_back(id, TolvyJson::ToInt(member->GetValue(), member->GetName()));
  }
  for (const auto& [id, count] : counts) {
    if (const auto row = GetPrepareBuffData(id)) {
      // The count replaces the stock and is not added: with 5 in stock, {"3": 2} leaves row 3 at
      // 2, not 7.
      row->m_iCount = count;
    }
  }
}

void BuffManager::ParsePrepareBuffClear() {
  for (const auto& row : m_lPrepareBuffDataList) {
    if (row) {
      // Only the counts are reset; the rows stay listed, so pointers to them remain valid.
      row->m_iCount = 0;
    }
  }
}
