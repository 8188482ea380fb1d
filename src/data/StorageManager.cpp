/*
 * Holds the one mailbox, built on first use; after Destroy() both counters restart at 0.
 */
#include "data/StorageManager.h"

std::unique_ptr<StorageManager> StorageManager::s_pInstance;

StorageManager& StorageManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<StorageManager>();
  }
  return *s_pInstance;
}

void StorageManager::Destroy() { s_pInstance.reset(); }
