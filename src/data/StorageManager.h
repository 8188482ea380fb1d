#pragma once
// The client's copy of the mailbox. So far only the two post counters; the post list, the
// posts to delete and the reply readers join here with the mailbox catalogue.

#include <cstdint>
#include <memory>

class StorageManager {
 public:
  static StorageManager& GetInst();
  static void Destroy();

  /// The server's post count that the local list stands for.
  std::int32_t m_iOldStorageCount = 0;
  /// The post count that the server reports in every reply's "global" block ("postCnt").
  std::int32_t m_iNowStorageCount = 0;

 private:
  static std::unique_ptr<StorageManager> s_pInstance;
};
