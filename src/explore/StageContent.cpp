/*
 * Walks the theme folders under a root and turns each into registry resources. A theme's tile
 * pieces are converted once into the generator's form and kept in a ThemePieces that the map
 * prefab's lambda shares, so building a map only hands out pointers. Numbered pieces become
 * prefabs that build nothing; MapPieceLibrary ties each prefab's address to its tile data. Reading
 * and converting come before registration, so a theme that throws on a bad piece has registered
 * none of its paths yet.
 */
#include "explore/StageContent.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/tilemap/MapPiece.h"
#include "engine/tilemap/TileMap.h"
#include "explore/PlayScene_MapGenerator.h"
#include "explore/StageTiles.h"
#include "explore/StageTileObjects.h"
#include "frame/ResourcesManager.h"

// Copies cell by cell with the same x, y and layer order, so a 10 x 8 layer becomes a 10 x 8 grid.
// The copy doesn't depend on the source piece, which lets RegisterTheme clear the theme's cache
// afterwards.
std::shared_ptr<const MapPiece> ToGeneratorPiece(const engine::tilemap::MapPiece& piece) {
  std::vector<TileGrid> layers;
  for (std::size_t k = 0; k < piece.GetLayerCount(); ++k) {
    const engine::tilemap::PieceLayer& src = piece.GetLayer(k);
    TileGrid grid(0, 0, src.m_iWidth, src.m_iHeight);
    for (int y = 0; y < src.m_iHeight; ++y) {
      for (int x = 0; x < src.m_iWidth; ++x) grid.Set(x, y, src.Get(x, y));
    }
    layers.push_back(std::move(grid));
  }
  return std::make_shared<MapPiece>(std::move(layers), piece.GetName());
}

namespace {

using PiecePtr = std::shared_ptr<const MapPiece>;

/// The special pieces of one theme, converted once.
struct ThemePieces {
  // Kept because SetUpMap asks the theme for its layers each time a map is built.
  std::shared_ptr<engine::tilemap::MapPieceTheme> theme;
  PiecePtr empty;
  std::vector<PiecePtr> bottom, left, right, top;
  PiecePtr bottomLeft, bottomRight, topLeft, topRight;
  PiecePtr nextBottom, nextLeft, nextRight, nextTop;
  PiecePtr prevBottom, prevLeft, prevRight, prevTop;
};

// A role the theme doesn't list gives an empty vector.
std::vector<PiecePtr> PiecesOf(engine::tilemap::MapPieceTheme& theme, const char* role) {
  std::vector<PiecePtr> out;
  if (const std::vector<std::string>* keys = theme.FindSet(role)) {
    for (const std::string& key : *keys) out.push_back(ToGeneratorPiece(*theme.GetPiece(key)));
  }
  return out;
}

// Converts the whole set but keeps only its first piece; a missing or empty set gives null, which
// SetUpMap passes to the generator as it is.
PiecePtr FirstOf(engine::tilemap::MapPieceTheme& theme, const char* role) {
  std::vector<PiecePtr> all = PiecesOf(theme, role);
  return all.empty() ? nullptr : all.front();
}

void SetUpMap(engine::GameObject& root, const ThemePieces& p) {
  auto& group = root.AddComponent<engine::tilemap::TileMapGroup>();
  p.theme->AddLayersTo(group);
  // Layer 0 is the block layer, the one StageTileType reads too; a theme without layers gets no
  // wall collider.
  if (group.GetLayerCount() > 0) AddWallColliders(group.GetLayer(0).GetGameObject());
  auto& gen = root.AddComponent<PlayScene_MapGenerator>();
  gen.m_pMap = group;
  gen.m_iLayerCount = static_cast<int>(group.GetLayerCount());
  gen.m_pEmpty = p.empty;
  gen.m_lEdgeBottomWall = p.bottom;
  gen.m_lEdgeLeftWall = p.left;
  gen.m_lEdgeRightWall = p.right;
  gen.m_lEdgeTopWall = p.top;
  gen.m_pEdgeBottomLeftWall = p.bottomLeft;
  gen.m_pEdgeBottomRightWall = p.bottomRight;
  gen.m_pEdgeTopLeftWall = p.topLeft;
  gen.m_pEdgeTopRightWall = p.topRight;
  gen.m_pNextLockBottomTile = p.nextBottom;
  gen.m_pNextLockLeftTile = p.nextLeft;
  gen.m_pNextLockRightTile = p.nextRight;
  gen.m_pNextLockTopTile = p.nextTop;
  gen.m_pPrevBottomTile = p.prevBottom;
  gen.m_pPrevLeftTile = p.prevLeft;
  gen.m_pPrevRightTile = p.prevRight;
  gen.m_pPrevTopTile = p.prevTop;
}

bool RegisterTheme(const std::filesystem::path& root, const std::string& name) {
  ResourceRegistry& registry = ResourceRegistry::GetInst();
  auto pieces = std::make_shared<ThemePieces>();
  pieces->theme = engine::tilemap::MapPieceTheme::Load(root, name, &StageTileObjectTemplate);
  engine::tilemap::MapPieceTheme& theme = *pieces->theme;
  pieces->empty = FirstOf(theme, "Empty");
  pieces->bottom = PiecesOf(theme, "EdgeBottomWall");
  pieces->left = PiecesOf(theme, "EdgeLeftWall");
  pieces->right = PiecesOf(theme, "EdgeRightWall");
  pieces->top = PiecesOf(theme, "EdgeTopWall");
  pieces->bottomLeft = FirstOf(theme, "EdgeBottomLeftWall");
  pieces->bottomRight = FirstOf(theme, "EdgeBottomRightWall");
  pieces->topLeft = FirstOf(theme, "EdgeTopLeftWall");
  pieces->topRight = FirstOf(theme, "EdgeTopRightWall");
  pieces->nextBottom = FirstOf(theme, "NextLockBottomTile");
  pieces->nextLeft = FirstOf(theme, "NextLockLeftTile");
  pieces->nextRight = FirstOf(theme, "NextLockRightTile");
  pieces->nextTop = FirstOf(theme, "NextLockTopTile");
  pieces->prevBottom = FirstOf(theme, "PrevBottomTile");
  pieces->prevLeft = FirstOf(theme, "PrevLeftTile");
  pieces->prevRight = FirstOf(theme, "PrevRightTile");
  pieces->prevTop = FirstOf(theme, "PrevTopTile");
  // The numbered pieces the stage rows name.
  std::vector<std::pair<std::string, PiecePtr>> numbered;
  for (const auto& entry : std::filesystem::directory_iterator(root / name)) {
    const std::string key = entry.path().stem().string();
    // MapPiece_3.txt has the stem MapPiece_3 and passes; MapPiece_3.png fails on its extension and
    // Empty.txt on its prefix.
    if (entry.path().extension() != ".txt" || key.rfind("MapPiece_", 0) != 0) continue;
    numbered.emplace_back(key, ToGeneratorPiece(*theme.GetPiece(key)));
  }
  theme.ClearCache();
  registry.Register("Map/" + name, std::make_shared<engine::Prefab>(
                                       name, [pieces](engine::GameObject& mapRoot) { SetUpMap(mapRoot, *pieces); }));
  for (auto& [key, piece] : numbered) {
    auto resource = std::make_shared<engine::Prefab>(key, [](engine::GameObject&) {});
    // The address has to be read before the next statement moves the pointer into the registry.
    MapPieceLibrary::GetInst().Register(resource.get(), piece);
    registry.Register("MapPiece/" + name + "/" + key, std::move(resource));
  }
  return true;
}

}  // namespace

int RegisterStageContent(const std::filesystem::path& root) {
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return 0;
  std::vector<std::string> themes;
  // With an error code, a folder that can't be opened gives an empty range instead of an
  // exception, so the count comes back 0.
  for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
    if (entry.is_directory()) themes.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting gives the same registration order on each run.
  std::sort(themes.begin(), themes.end());
  int count = 0;
  for (const std::string& name : themes) {
    if (ResourceRegistry::GetInst().Has("Map/" + name)) continue;
    // Caught per theme, so one bad theme doesn't stop those after it in the list.
    try {
      if (RegisterTheme(root, name)) ++count;
    } catch (const std::exception& e) {
      engine::LogHub::LogError(std::string("map pieces of theme ") + name + ": " + e.what());
    }
  }
  return count;
}
