#include "platform/archive/ArchiveCache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

constexpr std::string_view kSuffix = ".archive";

std::string FilePrefix(std::string_view address) { return Sha256Hex(address) + "_v"; }

/// Writes `bytes` to `target` through a temporary file in the same folder.
void WriteAtomically(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    throw std::runtime_error("archive cache: cannot create " + temp.string() + ": " +
                             std::strerror(errno));
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error("archive cache: cannot write " + temp.string() + ": " +
                               std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(temp.c_str());
    throw std::runtime_error("archive cache: cannot flush " + temp.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("archive cache: cannot rename into " + target.string());
  }
}

}  // namespace

std::string Sha256Hex(std::string_view text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("archive cache: SHA-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2u);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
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
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    return std::nullopt;
  }
  return bytes;
}

void ArchiveCache::Store(std::string_view address, std::uint32_t version, std::string_view bytes) const {
  std::error_code ec;
  std::filesystem::create_directories(m_strFolder, ec);
  if (ec) {
    throw std::runtime_error("archive cache: cannot create " + m_strFolder.string());
  }
  const std::filesystem::path target = PathFor(address, version);
  WriteAtomically(target, bytes);

  // Older versions of the same address are never asked for again.
  const std::string prefix = FilePrefix(address);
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
