#pragma once
// Stored settings: a typed key-value store kept in one file of a data folder.
//
// Every change is written through at once, atomically (setting a key to the value it holds
// already, with the file up to date, is no change and writes nothing): the whole store goes to
// "<file>.tmp", which is flushed to disk (fsync) and renamed over the file, so a crash
// leaves either the old or the new file, never a mix.
//
// File format (text, UTF-8): a first line "SETTINGS 1", then one line per entry:
//   <type> <hash> <keyLength>:<key> <valueLength>:<value>
// type is 'i' (int), 'f' (float, as the 8 hex digits of its bits) or 's' (string); the hash
// is the 8 hex digits of the FNV-1a hash of everything after it on the line; lengths count
// bytes, so keys and values may hold any byte, newlines included.
// Reading keeps the readable part: entries up to the first damaged one (a bad header, a
// bad hash, a cut-off line). A damaged file never throws; a stale "<file>.tmp" left by a
// crash before its rename is ignored and removed.
//
// A typed get of a key stored with another type returns the default.
//
// The file is read up to kMaxFileBytes: of a larger file the whole entries within its first
// kMaxFileBytes are kept (the rest counts as damage); a file that is not a regular file (a
// device, a folder) counts as damaged and loads as empty. A write that fails keeps the
// change in memory and is tried again at the next change; the first failure of a store is
// reported to the write-error listener, so it never passes silently.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class Settings {
 public:
  static constexpr const char* kFileName = "settings.dat";
  /// The largest settings file that is read; the store holds a few short entries.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
  /// Receives the reason of a failed write (the file path and the system's error text).
  using WriteErrorListener = std::function<void(const std::string& reason)>;

  /// A store kept in memory only (nothing is written).
  Settings() = default;
  /// A store persisted in `folder`/settings.dat; loads what is there. The folder is created
  /// when missing.
  explicit Settings(std::filesystem::path folder);

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  /// Writes the store when a write is outstanding (an earlier write failed). Returns true
  /// when the file is up to date (always true for an in-memory store).
  bool Save();
  /// Writes the whole store now, also when nothing changed, and tells whether the data
  /// folder takes it: a caller about to keep something that must not be lost (a new
  /// account) asks first. Always true for an in-memory store.
  bool CanWrite();
  /// True when a write of this store has failed and none has succeeded since.
  bool HasWriteFailed() const { return m_isWriteFailed; }

  /// The file, or empty for an in-memory store.
  const std::filesystem::path& GetFilePath() const { return m_pathFile; }
  /// True when the last load found a damaged file (and kept only its readable part).
  bool LoadWasDamaged() const { return m_isLoadDamaged; }

  /// The process-wide store: in memory until Init names a folder.
  static Settings& Get();
  /// Points the process-wide store at `folder` (loading it).
  static void Init(std::filesystem::path folder);
  /// Forgets the process-wide store (back to an empty in-memory store) and the listener.
  static void Reset();
  /// The listener told of the first failed write of each store (empty: none).
  static void SetWriteErrorListener(WriteErrorListener listener);

  /// Serialises entries to the file format above (used by Save; exposed for tests).
  std::string Serialise() const;
  /// Parses the file format; returns false when the text was damaged (keeping the
  /// readable entries in `out`).
  using Value = std::variant<int, float, std::string>;
  using Map = std::map<std::string, Value, std::less<>>;
  static bool Parse(std::string_view text, Map& out);

 private:
  /// Stores `value` under `key`, written through unless the store holds it already.
  void Set(std::string_view key, Value value);
  /// Same type and same stored form (a float's bits).
  static bool SameValue(const Value& a, const Value& b);
  void Load();
  void Changed();
  bool Write();
  static WriteErrorListener& WriteErrorListenerSlot();

  Map m_dValues;
  std::filesystem::path m_pathFile;
  bool m_isDirty = false;
  bool m_isLoadDamaged = false;
  bool m_isWriteFailed = false;
  bool m_isWriteErrorReported = false;
};

}  // namespace platform
