// pack-tables: packs the table files of a folder into the table archive.
//
//   pack-tables <table folder> <archive file>
//
// Every regular "*.txt" file directly inside the folder becomes one entry under its own
// file name, in name order, so the same folder always gives the same archive. A missing
// or empty folder gives a valid empty archive, so a build without tables still succeeds.
// The archive is written to a temporary file and renamed into place.

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// End-of-central-directory record of an archive without entries.
constexpr char kEmptyZip[22] = {'P', 'K', '\x05', '\x06'};

bool WriteEmptyArchive(const fs::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(kEmptyZip, sizeof kEmptyZip);
  return static_cast<bool>(out);
}

bool WriteArchive(const fs::path& path, const std::vector<fs::path>& files) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    std::cerr << "pack-tables: cannot create " << path << "\n";
    return false;
  }
  for (const fs::path& file : files) {
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (source == nullptr) {
      std::cerr << "pack-tables: cannot read " << file << "\n";
      zip_discard(archive);
      return false;
    }
    const std::string name = file.filename().string();
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      std::cerr << "pack-tables: cannot add " << name << ": " << zip_strerror(archive) << "\n";
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    // A fixed time stamp keeps the archive identical between builds.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 315532800, 0);
  }
  if (zip_close(archive) != 0) {
    std::cerr << "pack-tables: cannot write " << path << ": " << zip_strerror(archive) << "\n";
    zip_discard(archive);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: pack-tables <table folder> <archive file>\n";
    return 2;
  }
  const fs::path folder = argv[1];
  const fs::path target = argv[2];

  std::vector<fs::path> files;
  std::error_code ec;
  if (fs::is_directory(folder, ec)) {
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".txt") {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());

  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
  }
  fs::path temp = target;
  temp += ".tmp";
  const bool ok = files.empty() ? WriteEmptyArchive(temp) : WriteArchive(temp, files);
  if (!ok) {
    fs::remove(temp, ec);
    return 1;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::cerr << "pack-tables: cannot rename into " << target << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "pack-tables: " << files.size() << " tables -> " << target.string() << "\n";
  return 0;
}
