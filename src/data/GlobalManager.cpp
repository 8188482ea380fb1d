/*
 * Looks up tuning constants by key in one lazily created store, with integer reads going through
 * the text lookup first so that a missing key and a malformed number both surface as
 * GlobalConstError.
 */
#include "data/GlobalManager.h"

#include "data/CellKinds.h"

std::unique_ptr<GlobalManager> GlobalManager::s_pInstance;

GlobalManager& GlobalManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<GlobalManager>();
  }
  return *s_pInstance;
}

void GlobalManager::Destroy() { s_pInstance.reset(); }

// The reference points into the map, so it dies with its entry or with Destroy.
const std::string& GlobalManager::GetConstValue(std::string_view key) const {
  const auto it = m_dGlobalMap.find(key);
  if (it == m_dGlobalMap.end()) {
    throw GlobalConstError("global constant '" + std::string(key) + "' is missing");
  }
  return it->second;
}

int GlobalManager::GetConstValue_Int(std::string_view key) const {
  const std::string& value = GetConstValue(key);
  try {
    return cells::ReadInt(value);
  } catch (const CellError& error) {
    throw GlobalConstError("global constant '" + std::string(key) + "': " + error.what());
  }
}
