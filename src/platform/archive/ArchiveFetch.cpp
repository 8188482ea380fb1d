/*
 * Gets an archive from the disk cache or, failing that, over HTTP. The constructor either finishes
 * the fetch from the cache or sends the request; the reply is only parsed and stored in the first
 * GetArchive call after the transfer is done. From then on m_isFinished is set and the outcome
 * rests in m_pArchive or m_strError.
 */
#include "platform/archive/ArchiveFetch.h"

namespace platform {

ArchiveFetch::ArchiveFetch(IHttpClient& client, const ArchiveCache& cache, std::string address,
                           std::uint32_t version, ArchiveLimits limits)
    : m_pCache(cache), m_strAddress(std::move(address)), m_iVersion(version), m_kLimits(limits) {
  if (std::optional<std::string> cached = m_pCache.Load(m_strAddress, m_iVersion)) {
    try {
      m_pArchive = std::make_shared<const TextArchive>(TextArchive::FromBytes(*cached, m_kLimits));
      m_isFromCache = true;
      m_isFinished = true;
      return;
    } catch (const ArchiveError&) {
      m_pCache.Remove(m_strAddress, m_iVersion);  // damaged: fetch it again
    }
  }
  m_pExchange = client.CreateGet(m_strAddress);
  m_pExchange->Send();
}

// A cache hit has no exchange, and GetArchive drops it after use, so the flag must be tested
// first.
bool ArchiveFetch::IsDone() const { return m_isFinished || (m_pExchange && m_pExchange->IsDone()); }

std::shared_ptr<const TextArchive> ArchiveFetch::GetArchive() {
  if (!m_isFinished) {
    if (!IsDone()) {
      throw ArchiveError("archive fetch of " + m_strAddress + " is not done");
    }
    // Set before the reply is examined, so that later calls skip this block and repeat the kept
    // result.
    m_isFinished = true;
    const int status = m_pExchange->GetStatusCode();
    // The transport error goes first, so its text is reported in preference to a status code.
    if (!m_pExchange->GetErrorText().empty()) {
      m_strError = "archive download of " + m_strAddress + " failed: " + m_pExchange->GetErrorText();
    } else if (status < 200 || status > 299) {
      m_strError = "archive download of " + m_strAddress + " failed: HTTP status " +
                   std::to_string(status);
    } else {
      try {
        m_pArchive = std::make_shared<const TextArchive>(
            TextArchive::FromBytes(m_pExchange->GetBody(), m_kLimits));
      } catch (const ArchiveError& error) {
        m_strError = error.what();
      }
      // Only bytes that parsed as an archive reach the cache.
      if (m_pArchive) {
        try {
          m_pCache.Store(m_strAddress, m_iVersion, m_pExchange->GetBody());
        } catch (const std::runtime_error&) {
          // A cache that cannot be written only costs a transfer next time.
        }
      }
    }
    // The body is no longer needed: the assets hold their own copies of the text.
    m_pExchange.reset();
  }
  if (!m_pArchive) {
    throw ArchiveError(m_strError);
  }
  return m_pArchive;
}

void ArchiveFetch::Abort() {
  if (m_pExchange && !m_isFinished) {
    m_pExchange->Abort();
  }
}

}  // namespace platform
