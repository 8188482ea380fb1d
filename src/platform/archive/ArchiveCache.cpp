/*
 * Keeps one file per address and version in a folder. Load answers a file it cannot open or read
 * with a miss, while Store throws when the folder or the file cannot be written. Store, Load and
 * Remove build the path the same way, so they agree on the file of a key. After a write, Store
 * sweeps the folder for other versions of that address.
 */
#include "platform/archive/ArchiveCache.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/crypto/Aes.h"

namespace platform {
namespace {

constexpr std::string_view kSuffix = ".archive";

// The hash is 64 characters long for every address, so this prefix picks out one address; version
// 3 is stored as the 64 digits followed by "_v3.archive".
std::string FilePrefix(std::string_view address) { return Sha256Hex(address) + "_v"; }

}  // namespace

std::string Sha256Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("archive cache: SHA-256 failed");
  }
  return HexEncodeLower(std::span<const std::uint8_t>(digest.data(), length));
}

ArchiveCache::ArchiveCache(std::filesystem::path folder) : m_strFolder(std::move(folder)) {}

std::filesystem::path ArchiveCache::PathFor(std::string_view address, std::uint32_t version) const {
  return m_strFolder / (FilePrefix(address) + std::to_string(version) + std::string(kSuffix));
}

std::optional<std::string> ArchiveCache::Load(std::string_view address, std::uint32_t version) const {
  const std::filesystem::path path = PathFor(address, version);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets only the failbit of `bytes`, which bad() ignores, so it loads as an empty
  // string and not as a miss.
  if (in.bad() || bytes.bad()) {
    return std::nullopt;
  }
  return std::move(bytes).str();
}

void ArchiveCache::Store(std::string_view address, std::uint32_t version, std::string_view bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(m_strFolder, ec);
  if (ec) {
    throw std::runtime_error("archive cache: cannot create " + m_strFolder.string());
  }
  const std::filesystem::path target = PathFor(address, version);
  try {
    WriteFileAtomically(target, bytes);
  } catch (const FileWriteError& error) {
    throw std::runtime_error(std::string("archive cache: ") + error.what());
  }

  // Older versions of the same address are never asked for again.
  const std::string prefix = FilePrefix(address);
  // Runs once the new file is in place, so a failed write leaves the older versions alone. If the
  // folder cannot be opened for listing, the loop has no entries.
  for (const auto& entry : std::filesystem::directory_iterator(m_strFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path() != target) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
  }
}

void ArchiveCache::Remove(std::string_view address, std::uint32_t version) const {
  std::error_code ec;
  std::filesystem::remove(PathFor(address, version), ec);
}

}  // namespace platform
