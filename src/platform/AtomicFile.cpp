// The temporary-file, flush and rename write.

#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace platform {

namespace {

std::string Reason(int error) { return std::strerror(error); }

/// Makes the rename itself durable; a folder that cannot be opened is left as it is.
void SyncFolder(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, unsigned mode) {
  std::filesystem::path temp = target;
  temp += ".tmp";
  // A temporary file left by a crash is removed first (unlink removes a link itself, never
  // its target); the new one must then be made here and now: O_EXCL refuses anything that
  // appeared in between, and O_NOFOLLOW never writes through a planted link.
  ::unlink(temp.c_str());
  const int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) {
    throw FileWriteError("cannot create " + temp.string() + ": " + Reason(errno));
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw FileWriteError("cannot write " + temp.string() + ": " + Reason(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    ::unlink(temp.c_str());
    throw FileWriteError("cannot flush " + temp.string());
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw FileWriteError("cannot rename " + temp.string() + " into " + target.string());
  }
  SyncFolder(target.parent_path());
}

}  // namespace platform
