#pragma once
// Whole-file writes that a crash can never leave half done.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace platform {

/// A file that could not be written; the old file, if any, is untouched.
class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Writes `bytes` to "<target>.tmp" in the same folder, flushes it to disk, renames it over
/// `target` and flushes the folder, so `target` holds either its old or its new content.
/// A new file gets the permission bits `mode`. The temporary file is always made anew
/// (never opened through a link or reused), so a link planted at its name is not followed. Throws FileWriteError (and removes the
/// temporary file) when any step fails.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0644);

}  // namespace platform
