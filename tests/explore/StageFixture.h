#pragma once
// A fixture for the exploration stage's tests: every engine service and game singleton
// fresh, the sample tables loaded from content/tables, frames of 1/64 s and physics steps of
// 1/64 s (one per frame).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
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

  /// Map 950 of two square stages 951 and 952 (`size` blocks a side, the sample pieces 1 to 3)
  /// with nothing placed in their rooms, selected; `edit` adjusts each stage row.
  static void AddEmptyTwoStageMap(int size, const std::function<void(StageManager::StageData&)>& edit = {}) {
    for (const int sid : {951, 952}) {
      auto row = std::make_shared<StageManager::StageData>(*StageManager::GetInst().m_lStageDataList.front());
      row->m_iId = sid;
      row->m_iSizeX = size;
      row->m_iSizeY = size;
      row->m_aMapPieces = {1, 2, 3};
      row->m_iItemBoxCnt = 0;
      row->m_iBuffBoxCnt = 0;
      row->m_aBuffCntRate = IntGrid();
      row->m_aMonsterSetRate = IntGrid();
      row->m_aMutationCntRate = IntGrid();
      row->m_aCitizenCntRate = IntGrid();
      if (edit) edit(*row);
      StageManager::GetInst().m_lStageDataList.push_back(row);
    }
    auto map = std::make_shared<MapManager::MapData>(*MapManager::GetInst().m_lMapDataList->front());
    map->m_iId = 950;
    map->m_iThemaId = 1;
    map->m_aStageData = {951, 952};
    map->m_iAdBoxRate = 0;
    map->m_iBossRate = 0;
    MapManager::GetInst().m_lMapDataList->push_back(map);
    MapManager::GetInst().SetNowSelectMap(950);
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
