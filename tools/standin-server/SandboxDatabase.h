#pragma once
// The sandbox's SQLite file: one row per player holding its record as a JSON document, the
// store receipts credited so far, and the next player serial. Every write is one
// transaction; a failed write changes nothing in the file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "standin-server/StandinServer.h"

struct sqlite3;

namespace standin {

class SandboxDatabase {
 public:
  /// Opens (or creates) the file and its tables. Throws StandinError when it cannot.
  explicit SandboxDatabase(const std::string& path);
  ~SandboxDatabase();
  SandboxDatabase(const SandboxDatabase&) = delete;
  SandboxDatabase& operator=(const SandboxDatabase&) = delete;

  struct Row {
    std::int64_t srl = 0;
    std::string document;
  };
  /// Every stored player, by serial.
  std::vector<Row> LoadPlayers() const;
  std::vector<std::string> LoadReceipts() const;
  std::int64_t LoadNextSrl() const;

  /// One transaction: writes `changed`, deletes `removed`, adds `receipts`, stores the
  /// next serial. Throws StandinError (and keeps the file as it was) when it fails.
  void Commit(const std::vector<Row>& changed, const std::vector<std::int64_t>& removed,
              const std::vector<std::string>& receipts, std::int64_t nextSrl);

 private:
  void Exec(const char* sql) const;

  struct Closer {
    void operator()(sqlite3* db) const;
  };
  std::unique_ptr<sqlite3, Closer> m_pDb;
};

}  // namespace standin
