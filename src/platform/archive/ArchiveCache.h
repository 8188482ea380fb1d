#pragma once
// Disk cache of downloaded archives, keyed by address and version.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A folder of cached archives. Each (address, version) pair has one file whose name is
/// the SHA-256 of the address in hex plus the version, so no part of the address ever
/// reaches the file system. Files are written atomically (temporary file, flush, rename),
/// so an interrupted write never leaves a half archive under the real name.
class ArchiveCache {
 public:
  /// The cache lives in `folder`, created on the first store.
  explicit ArchiveCache(std::filesystem::path folder);

  /// The cached bytes of that address and version, or nullopt when there are none.
  std::optional<std::string> Load(std::string_view address, std::uint32_t version) const;

  /// Stores the bytes for that address and version, replacing any file of the same key,
  /// and removes the files of other versions of the same address. Throws
  /// std::runtime_error when the file cannot be written.
  void Store(std::string_view address, std::uint32_t version, std::string_view bytes) const;

  /// Removes the file of that address and version, if any (a cached file found unreadable).
  void Remove(std::string_view address, std::uint32_t version) const;

  /// The file that holds (or would hold) that address and version.
  std::filesystem::path PathFor(std::string_view address, std::uint32_t version) const;

  const std::filesystem::path& Folder() const { return m_strFolder; }

 private:
  std::filesystem::path m_strFolder;
};

/// Lower-case hex SHA-256 of `text`.
std::string Sha256Hex(std::string_view text);

}  // namespace platform
