#include "game/TableDownload.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "data/CsvManager.h"
#include "net/WebServer.h"
#include "platform/archive/ArchiveFetch.h"

namespace {

/// Empties CsvManager's assets when the load ends, however it ends.
class ReleaseAssets {
 public:
  ReleaseAssets() = default;
  ~ReleaseAssets() { CsvManager::GetInst().m_pCsvs.clear(); }
  ReleaseAssets(const ReleaseAssets&) = delete;
  ReleaseAssets& operator=(const ReleaseAssets&) = delete;
};

}  // namespace

void TableDownload::LoadTables(const platform::TextArchive& archive) {
  CsvManager& csv = CsvManager::GetInst();
  const ReleaseAssets release;
  csv.m_pCsvs = archive.Assets();
  csv.CsvFileRead();
}

void TableDownload::Install(WebServer& server, Observer observer) {
  // Only the tables of the load order are unpacked; anything else in the archive is
  // skipped unread.
  server.SetArchiveAssetFilter([](std::string_view name) {
    const auto order = CsvManager::LoadOrder();
    return std::find(order.begin(), order.end(), name) != order.end();
  });
  server.SetTableLoader([observer = std::move(observer)](const platform::TextArchive& archive) {
    if (observer && WebServer::HasInstance()) {
      // The fetch is still held by the current request while its archive is loaded.
      const std::shared_ptr<WebServer::RequestData>& now = WebServer::Instance().GetNowRequestData();
      if (now && now->m_pAssetBundleRequest) {
        observer(now->m_pAssetBundleRequest->GetAddress(), now->m_pAssetBundleRequest->IsFromCache());
      }
    }
    LoadTables(archive);
  });
}
