#pragma once
// A zip archive of named UTF-8 text assets, read whole from memory.
//
// Sections:
//   ArchiveError   - the error of an archive that cannot be read
//   ArchiveAsset   - one named asset (text when its bytes are valid UTF-8)
//   ArchiveLimits  - caps that keep a hostile archive from exhausting memory
//   TextArchive    - the opened archive: its assets in archive order

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Raised when bytes are not a readable archive, or an archive breaks a limit.
class ArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One asset of an archive. `m_strName` is the entry's path without its last extension
/// ("items.txt" -> "items"). `m_isText` is true when the content is valid UTF-8; only
/// then does `m_strText` hold it.
struct ArchiveAsset {
  std::string m_strName;
  bool m_isText = false;
  std::string m_strText;
};

/// Caps checked while an archive is opened.
struct ArchiveLimits {
  /// Total uncompressed bytes of all entries.
  std::uint64_t m_iMaxTotalBytes = 256ull * 1024 * 1024;
  /// Number of entries.
  std::uint64_t m_iMaxEntries = 65536;
  /// When set, only entries whose asset name (the entry path without its last extension)
  /// it accepts are read; the others are skipped unread and count towards no limit.
  std::function<bool(std::string_view)> m_fnAcceptName;
};

/// An opened archive. Directory entries and entries whose name is absolute or holds a
/// ".." component are ignored. Assets keep the order of the archive's entries.
class TextArchive {
 public:
  /// Opens an archive held in `bytes`. Throws ArchiveError when the bytes are not a
  /// readable zip archive, an entry cannot be read, or a limit is broken.
  static TextArchive FromBytes(std::string_view bytes, const ArchiveLimits& limits = {});

  /// The assets in archive order.
  const std::vector<std::shared_ptr<const ArchiveAsset>>& Assets() const { return m_lAssets; }

  /// Names of the assets in archive order.
  std::vector<std::string> Names() const;

  /// The first asset of that name, or null.
  const ArchiveAsset* Find(std::string_view name) const;

  /// The text of the first asset of that name; null when there is none or it is not text.
  const std::string* GetText(std::string_view name) const;

 private:
  std::vector<std::shared_ptr<const ArchiveAsset>> m_lAssets;
};

/// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

/// True when a zip entry name is safe to use: relative and without a ".." component.
bool IsSafeEntryName(std::string_view name);

}  // namespace platform
