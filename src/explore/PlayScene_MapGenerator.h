#pragma once
// The stage map generator: fills a stage area with the theme's map pieces by a falling-block
// placement, fills what is left with the filler, walls the area in and sets the entry and
// exit door pieces.
//
// Sections: Direction and PosScoreInfo, the generator component (Init, the main loop, the
// score and its seven measures, filler, walls, doors, finish).
//
// Geometry: the area is m_iMapWidthSize x m_iMapHeightSize blocks of 6 x 6 cells; cell (0, 0)
// is its lower-left cell, y grows upwards. Walls and doors lie outside the area, in the two
// cell rows and columns around it. A block counts as filled when its lower-left cell on
// layer 0 holds a tile; placement looks at no other cell.
//
// Random numbers come from m_fnRandomRange (the engine's uniform source by default; an integer
// draw in [a, b) excludes b), so tests can script every draw.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/StageManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "explore/MapPiece.h"

class StartTileObj;
class EndTileObj;
namespace engine::tilemap {
class TileMapGroup;
}

class PlayScene_MapGenerator : public engine::Component {
 public:
  enum class Direction : int { Top = 0, Bottom = 1, Left = 2, Right = 3, None = 4 };

  /// One candidate position of the current piece.
  struct PosScoreInfo {
    float m_iScore = 0.0f;
    int m_iXPos = 0;
    int m_iYPos = 0;
  };

  using PiecePtr = std::shared_ptr<const MapPiece>;
  /// Integer draw in [a, b).
  using RandomRange = std::function<int(int, int)>;
  /// The piece of an id of the stage's list, or none.
  using PieceLookup = std::function<PiecePtr(int id)>;

  static constexpr std::uint32_t EMPTY_BLOCK = TileGrid::kEmpty;

  PlayScene_MapGenerator();
  ~PlayScene_MapGenerator() override;

  /// Stores the row, the stage number and the exit lock, sizes the area from the row and
  /// runs ClearMap then MakeMap. The caller sets m_ePrevEdgePos and m_eNextEdgePos first.
  /// A null row builds nothing (the driver refuses such a run before play).
  void Init(StageManager::StageDataPtr data, int num, bool isLock);

  /// The map piece of an id through the resources of the selected map's theme, or none
  /// (no theme row, a name that is not plain, no such resource).
  PiecePtr GetMapPiece(int id) const;

  // --- the generated layers ------------------------------------------------------------
  /// The stage's layers as generated (each spans cells -2 .. size + 1 on both axes).
  const std::vector<TileGrid>& GetLayers() const { return m_lLayers; }
  bool IsFilledBlock(int i, int j) const;
  /// Number of layers generated: the tile-map group's, or 3 without one.
  int m_iLayerCount = 3;

  // --- fields in the order of the generator's record -------------------------------------
  int m_iNowXIndex = 0;
  int m_iNowYIndex = 0;
  std::vector<PosScoreInfo> m_lScoreInfo;
  bool endCheck = false;
  std::vector<PiecePtr> m_lEndCheckMapPieceList;
  int m_iOneBlockSize = MapPiece::kBlock;
  int m_iMapWidthSize = 0;
  int m_iMapHeightSize = 0;
  int m_iMapWidthSellSzie = 0;
  int m_iMapHeightSellSize = 0;
  /// The stage's own tile-map group (the component beside this one), written when
  /// generation ends.
  engine::Ref<engine::tilemap::TileMapGroup> m_pMap;
  StageManager::StageDataPtr m_pData;
  PiecePtr m_pEmpty;
  std::vector<PiecePtr> m_lEdgeBottomWall;
  std::vector<PiecePtr> m_lEdgeLeftWall;
  std::vector<PiecePtr> m_lEdgeRightWall;
  std::vector<PiecePtr> m_lEdgeTopWall;
  PiecePtr m_pEdgeBottomLeftWall;
  PiecePtr m_pEdgeBottomRightWall;
  PiecePtr m_pEdgeTopLeftWall;
  PiecePtr m_pEdgeTopRightWall;
  PiecePtr m_pNextLockBottomTile;
  PiecePtr m_pNextLockLeftTile;
  PiecePtr m_pNextLockRightTile;
  PiecePtr m_pNextLockTopTile;
  PiecePtr m_pPrevBottomTile;
  PiecePtr m_pPrevLeftTile;
  PiecePtr m_pPrevRightTile;
  PiecePtr m_pPrevTopTile;
  Direction m_ePrevEdgePos = Direction::None;
  Direction m_eNextEdgePos = Direction::None;
  engine::Ref<StartTileObj> m_pStartTile;
  engine::Ref<EndTileObj> m_pEndTile;
  int m_iNum = 0;
  bool m_isLock = true;

  /// The random source of every draw (engine::Random::Range by default).
  RandomRange m_fnRandomRange;
  /// The piece lookup of the stage's ids (GetMapPiece by default).
  PieceLookup m_fnPieceLookup;

  // --- steps (public so that tests can check each rule) ----------------------------------
  void ClearMap();
  /// Generation of the area, filler, walls and doors, then the finish.
  void MakeMap();
  /// Placement only: the falling-block loop without filler, walls or finish.
  void PlacePieces();
  void FillEmpty();
  bool SideCheck(const MapPiece& piece) const;
  /// True on a collision at (m_iNowXIndex, m_iNowYIndex); it then raises m_iNowYIndex by 6.
  bool CruchCheck(const MapPiece& piece);
  void SetMapPiece(const MapPiece& piece, int x, int y);
  void DeleteMapPiece(const MapPiece& piece, int x, int y);
  /// The score of the piece at (x, y), as copying it there, scoring and clearing it would
  /// give; the piece's rectangle is left empty on every layer.
  float TryMapPiece(const MapPiece& piece, int x, int y);
  float GetScore(const MapPiece& piece) const;
  int GetTotalHeight() const;
  int GetTotalEmptySpace() const;
  int GetTotalEmptyBlock() const;
  int GetCompleteLine() const;
  int GetOtherBlockContect(const MapPiece& piece) const;
  int GetWallContect(const MapPiece& piece) const;
  int GetBottomContect(const MapPiece& piece) const;
  void EdgeWallMake();
  void StartWallMake();
  void EndWallMake();
  /// Writes the layers into the tile-map group (which makes the tile objects), finds the
  /// entry and exit tile objects, sets the exit door's lock look and rebuilds the layers.
  void FinishMap();

 private:
  int Draw(int a, int b) const;
  /// The block row where the piece comes to rest in block column i, dropped from the area's
  /// top row as the CruchCheck loop drops it (SideCheck passed there).
  int DropRow(const MapPiece& piece, int i) const;
  PiecePtr LookUp(int id) const;
  void CopyWall(const std::vector<PiecePtr>& variants, int x, int y);
  void CopyPiece(const PiecePtr& piece, int x, int y);
  /// Empties the block measures for the area's size.
  void ResetMeasures();
  /// Brings the block measures up to date after layer 0 changed inside the cell rectangle
  /// [x, x + w) x [y, y + h): only the blocks whose lower-left cell lies in it are read,
  /// and only the columns and rows among them are counted again.
  void SyncMeasures(int x, int y, int w, int h);
  /// Counts column i again (its top, holes and the run above its highest hole).
  void CountColumn(int i);

  std::vector<TileGrid> m_lLayers;

  // The block measures of the score, kept as pieces are copied and cleared so that a
  // candidate costs only its own rectangle: blocks i in [0, width), j in [0, height] (the
  // top measure also looks at the row above the area), column by column.
  std::vector<unsigned char> m_aBlocks;
  std::vector<int> m_aColumnTop;    // highest filled row, or -1
  std::vector<int> m_aColumnHoles;  // empty blocks below the top
  std::vector<int> m_aColumnOver;   // filled run from the top down to a hole, 0 without a hole
  std::vector<int> m_aRowFilled;    // filled blocks of each row below the area's top
  int m_iSumHeight = 0;
  int m_iSumHoles = 0;
  int m_iSumOver = 0;
  int m_iFullRows = 0;
};
