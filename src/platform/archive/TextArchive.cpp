/*
 * Unpacks a zip archive held in memory into a list of named assets, using libzip. FromBytes opens
 * the bytes, then for each entry checks the name, the caller's filter and the size budget before
 * it allocates or unpacks anything. The content is copied out, so the result does not depend on
 * the input bytes once FromBytes returns. One bad entry among those read fails the whole archive,
 * whereas unwanted names are just skipped.
 */
#include "platform/archive/TextArchive.h"

#include <zip.h>

#include <limits>

namespace platform {
namespace {

// Discarding closes the archive without writing changes back, which suits one opened read-only.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The text is copied before zip_error_fini, which may free the string that zip_error_strerror
// returned.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// The archive reads from `bytes` without copying them, so they must outlive the returned pointer.
ZipPtr OpenFromMemory(std::string_view bytes) {
  if (bytes.empty()) {
    throw ArchiveError("archive: the download is empty, not an archive");
  }
  zip_error_t error;
  zip_error_init(&error);
  // libzip only reads from the buffer (ZIP_RDONLY, no freeing), so dropping const is safe.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ArchiveError("archive: cannot read the download: " + text);
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (archive == nullptr) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it
    // and it must not be freed here.
    zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ArchiveError("archive: the download is not a readable archive (" + text + ")");
  }
  zip_error_fini(&error);
  return ZipPtr(archive);
}

std::string StripExtension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot counts only in the last path component, and not as its first character after a slash:
  // "data/items.txt" gives "data/items", while "v1.2/items" and "data/.txt" stay whole.
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1)) {
    name = name.substr(0, dot);
  }
  return std::string(name);
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte sets how many continuation bytes follow, its own payload bits and the smallest
    // code point that needs this length.
    int extra = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1Fu;
      min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0Fu;
      min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07u;
      min = 0x10000;
    } else {
      return false;
    }
    // The sequence takes extra + 1 bytes: a three-byte lead with only two bytes left gives 2 <= 2
    // and is refused before the loop could read past the end.
    if (n - i <= static_cast<std::size_t>(extra)) {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((cc & 0xC0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // `min` refuses overlong forms, such as C0 80, which decodes to 0 although two bytes start at
    // 0x80. The upper bound is needed because four bytes can encode up to 0x1FFFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') {
    return false;
  }
  if (name.size() >= 2 && name[1] == ':') {  // a drive letter
    return false;
  }
  if (name.find('\0') != std::string_view::npos) {
    return false;
  }
  // Splits on both slash kinds and compares whole components, so "a/../b" is refused but "a..b"
  // passes. A name ending in a separator yields one last empty component, which is harmless.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) {
      end = name.size();
    }
    if (name.substr(start, end - start) == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

// Builds the result locally and returns it only when every accepted entry was read, so a throw
// never exposes a partial archive.
TextArchive TextArchive::FromBytes(std::string_view bytes, const ArchiveLimits& limits) {
  ZipPtr archive = OpenFromMemory(bytes);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) {
    throw ArchiveError("archive: cannot count the entries");
  }
  if (static_cast<std::uint64_t>(count) > limits.m_iMaxEntries) {
    throw ArchiveError("archive: too many entries (" + std::to_string(count) + ")");
  }

  TextArchive result;
  std::uint64_t total = 0;
  for (zip_int64_t index = 0; index < count; ++index) {
    const auto idx = static_cast<zip_uint64_t>(index);
    zip_stat_t st;
    zip_stat_init(&st);
    // libzip marks in `valid` which fields it filled in; the name and size are used below, so both
    // are required.
    if (zip_stat_index(archive.get(), idx, 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
      throw ArchiveError("archive: cannot read entry " + std::to_string(index));
    }
    const std::string_view name(st.name);
    if (name.empty() || name.back() == '/' || !IsSafeEntryName(name)) {
      continue;  // directories and names that could point outside the archive
    }
    if (limits.m_fnAcceptName && !limits.m_fnAcceptName(StripExtension(name))) {
      continue;  // not an asset the reader wants: never unpacked
    }
    // `total` never exceeds the limit, so the subtraction cannot wrap, as adding a huge declared
    // size to `total` could. With a limit of 100 and 60 used, an entry of 50 is refused because 50
    // > 40.
    if (st.size > limits.m_iMaxTotalBytes - total) {
      throw ArchiveError("archive: uncompressed size exceeds the limit");
    }
    // Declared after `archive`, so it is closed first, also when an exception is thrown.
    ZipFilePtr file(zip_fopen_index(archive.get(), idx, 0));
    if (!file) {
      throw ArchiveError("archive: cannot open entry '" + std::string(name) + "': " +
                         ZipErrorText(zip_error_code_zip(zip_get_error(archive.get()))));
    }
    // Read at most the declared size plus one byte, so a lying size is caught.
    std::string content(static_cast<std::size_t>(st.size), '\0');
    std::size_t got = 0;
    // zip_fread may return fewer bytes than asked for, so reading goes on until the buffer is full
    // or the entry ends.
    while (got < content.size()) {
      const zip_int64_t n = zip_fread(file.get(), content.data() + got, content.size() - got);
      if (n < 0) {
        throw ArchiveError("archive: cannot read entry '" + std::string(name) + "'");
      }
      if (n == 0) {
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    char extra = 0;
    // Too little data leaves `got` short. The extra read must return 0: 1 means more data than
    // declared, and a negative value means a read error.
    if (got != content.size() || zip_fread(file.get(), &extra, 1) != 0) {
      throw ArchiveError("archive: entry '" + std::string(name) + "' does not match its size");
    }
    total += st.size;

    auto asset = std::make_shared<ArchiveAsset>();
    // Names need not be unique: "items.txt" and "items.csv" both become "items".
    asset->m_strName = StripExtension(name);
    // An asset that is not UTF-8 stays in the list without its bytes, so Names and Find still show
    // it while GetText returns null.
    asset->m_isText = IsValidUtf8(content);
    if (asset->m_isText) {
      asset->m_strText = std::move(content);
    }
    result.m_lAssets.push_back(std::move(asset));
  }
  return result;
}

std::vector<std::string> TextArchive::Names() const {
  std::vector<std::string> names;
  names.reserve(m_lAssets.size());
  for (const auto& asset : m_lAssets) {
    names.push_back(asset->m_strName);
  }
  return names;
}

// Searches in archive order, so the first of several equal names wins. The pointer stays valid
// only while something still holds the asset, normally this archive.
const ArchiveAsset* TextArchive::Find(std::string_view name) const {
  for (const auto& asset : m_lAssets) {
    if (asset->m_strName == name) {
      return asset.get();
    }
  }
  return nullptr;
}

const std::string* TextArchive::GetText(std::string_view name) const {
  const ArchiveAsset* asset = Find(name);
  return (asset != nullptr && asset->m_isText) ? &asset->m_strText : nullptr;
}

}  // namespace platform
