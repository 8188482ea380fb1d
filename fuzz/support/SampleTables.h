#pragma once
// The sample tables of content/tables as archive assets in the game's load order, for the
// fuzz targets that load the tables around their input.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvManager.h"
#include "platform/archive/TextArchive.h"

namespace fuzzsupport {

inline std::vector<std::shared_ptr<const platform::ArchiveAsset>> LoadSampleTables() {
  std::vector<std::shared_ptr<const platform::ArchiveAsset>> assets;
  const std::filesystem::path folder = std::filesystem::path(SHELTER_FUZZ_CONTENT_DIR) / "tables";
  for (const std::string_view name : CsvManager::LoadOrder()) {
    std::ifstream in(folder / (std::string(name) + ".txt"), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    assets.push_back(std::make_shared<platform::ArchiveAsset>(
        platform::ArchiveAsset{std::string(name), true, text.str()}));
  }
  return assets;
}

}  // namespace fuzzsupport
