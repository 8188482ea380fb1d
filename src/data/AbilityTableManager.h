#pragma once
// A level-keyed list of ability rows. No table fills it and nothing reads it yet; the
// login start creates and destroys it with the other managers.

#include <cstdint>
#include <memory>
#include <vector>

/// Holds the ability rows by level. A plain lazily created singleton.
class AbilityTableManager {
 public:
  /// The abilities of one level.
  class AbilityData {
   public:
    std::int32_t m_iLevel = 0;
    std::int32_t m_iCon = 0;
    std::int32_t m_iStr = 0;
    std::int32_t m_iDex = 0;
    std::int32_t m_iLuck = 0;
    std::int32_t m_iSpeed = 0;
    std::int32_t m_iResist = 0;
  };

  using AbilityDataPtr = std::shared_ptr<AbilityData>;

  /// The manager, created on first use.
  static AbilityTableManager& GetInst();
  /// Drops the singleton; the next GetInst builds an empty manager.
  static void Destroy();

  /// The first row of that level, or null.
  AbilityDataPtr GetAbilityData(std::int32_t level) const;

  /// The ability rows in the order they were added.
  std::vector<AbilityDataPtr> m_lAbilityDataList;

 private:
  static std::unique_ptr<AbilityTableManager> s_pInstance;
};
