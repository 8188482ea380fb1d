#pragma once
// Map pieces: small tile maps stored as text content, copied into a map's layers.
//
// Sections: content format, MapPieceError, PieceLayer, MapPiece, MapPieceTheme.
//
// Content format. The pieces of one theme live in one folder, <root>/<theme>/, as UTF-8 text
// files. In every file blank lines and lines whose first non-blank character is '#' are
// skipped; the other lines are members: words separated by blanks or tabs.
//
//   <root>/<theme>/theme.txt: the theme's tile set, layer order and named piece lists
//     mappieces 1                   first member: the format and its version
//     theme <name>                  the theme's name; equals the folder name
//     layer <name> <cw> <ch>        one per layer, in layer order (layer 0 first, at least
//                                   one): the layer's object name and cell size (> 0)
//     tile <value> <name> collider=<none|sprite|grid> [sprite=<name>] [object=<template>]
//          [param:<Name>=<whole number>]...
//                                   one per tile: the cell value (0..4095) and the tile's
//                                   collider type, sprite, tile-object template name and
//                                   whole-number parameters
//     set <role> <key> [<key>...]   a named list of piece keys (the game names the roles,
//                                   for example the filler, the wall variants of a side, the
//                                   door pieces); a key may be listed more than once
//
//   <root>/<theme>/<key>.txt: one piece, whose resource name is "<theme>/<key>"
//     mappiece 1                    first member: the format and its version
//     name <key>                    equals the file's key
//     layer <index> <w> <h>         a layer of w x h cells (1..1024 each), followed by its h
//     <row>                         rows: the top row (y = h - 1) first, down to y = 0; each
//     ...                           row holds w cells: '.' for an empty cell, else a tile
//                                   value of the theme's tile set
//                                   Layers come in order 0, 1, ... and are at most as many
//                                   as the theme's layers; a piece may have fewer.
//
//   Keys and theme names are words of letters, digits, '_' and '-' (they become file names).
//
// A file with a missing, repeated or malformed member, a row of the wrong length, too few
// rows, or a cell value the tile set does not hold raises MapPieceError naming the file, the
// line where there is one, and what is wrong. Nothing is half-read: a failed read returns no
// piece and caches nothing.
//
// Copying. A piece's layer k spans cells (0, 0) to (w - 1, h - 1). Stamp(group, x, y) writes
// every cell of every layer of the piece, empty cells included, into layer k of the group at
// (x + cx, y + cy); Erase writes kEmptyTile into the same cells.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tilemap/TileSet.h"

namespace engine {
class Prefab;
}  // namespace engine

namespace engine::tilemap {

class TileMapGroup;

/// Bad map-piece content; the message names the file and what is wrong.
class MapPieceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One layer of a piece: w x h cell values, row by row from the bottom.
struct PieceLayer {
  int m_iWidth = 0;
  int m_iHeight = 0;
  std::vector<TileValue> m_lCells;

  /// kEmptyTile outside the layer.
  TileValue Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_iWidth || y >= m_iHeight) return kEmptyTile;
    return m_lCells[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_iWidth) + static_cast<std::size_t>(x)];
  }
};

/// A piece: its key and its layers in layer order.
class MapPiece {
 public:
  /// Reads a piece file's text. `fileName` names it in errors; every cell value must be in
  /// `tiles` and there may be at most `maxLayers` layers. Throws MapPieceError.
  static MapPiece Parse(std::string_view text, std::string_view fileName, const TileSet& tiles, std::size_t maxLayers);

  const std::string& GetName() const { return m_strName; }
  std::size_t GetLayerCount() const { return m_lLayers.size(); }
  /// Throws std::out_of_range past the end.
  const PieceLayer& GetLayer(std::size_t index) const { return m_lLayers.at(index); }

  /// Copies the piece into `group` with its lower-left cell at (x, y) (see the file comment).
  /// Throws MapPieceError when the group has fewer layers than the piece.
  void Stamp(TileMapGroup& group, int x, int y) const;
  /// Clears the cells Stamp writes.
  void Erase(TileMapGroup& group, int x, int y) const;

 private:
  std::string m_strName;
  std::vector<PieceLayer> m_lLayers;
};

/// A theme's layer: the object name and cell size the map's layer gets.
struct ThemeLayer {
  std::string m_strName;
  Vector2 m_vCellSize{1.0f, 1.0f};
};

/// A theme of pieces: the tile set, the layer order, the named piece lists and a cache of
/// the pieces read so far.
class MapPieceTheme {
 public:
  /// Turns a tile-object template name into the template; null when the name is unknown
  /// (the read then fails).
  using TemplateResolver = std::function<std::shared_ptr<const Prefab>(std::string_view name)>;

  /// Reads a theme file's text. Without a resolver the template names are kept but no
  /// template is set. `folder` is where GetPiece reads the pieces from. Throws MapPieceError.
  static std::shared_ptr<MapPieceTheme> Parse(std::string_view text, std::string_view fileName,
                                              const TemplateResolver& resolver, std::filesystem::path folder = {});
  /// Reads <root>/<theme>/theme.txt. Throws MapPieceError (also for a theme name that is not
  /// a plain word, and for a missing file).
  static std::shared_ptr<MapPieceTheme> Load(const std::filesystem::path& root, std::string_view theme,
                                             const TemplateResolver& resolver = {});

  const std::string& GetName() const { return m_strName; }
  const std::vector<ThemeLayer>& GetLayers() const { return m_lLayers; }
  const std::shared_ptr<const TileSet>& GetTileSet() const { return m_pTileSet; }
  /// The keys of a role, or null when the theme has no such list.
  const std::vector<std::string>* FindSet(std::string_view role) const;
  /// Every role in the order given.
  const std::vector<std::string>& GetRoles() const { return m_lRoleOrder; }

  /// The piece of `key`: read from <folder>/<key>.txt on first use, then the same object
  /// until ClearCache. Throws MapPieceError (bad key, missing or bad file).
  std::shared_ptr<const MapPiece> GetPiece(std::string_view key);
  /// Forgets the pieces read so far.
  void ClearCache() { m_dPieces.clear(); }
  /// Adds one layer per theme layer to `group` (names, tile set, cell sizes).
  void AddLayersTo(TileMapGroup& group) const;

 private:
  std::string m_strName;
  std::vector<ThemeLayer> m_lLayers;
  std::shared_ptr<const TileSet> m_pTileSet;
  std::map<std::string, std::vector<std::string>, std::less<>> m_dSets;
  std::vector<std::string> m_lRoleOrder;
  std::filesystem::path m_kFolder;
  std::map<std::string, std::shared_ptr<const MapPiece>, std::less<>> m_dPieces;
};

/// Is `name` a plain word of letters, digits, '_' and '-' (1..128 characters)?
bool IsPieceWord(std::string_view name);

}  // namespace engine::tilemap
