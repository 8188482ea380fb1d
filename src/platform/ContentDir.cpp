/*
 * Works out the content folder anew at each call: the one held in a process-wide static if that is
 * not empty, else "content" beside the executable.
 */
#include "platform/ContentDir.h"

#include <system_error>
#include <utility>

namespace platform {

namespace {
std::filesystem::path& SetFolder() {
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  // On Linux this link names the running binary. If it cannot be read, the current folder is used,
  // and "." if that fails too.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.has_parent_path()) return self.parent_path();
  const std::filesystem::path here = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : here;
}

std::filesystem::path ContentDir() {
  const std::filesystem::path& folder = SetFolder();
  return folder.empty() ? ExecutableDir() / "content" : folder;
}

void SetContentDir(std::filesystem::path folder) { SetFolder() = std::move(folder); }

void ResetContentDir() { SetFolder().clear(); }

}  // namespace platform
