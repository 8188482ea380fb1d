// The changes of the prepare-buff stock that do not come from the server's own counts.
// Stocks stay within the 32-bit range whatever the counts.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "model/BuffManager.h"

namespace {

std::int32_t Clamped(std::int64_t value, std::int64_t low) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void BuffManager::AddPrepareBuff(std::int32_t id, std::int32_t count) {
  if (const auto row = GetPrepareBuffData(id)) {
    row->m_iCount = Clamped(std::int64_t{row->m_iCount} + count, std::numeric_limits<std::int32_t>::min());
  }
}

void BuffManager::MinusPrepareBuff(std::int32_t id, std::int32_t count) {
  if (const auto row = GetPrepareBuffData(id)) {
    row->m_iCount = Clamped(std::int64_t{row->m_iCount} - count, 0);
  }
}
