#pragma once
// A fixture for the exploration stage's tests: every engine service and game singleton
// fresh, the sample tables loaded from content/tables, frames of 1/64 s and physics steps of
// 1/64 s (one per frame).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "engine/core/Engine.h"
#include "game/App.h"
#include "model/CharacterManager.h"
#include "platform/archive/TextArchive.h"

namespace stagetest {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Loads every sample table into the managers.
inline void LoadSampleTables() {
  const std::filesystem::path tables = std::filesystem::path(SHELTER_CONTENT_DIR) / "tables";
  CsvManager& csv = CsvManager::GetInst();
  for (const std::string_view name : CsvManager::LoadOrder()) {
    const auto file = tables / (std::string(name) + ".txt");
    if (!std::filesystem::exists(file)) continue;
    csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(platform::ArchiveAsset{std::string(name), true, ReadAll(file)}));
  }
  csv.CsvFileRead();
}

class StageTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 64.0f;

  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(kDt);
  }

  /// A citizen with full HP and RP of the sample tables.
  static std::shared_ptr<CharacterManager::CharacterOwn> Citizen(int hp = -1, int rp = -1) {
    auto record = std::make_shared<CharacterManager::CharacterOwn>();
    record->m_iId = 11;
    const CharacterManager& manager = CharacterManager::GetInst();
    record->m_iHp = hp < 0 ? manager.GetMaxHp(*record) : hp;
    record->m_iRp = rp < 0 ? manager.GetMaxRp(*record) : rp;
    return record;
  }

 protected:
  void SetUp() override {
    App::ResetAll();
    BuiltInLanguage::FixLanguageInit();
    BuiltInLanguage::WebErrorLanguageInit();
    LoadSampleTables();
    engine::Time::SetFixedDeltaTime(kDt);
  }
  void TearDown() override { App::ResetAll(); }
};

}  // namespace stagetest
