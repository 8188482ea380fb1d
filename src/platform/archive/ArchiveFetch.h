#pragma once
// Fetch of an archive by address and version, through the disk cache.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/AsyncOperation.h"
#include "platform/archive/ArchiveCache.h"
#include "platform/archive/TextArchive.h"
#include "platform/http/HttpClient.h"

namespace platform {

/// One archive fetch, an asynchronous operation. On construction it looks in the cache:
/// a readable archive cached under the same address and version completes the fetch at
/// once, without a transfer (an unreadable cached file is dropped). Otherwise it sends an
/// HTTP GET of the address through `client`, which its Poll() moves on; once the reply
/// is a readable archive it is stored in the cache under that version.
///
/// The client and cache must outlive the fetch. Destroying the fetch aborts its transfer.
class ArchiveFetch : public IAsyncOperation {
 public:
  ArchiveFetch(IHttpClient& client, const ArchiveCache& cache, std::string address,
               std::uint32_t version, ArchiveLimits limits = {});

  bool IsDone() const override;

  /// The fetched archive, once done. Throws ArchiveError when no archive can be taken:
  /// a transport error, an HTTP status other than 2xx, a reply that is not a readable
  /// archive, or a call before the fetch is done. The result is kept: later calls return
  /// the same archive (or throw the same way).
  std::shared_ptr<const TextArchive> GetArchive();

  /// True when the archive came from the cache without a transfer.
  bool IsFromCache() const { return m_isFromCache; }

  /// Stops a running transfer; the fetch is then done and GetArchive throws.
  void Abort();

  const std::string& GetAddress() const { return m_strAddress; }
  std::uint32_t GetVersion() const { return m_iVersion; }

 private:
  const ArchiveCache& m_pCache;
  std::string m_strAddress;
  std::uint32_t m_iVersion;
  ArchiveLimits m_kLimits;
  std::unique_ptr<IHttpExchange> m_pExchange;
  std::shared_ptr<const TextArchive> m_pArchive;
  std::string m_strError;
  bool m_isFromCache = false;
  bool m_isFinished = false;
};

}  // namespace platform
