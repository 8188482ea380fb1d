// The sandbox's SQLite file. Values always travel as bound parameters, never inside the
// SQL text.

#include "standin-server/SandboxDatabase.h"

#include <sqlite3.h>

#include <string>

namespace standin {

namespace {

/// A prepared statement that finalises itself.
class Statement {
 public:
  // A failed prepare throws before the object exists, so the destructor does not run; SQLite
  // leaves the statement null then, and nothing needs finalising.
  Statement(sqlite3* db, const char* sql) : m_pDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_pStatement, nullptr) != SQLITE_OK) {
      throw StandinError(std::string("sandbox database: ") + sqlite3_errmsg(db));
    }
  }
  // Statements must be finalised before the connection closes, since sqlite3_close refuses while
  // one is open. As locals of the methods below they end before m_pDb does.
  ~Statement() { sqlite3_finalize(m_pStatement); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameter indexes count from 1, matching ?1 and ?2 in the SQL, while the column numbers of Int
  // and Text count from 0.
  void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(m_pStatement, index, value)); }
  void Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may change or go
    // before Step.
    Check(sqlite3_bind_text(m_pStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  /// True while a row is ready.
  bool Step() {
    const int rc = sqlite3_step(m_pStatement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StandinError(std::string("sandbox database: ") + sqlite3_errmsg(m_pDb));
  }
  // For statements that return no rows. The reset is what allows the next Bind: SQLite refuses to
  // bind to a stepped statement, and Check would throw.
  void Run() {
    Step();
    sqlite3_reset(m_pStatement);
    sqlite3_clear_bindings(m_pStatement);
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(m_pStatement, column); }
  std::string Text(int column) const {
    // The text is fetched before its size, so the size is that of the UTF-8 form. A NULL column
    // becomes an empty string.
    const unsigned char* text = sqlite3_column_text(m_pStatement, column);
    const int size = sqlite3_column_bytes(m_pStatement, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
  }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) throw StandinError(std::string("sandbox database: ") + sqlite3_errmsg(m_pDb));
  }
  sqlite3* m_pDb;
  sqlite3_stmt* m_pStatement = nullptr;
};

}  // namespace

void SandboxDatabase::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

SandboxDatabase::SandboxDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  // SQLite usually hands out a handle even when opening fails. Owning it before the check closes
  // it on the throw and keeps it alive for the error message.
  m_pDb.reset(db);
  if (rc != SQLITE_OK) {
    throw StandinError("sandbox database: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  }
  // Waits up to 2 seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db, 2000);
  // The write-ahead log keeps every committed transaction through a killed process.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("CREATE TABLE IF NOT EXISTS players (srl INTEGER PRIMARY KEY, document TEXT NOT NULL)");
  Exec("CREATE TABLE IF NOT EXISTS receipts (transaction_id TEXT PRIMARY KEY)");
  Exec("CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
}

SandboxDatabase::~SandboxDatabase() = default;

void SandboxDatabase::Exec(const char* sql) const {
  char* error = nullptr;
  if (sqlite3_exec(m_pDb.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied first because sqlite3_free releases it before the throw.
    const std::string text = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw StandinError("sandbox database: " + text);
  }
}

std::vector<SandboxDatabase::Row> SandboxDatabase::LoadPlayers() const {
  Statement select(m_pDb.get(), "SELECT srl, document FROM players ORDER BY srl");
  std::vector<Row> rows;
  while (select.Step()) rows.push_back({select.Int(0), select.Text(1)});
  return rows;
}

std::vector<std::string> SandboxDatabase::LoadReceipts() const {
  Statement select(m_pDb.get(), "SELECT transaction_id FROM receipts");
  std::vector<std::string> ids;
  while (select.Step()) ids.push_back(select.Text(0));
  return ids;
}

std::int64_t SandboxDatabase::LoadNextSrl() const {
  Statement select(m_pDb.get(), "SELECT value FROM meta WHERE name = 'nextSrl'");
  // A file without a stored serial yields 0.
  return select.Step() ? select.Int(0) : 0;
}

void SandboxDatabase::Commit(const std::vector<Row>& changed, const std::vector<std::int64_t>& removed,
                             const std::vector<std::string>& receipts, std::int64_t nextSrl) {
  // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway. It stands
  // outside the try because a failed BEGIN leaves nothing to roll back.
  Exec("BEGIN IMMEDIATE");
  try {
    Statement upsert(m_pDb.get(),
                     "INSERT INTO players (srl, document) VALUES (?1, ?2) "
                     "ON CONFLICT(srl) DO UPDATE SET document = excluded.document");
    for (const Row& row : changed) {
      upsert.Bind(1, row.srl);
      upsert.Bind(2, row.document);
      upsert.Run();
    }
    // Deletion follows the upserts, so a serial in both lists ends up deleted.
    Statement erase(m_pDb.get(), "DELETE FROM players WHERE srl = ?1");
    for (const std::int64_t srl : removed) {
      erase.Bind(1, srl);
      erase.Run();
    }
    // An id already stored is skipped, so passing the same receipt again does not fail the
    // transaction.
    Statement receipt(m_pDb.get(), "INSERT OR IGNORE INTO receipts (transaction_id) VALUES (?1)");
    for (const std::string& id : receipts) {
      receipt.Bind(1, id);
      receipt.Run();
    }
    Statement next(m_pDb.get(),
                   "INSERT INTO meta (name, value) VALUES ('nextSrl', ?1) "
                   "ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    next.Bind(1, nextSrl);
    next.Run();
    Exec("COMMIT");
  } catch (...) {
    // Called directly and its result ignored: Exec could throw here and replace the error being
    // reported. The statements of the try block are already finalised by now.
    sqlite3_exec(m_pDb.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace standin
