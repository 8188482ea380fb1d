// Fuzzes the table-archive reader: zip bytes -> named text assets.
//
// ArchiveError is the documented failure. Whatever opens must keep the reader's promises:
// safe entry names only, and text assets that are valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/archive/TextArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::ArchiveLimits limits;
  limits.m_iMaxTotalBytes = 16u << 20;
  limits.m_iMaxEntries = 4096;
  try {
    const platform::TextArchive archive =
        platform::TextArchive::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    for (const auto& asset : archive.Assets()) {
      if (!platform::IsSafeEntryName(asset->m_strName)) std::abort();
      if (asset->m_isText && !platform::IsValidUtf8(asset->m_strText)) std::abort();
      if (archive.Find(asset->m_strName) == nullptr) std::abort();
    }
  } catch (const platform::ArchiveError&) {
  }
  return 0;
}
