#pragma once
// Loads the sample tables of the content folder into the table manager, as the archive
// download would hand them over, for benchmarks that play real scenes.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "platform/archive/TextArchive.h"

namespace benchsupport {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void LoadSampleTables() {
  const std::filesystem::path tables = BuiltInLanguage::DefaultContentDir() / "tables";
  CsvManager& csv = CsvManager::GetInst();
  for (const std::string_view name : CsvManager::LoadOrder()) {
    const auto file = tables / (std::string(name) + ".txt");
    if (!std::filesystem::exists(file)) continue;
    csv.m_pCsvs.push_back(
        std::make_shared<platform::ArchiveAsset>(platform::ArchiveAsset{std::string(name), true, ReadAll(file)}));
  }
  csv.CsvFileRead();
}

}  // namespace benchsupport
