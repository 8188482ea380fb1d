#pragma once
// The table-archive download wired into the table loader: the server client fetches the
// archive of "downAssetBundle" (it sits below the data layer and cannot parse tables
// itself); this hands the archive's assets to CsvManager, parses every table in the same
// frame and releases the assets, before the login scene's DownAssetBundleComplete runs and
// before the next queued request starts.

#include <functional>
#include <string_view>

#include "platform/archive/TextArchive.h"

class WebServer;

class TableDownload {
 public:
  /// Told of each archive before its tables are parsed: its address and whether it came
  /// from the disk cache without a transfer.
  using Observer = std::function<void(std::string_view address, bool isFromCache)>;

  TableDownload() = delete;

  /// Sets the server client's table loader to LoadTables (telling `observer` first).
  static void Install(WebServer& server, Observer observer = nullptr);

  /// Puts every asset of `archive` into CsvManager::m_pCsvs, runs CsvFileRead and releases
  /// the assets again, also when a table fails: the error (a TableError) travels on to the
  /// engine's boundary and the tables before the failing one stay loaded.
  static void LoadTables(const platform::TextArchive& archive);
};
