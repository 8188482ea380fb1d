// The shipped map pieces (content/mappieces, made by content/tools/make_mappieces.py): every
// theme of the sample tables has its theme file, every piece id its maps' stages list (some
// of them with floor traps), and the filler, walls, corners and doors, all readable and
// shaped as the stage generator needs.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "data/CsvManager.h"
#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tilemap/MapPiece.h"
#include "game/App.h"
#include "platform/archive/TextArchive.h"

namespace {

namespace fs = std::filesystem;
using engine::tilemap::kEmptyTile;
using engine::tilemap::MapPiece;
using engine::tilemap::MapPieceTheme;

const fs::path kContent(SHELTER_CONTENT_DIR);

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MapPieceContent : public ::testing::Test {
 protected:
  void SetUp() override {
    App::ResetAll();
    CsvManager& csv = CsvManager::GetInst();
    for (const std::string_view name : CsvManager::LoadOrder()) {
      const fs::path file = kContent / "tables" / (std::string(name) + ".txt");
      if (fs::exists(file)) {
        csv.m_pCsvs.push_back(std::make_shared<platform::ArchiveAsset>(
            platform::ArchiveAsset{std::string(name), true, ReadFile(file)}));
      }
    }
    ASSERT_NO_THROW(csv.CsvFileRead());
  }
  void TearDown() override { App::ResetAll(); }
};

TEST_F(MapPieceContent, EveryThemeHasItsStagePiecesAndItsFillerWallsAndDoors) {
  const MapManager& maps = MapManager::GetInst();
  ASSERT_FALSE(maps.m_lThemaDataList->empty());
  const auto templates = [](std::string_view name) -> std::shared_ptr<const engine::Prefab> {
    // The stage supplies these; any stand-in will do for reading.
    static const auto tile = std::make_shared<const engine::Prefab>("Tile", [](engine::GameObject&) {});
    return name == "StartTile" || name == "EndTile" || name == "PassTile" || name == "Trap" ? tile : nullptr;
  };
  for (const auto& thema : *maps.m_lThemaDataList) {
    SCOPED_TRACE(thema->m_strName);
    std::shared_ptr<MapPieceTheme> theme;
    ASSERT_NO_THROW(theme = MapPieceTheme::Load(kContent / "mappieces", thema->m_strName, templates));
    const std::size_t layers = theme->GetLayers().size();
    ASSERT_GE(layers, 3u);  // blocks, tile objects, and a third layer the free-cell test reads

    // Every piece id of every stage of the theme's maps: layer 0 in whole blocks of 6 cells,
    // with at least one block that has a tile in its lower-left cell.
    std::set<int> ids;
    for (const auto& map : *maps.m_lMapDataList) {
      if (map->m_iThemaId != thema->m_iId) continue;
      for (const int stageId : map->m_aStageData) {
        const auto stage = StageManager::GetInst().GetStageById(stageId);
        ASSERT_NE(stage, nullptr) << "stage " << stageId;
        ASSERT_FALSE(stage->m_aMapPieces.empty());
        ids.insert(stage->m_aMapPieces.begin(), stage->m_aMapPieces.end());
      }
    }
    // Traps lie on layer 1 (their tile makes the trap object) on walkable floor, and some
    // pieces of every theme hold them.
    int traps = 0;
    for (const int id : ids) {
      std::shared_ptr<const MapPiece> piece;
      ASSERT_NO_THROW(piece = theme->GetPiece("MapPiece_" + std::to_string(id))) << id;
      const auto& blocks = piece->GetLayer(0);
      EXPECT_EQ(blocks.m_iWidth % 6, 0) << id;
      EXPECT_EQ(blocks.m_iHeight % 6, 0) << id;
      int filled = 0;
      for (int by = 0; by < blocks.m_iHeight / 6; ++by) {
        for (int bx = 0; bx < blocks.m_iWidth / 6; ++bx) filled += blocks.Get(6 * bx, 6 * by) != kEmptyTile;
      }
      EXPECT_GT(filled, 0) << id;
      for (std::size_t k = 0; k < piece->GetLayerCount(); ++k) {
        const auto& layer = piece->GetLayer(k);
        for (int y = 0; y < layer.m_iHeight; ++y) {
          for (int x = 0; x < layer.m_iWidth; ++x) {
            const auto* tile = theme->GetTileSet()->Find(layer.Get(x, y));
            if (tile == nullptr || tile->m_strTileObject != "Trap") continue;
            ++traps;
            EXPECT_EQ(k, 1u) << id;
            const auto* floor = theme->GetTileSet()->Find(blocks.Get(x, y));
            EXPECT_TRUE(floor != nullptr && !floor->IsSolid()) << id << " (" << x << ", " << y << ")";
          }
        }
      }
    }
    EXPECT_GT(traps, 0);

    // The filler fills one block; walls and corners are one cell; doors are 2 x 2 and their
    // layer 1 makes the entry or exit tile object.
    const auto pieces = [&](const std::string& role) {
      std::vector<std::shared_ptr<const MapPiece>> out;
      const std::vector<std::string>* keys = theme->FindSet(role);
      EXPECT_NE(keys, nullptr) << role;
      if (keys == nullptr) return out;
      EXPECT_FALSE(keys->empty()) << role;
      for (const std::string& key : *keys) out.push_back(theme->GetPiece(key));
      return out;
    };
    for (const auto& filler : pieces("Empty")) {
      EXPECT_EQ(filler->GetLayer(0).m_iWidth, 6);
      EXPECT_EQ(filler->GetLayer(0).m_iHeight, 6);
      EXPECT_NE(filler->GetLayer(0).Get(0, 0), kEmptyTile);
    }
    for (const char* role : {"EdgeBottomWall", "EdgeLeftWall", "EdgeRightWall", "EdgeTopWall", "EdgeBottomLeftWall",
                             "EdgeBottomRightWall", "EdgeTopLeftWall", "EdgeTopRightWall"}) {
      for (const auto& wall : pieces(role)) {
        EXPECT_EQ(wall->GetLayer(0).m_iWidth, 1) << role;
        EXPECT_EQ(wall->GetLayer(0).m_iHeight, 1) << role;
        EXPECT_TRUE(theme->GetTileSet()->Find(wall->GetLayer(0).Get(0, 0))->IsSolid()) << role;
      }
    }
    for (const char* side : {"Bottom", "Left", "Right", "Top"}) {
      for (const auto& [prefix, object] : {std::pair{"Prev", "StartTile"}, std::pair{"NextLock", "EndTile"}}) {
        const std::string role = std::string(prefix) + side + "Tile";
        for (const auto& door : pieces(role)) {
          ASSERT_GE(door->GetLayerCount(), 2u) << role;
          EXPECT_EQ(door->GetLayer(0).m_iWidth, 2) << role;
          EXPECT_EQ(door->GetLayer(0).m_iHeight, 2) << role;
          int objects = 0;
          const auto& tiles = door->GetLayer(1);
          for (int y = 0; y < tiles.m_iHeight; ++y) {
            for (int x = 0; x < tiles.m_iWidth; ++x) {
              const auto* tile = theme->GetTileSet()->Find(tiles.Get(x, y));
              objects += tile != nullptr && tile->m_strTileObject == object;
            }
          }
          EXPECT_EQ(objects, 1) << role;
        }
      }
    }
  }
}

}  // namespace
