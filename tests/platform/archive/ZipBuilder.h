/*
 * Packs name and content pairs into a deflated zip with libzip, without touching the disk. A
 * growable buffer source receives the archive when it is closed, and is then reopened and read
 * back into the returned string.
 */
#pragma once
// Builds small zip archives in memory for tests.

#include <zip.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

/// Entries (name, content) packed into the bytes of a zip archive, deflated.
inline std::string BuildZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (source == nullptr) {
    throw std::runtime_error("zip source");
  }
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    zip_source_free(source);
    throw std::runtime_error("zip open");
  }
  // zip_close releases the archive's reference to the source. This extra one keeps the written
  // bytes readable, and the last zip_source_free drops it.
  zip_source_keep(source);
  std::deque<std::string> contents;  // kept alive until the archive is written
  for (const auto& [name, content] : entries) {
    // The data source refers to these bytes without copying them. push_back on a deque leaves
    // existing elements where they are, while a growing vector would move short strings and leave
    // the pointers dangling.
    contents.push_back(content);
    zip_source_t* data = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    // The archive owns the data source once the add succeeds, so it is freed here only on failure.
    if (index < 0) {
      zip_source_free(data);
      throw std::runtime_error("zip add " + name);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
  }
  if (zip_close(archive) != 0) {
    throw std::runtime_error("zip close");
  }
  std::string bytes;
  if (zip_source_open(source) == 0) {
    zip_source_seek(source, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(source);
    zip_source_seek(source, 0, SEEK_SET);
    bytes.resize(static_cast<std::size_t>(size));
    zip_source_read(source, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(source);
  }
  zip_source_free(source);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace testsupport
