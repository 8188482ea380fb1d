// Map pieces: the readers of theme and piece files, the cache, stamping into layers.
//
// Sections: line reader, piece reader, theme reader, loading and cache, stamping.

#include "engine/tilemap/MapPiece.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/tilemap/TileMap.h"

namespace engine::tilemap {

namespace {

// Checked before a layer's cells are allocated, so one layer holds at most 1024 x 1024 = 1,048,576
// cells.
constexpr int kMaxPieceSide = 1024;
constexpr int kFormatVersion = 1;

// --- line reader ------------------------------------------------------------------------------

/// Walks a text member by member: skips blank and comment lines, splits the others into words.
class LineReader {
 public:
  // The text is not copied and the words are views into it, so it must outlive the reader. The
  // file name is copied for the error messages.
  LineReader(std::string_view text, std::string_view fileName) : m_text(text), m_strFile(fileName) {}

  /// The next member line's words; false at the end.
  bool Next() {
    // The second condition lets the empty rest after a final newline, or an empty text, be read
    // once as a blank line. m_isDone then stops it from being read again.
    while (m_iPos < m_text.size() || (!m_isDone && m_iPos == m_text.size())) {
      const std::size_t end = std::min(m_text.find('\n', m_iPos), m_text.size());
      const std::string_view line = m_text.substr(m_iPos, end - m_iPos);
      ++m_iLine;
      if (end == m_text.size()) m_isDone = true;
      m_iPos = end + 1;
      Split(line);
      // A '#' starts a comment just at the head of a line; further along it belongs to an ordinary
      // word. Split stores no empty words, so front().front() exists here.
      if (!m_lWords.empty() && m_lWords.front().front() != '#') return true;
      if (m_isDone) break;
    }
    m_lWords.clear();
    return false;
  }
  // The reference stays the same but its contents are replaced by the next call of Next(), so copy
  // whatever is needed beyond that.
  const std::vector<std::string_view>& Words() const { return m_lWords; }
  int Line() const { return m_iLine; }

  // Names the line read last. FailFile is for things that are missing, where no line is to blame.
  [[noreturn]] void Fail(const std::string& what) const {
    throw MapPieceError(m_strFile + ": line " + std::to_string(m_iLine) + ": " + what);
  }
  [[noreturn]] void FailFile(const std::string& what) const { throw MapPieceError(m_strFile + ": " + what); }

  // The whole word must be used up: "-3" passes, while "12x", "+3" and a number too large for int
  // fail.
  int Int(std::string_view word, std::string_view what) const {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || ptr != word.data() + word.size()) {
      Fail(std::string(what) + " \"" + std::string(word) + "\" is not a whole number");
    }
    return value;
  }
  float Float(std::string_view word, std::string_view what) const {
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The comparisons are negated so that NaN fails too. Zero is refused as well: the values read
    // here are cell sizes, and the renderer divides by them.
    if (ec != std::errc{} || ptr != word.data() + word.size() || !(value > 0.0f) || !(value < 1.0e6f)) {
      Fail(std::string(what) + " \"" + std::string(word) + "\" is not a positive number");
    }
    return value;
  }

 private:
  // Counting '\r' as a blank makes files with Windows line ends read like the others.
  void Split(std::string_view line) {
    m_lWords.clear();
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      // Blanks at the end of a line leave an empty stretch, which is dropped here.
      if (i > start) m_lWords.push_back(line.substr(start, i - start));
    }
  }

  std::string_view m_text;
  std::string m_strFile;
  std::size_t m_iPos = 0;
  int m_iLine = 0;
  bool m_isDone = false;
  std::vector<std::string_view> m_lWords;
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

/// Reads the first member, "<kind> 1".
void ReadHeader(LineReader& in, std::string_view kind) {
  // Once Next() has returned true there is at least one word, so w[0] can be read without a check.
  if (!in.Next()) in.FailFile("empty file: missing member " + Quoted(kind));
  const auto& w = in.Words();
  if (w[0] != kind) in.Fail("the first member must be " + Quoted(std::string(kind) + " 1") + ", not " + Quoted(w[0]));
  if (w.size() != 2) in.Fail("member " + Quoted(kind) + " takes one value (the format version)");
  if (in.Int(w[1], "format version") != kFormatVersion) {
    in.Fail("unsupported format version " + std::string(w[1]) + " (this reader reads " +
            std::to_string(kFormatVersion) + ")");
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  // An empty file passes this function as an empty string; ReadHeader then reports it.
  if (!file) throw MapPieceError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw MapPieceError(path.string() + ": cannot be read");
  return std::move(text).str();
}

}  // namespace

// Keys and theme names become parts of file paths, so dots and slashes are refused: "../x" or
// "a.txt" is no piece word. Spelling out the ranges keeps the answer independent of the locale.
bool IsPieceWord(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// --- piece reader ------------------------------------------------------------------------------------

MapPiece MapPiece::Parse(std::string_view text, std::string_view fileName, const TileSet& tiles,
                         std::size_t maxLayers) {
  LineReader in(text, fileName);
  ReadHeader(in, "mappiece");
  MapPiece piece;
  bool hasName = false;
  // This loop sees the member lines; the rows that follow a "layer" line are consumed inside its
  // branch.
  while (in.Next()) {
    const auto& w = in.Words();
    if (w[0] == "name") {
      if (hasName) in.Fail("member \"name\" is given twice");
      if (w.size() != 2 || !IsPieceWord(w[1])) in.Fail("member \"name\" takes one plain word");
      piece.m_strName = std::string(w[1]);
      hasName = true;
    } else if (w[0] == "layer") {
      if (w.size() != 4) in.Fail("member \"layer\" takes <index> <width> <height>");
      const int index = in.Int(w[1], "layer index");
      // Layers must come as 0, 1, 2 and so on, so the index equals the position in m_lLayers. A
      // gap, a repeat or a negative index fails here.
      if (index != static_cast<int>(piece.m_lLayers.size())) {
        in.Fail("layer " + std::string(w[1]) + " out of order (expected layer " +
                std::to_string(piece.m_lLayers.size()) + ")");
      }
      // GetPiece passes the theme's layer count, so a piece cannot have more layers than its
      // theme.
      if (piece.m_lLayers.size() >= maxLayers) {
        in.Fail("layer " + std::string(w[1]) + " is beyond the theme's " + std::to_string(maxLayers) + " layers");
      }
      PieceLayer layer;
      // The numbers are taken out of w now, because reading the rows below overwrites the words it
      // refers to.
      layer.m_iWidth = in.Int(w[2], "layer width");
      layer.m_iHeight = in.Int(w[3], "layer height");
      if (layer.m_iWidth < 1 || layer.m_iWidth > kMaxPieceSide || layer.m_iHeight < 1 ||
          layer.m_iHeight > kMaxPieceSide) {
        in.Fail("layer size " + std::string(w[2]) + " x " + std::string(w[3]) + " is outside 1.." +
                std::to_string(kMaxPieceSide));
      }
      const auto width = static_cast<std::size_t>(layer.m_iWidth);
      layer.m_lCells.assign(width * static_cast<std::size_t>(layer.m_iHeight), kEmptyTile);
      // The file lists the top row first, while the cells are stored from the bottom up. In a
      // layer 4 wide and 3 high, the first row goes to y = 2, cells 8 to 11, and the last to y =
      // 0, cells 0 to 3.
      for (int y = layer.m_iHeight - 1; y >= 0; --y) {
        if (!in.Next()) {
          // The count is of rows already read: with height 3 and the text ending at y = 1, it says
          // 1.
          in.FailFile("layer " + std::to_string(index) + " has " + std::to_string(layer.m_iHeight - 1 - y) +
                      " rows, expected " + std::to_string(layer.m_iHeight));
        }
        const auto& row = in.Words();
        // If rows are missing and another member follows, its line is taken for a row and fails
        // here or at its first cell, since "layer" is no tile value.
        if (row.size() != width) {
          in.Fail("row of layer " + std::to_string(index) + " has " + std::to_string(row.size()) + " cells, expected " +
                  std::to_string(width));
        }
        for (std::size_t x = 0; x < width; ++x) {
          TileValue value = kEmptyTile;
          if (row[x] != ".") {
            unsigned v = 0;
            // Parsing into an unsigned value refuses a minus sign, so "-1" is reported as no tile
            // value.
            const auto [ptr, ec] = std::from_chars(row[x].data(), row[x].data() + row[x].size(), v);
            if (ec != std::errc{} || ptr != row[x].data() + row[x].size()) {
              in.Fail("cell " + Quoted(row[x]) + " is neither '.' nor a tile value");
            }
            // The theme's tile set must be complete before its pieces are parsed. In return, each
            // non-empty cell of a parsed piece has a tile in that set.
            if (!tiles.Contains(v)) in.Fail("unknown tile value " + std::string(row[x]));
            value = v;
          }
          layer.m_lCells[static_cast<std::size_t>(y) * width + x] = value;
        }
      }
      piece.m_lLayers.push_back(std::move(layer));
    } else {
      in.Fail("unknown member " + Quoted(w[0]));
    }
  }
  // Members may come in any order, so a missing one shows only after the last line.
  if (!hasName) in.FailFile("missing member \"name\"");
  if (piece.m_lLayers.empty()) in.FailFile("missing member \"layer\" (a piece needs layer 0)");
  return piece;
}

// --- theme reader ------------------------------------------------------------------------------------

std::shared_ptr<MapPieceTheme> MapPieceTheme::Parse(std::string_view text, std::string_view fileName,
                                                    const TemplateResolver& resolver, std::filesystem::path folder) {
  LineReader in(text, fileName);
  ReadHeader(in, "mappieces");
  auto theme = std::make_shared<MapPieceTheme>();
  auto tiles = std::make_shared<TileSet>();
  bool hasName = false;
  while (in.Next()) {
    const auto& w = in.Words();
    if (w[0] == "theme") {
      if (hasName) in.Fail("member \"theme\" is given twice");
      if (w.size() != 2 || !IsPieceWord(w[1])) in.Fail("member \"theme\" takes one plain word");
      theme->m_strName = std::string(w[1]);
      hasName = true;
    } else if (w[0] == "layer") {
      if (w.size() != 4) in.Fail("member \"layer\" takes <name> <cell width> <cell height>");
      ThemeLayer layer;
      layer.m_strName = std::string(w[1]);
      layer.m_vCellSize = Vector2{in.Float(w[2], "cell width"), in.Float(w[3], "cell height")};
      // The order of the "layer" lines fixes the layer numbers, which piece files and AddLayersTo
      // both follow.
      theme->m_lLayers.push_back(std::move(layer));
    } else if (w[0] == "tile") {
      if (w.size() < 4) in.Fail("member \"tile\" takes <value> <name> collider=<type> ...");
      const int value = in.Int(w[1], "tile value");
      // The value is read as a signed number so that a negative one gets this message, and the
      // sign is tested before the cast. kMaxTileValue itself is already outside.
      if (value < 0 || static_cast<TileValue>(value) >= kMaxTileValue) {
        in.Fail("tile value " + std::string(w[1]) + " is outside 0.." + std::to_string(kMaxTileValue - 1));
      }
      if (tiles->Contains(static_cast<TileValue>(value))) in.Fail("tile value " + std::string(w[1]) + " is given twice");
      Tile tile;
      tile.m_strName = std::string(w[2]);
      bool hasCollider = false;
      // Attributes start at the fourth word and may stand in any order.
      for (std::size_t i = 3; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        // The first '=' splits the word, so a value may contain another one. Both sides must have
        // text; that is why an empty m_strSprite or m_strTileObject below can mean "not given
        // yet".
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == w[i].size()) {
          in.Fail("tile attribute " + Quoted(w[i]) + " is not <key>=<value>");
        }
        const std::string_view key = w[i].substr(0, eq);
        const std::string_view val = w[i].substr(eq + 1);
        if (key == "collider") {
          if (hasCollider) in.Fail("tile attribute \"collider\" is given twice");
          hasCollider = true;
          if (val == "none") {
            tile.m_eColliderType = ColliderType::None;
          } else if (val == "sprite") {
            tile.m_eColliderType = ColliderType::Sprite;
          } else if (val == "grid") {
            tile.m_eColliderType = ColliderType::Grid;
          } else {
            in.Fail("unknown collider type " + Quoted(val) + " (none, sprite or grid)");
          }
        } else if (key == "sprite") {
          if (!tile.m_strSprite.empty()) in.Fail("tile attribute \"sprite\" is given twice");
          tile.m_strSprite = std::string(val);
        } else if (key == "object") {
          if (!tile.m_strTileObject.empty()) in.Fail("tile attribute \"object\" is given twice");
          tile.m_strTileObject = std::string(val);
          // Without a resolver the template's name is kept but not looked up, so a theme can be
          // read where no templates are at hand.
          if (resolver) {
            tile.m_pTileObject = resolver(val);
            if (!tile.m_pTileObject) in.Fail("unknown tile object template " + Quoted(val));
          }
        } else if (key.starts_with("param:") && key.size() > 6) {
          // Cuts off the six characters of "param:", so "param:speed=3" stores speed with the
          // value 3. A bare "param:" has no name and ends up as an unknown attribute.
          const std::string_view name = key.substr(6);
          if (tile.GetIntParameter(name)) in.Fail("tile parameter " + Quoted(name) + " is given twice");
          tile.m_lIntParameters.emplace_back(std::string(name), in.Int(val, "tile parameter " + std::string(name)));
        } else {
          in.Fail("unknown tile attribute " + Quoted(key));
        }
      }
      // The collider has no silent default; a tile without one has to say collider=none.
      if (!hasCollider) in.Fail("tile " + std::string(w[1]) + " misses its attribute \"collider\"");
      tiles->Set(static_cast<TileValue>(value), std::move(tile));
    } else if (w[0] == "set") {
      if (w.size() < 3) in.Fail("member \"set\" takes <role> <key> [<key>...]");
      if (!IsPieceWord(w[1])) in.Fail("role " + Quoted(w[1]) + " is not a plain word");
      if (theme->m_dSets.find(w[1]) != theme->m_dSets.end()) in.Fail("set " + Quoted(w[1]) + " is given twice");
      std::vector<std::string> keys;
      for (std::size_t i = 2; i < w.size(); ++i) {
        // Just the spelling of a key is checked here. Whether its file exists and can be parsed
        // shows when GetPiece first asks for it.
        if (!IsPieceWord(w[i])) in.Fail("piece key " + Quoted(w[i]) + " is not a plain word");
        keys.emplace_back(w[i]);
      }
      // Keeps the roles in the order of the file, alongside the lookup by name in m_dSets.
      theme->m_lRoleOrder.emplace_back(w[1]);
      theme->m_dSets.emplace(std::string(w[1]), std::move(keys));
    } else {
      in.Fail("unknown member " + Quoted(w[0]));
    }
  }
  if (!hasName) in.FailFile("missing member \"theme\"");
  if (theme->m_lLayers.empty()) in.FailFile("missing member \"layer\" (a theme needs at least one layer)");
  if (tiles->GetCount() == 0) in.FailFile("missing member \"tile\" (a theme needs at least one tile)");
  // The set is handed over when all lines have passed; an error earlier throws and the half-built
  // theme is dropped.
  theme->m_pTileSet = std::move(tiles);
  theme->m_kFolder = std::move(folder);
  return theme;
}

// --- loading and cache ------------------------------------------------------------------------------

std::shared_ptr<MapPieceTheme> MapPieceTheme::Load(const std::filesystem::path& root, std::string_view theme,
                                                   const TemplateResolver& resolver) {
  // Has to come before the path is built, since the name becomes a folder in it.
  if (!IsPieceWord(theme)) throw MapPieceError("map-piece theme " + Quoted(theme) + " is not a plain word");
  const std::filesystem::path folder = root / std::string(theme);
  const std::filesystem::path file = folder / "theme.txt";
  const std::string text = ReadFile(file);
  std::shared_ptr<MapPieceTheme> result = Parse(text, file.string(), resolver, folder);
  // Catches a theme folder that was copied or renamed without changing the name inside its file.
  if (result->m_strName != theme) {
    throw MapPieceError(file.string() + ": member \"theme\" names " + Quoted(result->m_strName) + ", not the folder " +
                        Quoted(theme));
  }
  return result;
}

// Returns null for an unknown role. The pointer leads into the theme itself, so it must not be
// kept longer than the theme.
const std::vector<std::string>* MapPieceTheme::FindSet(std::string_view role) const {
  const auto it = m_dSets.find(role);
  return it != m_dSets.end() ? &it->second : nullptr;
}

std::shared_ptr<const MapPiece> MapPieceTheme::GetPiece(std::string_view key) {
  // Pieces enter the cache after passing the checks below, so a hit needs none of them, and
  // repeated calls share one piece.
  if (const auto it = m_dPieces.find(key); it != m_dPieces.end()) return it->second;
  if (!IsPieceWord(key)) throw MapPieceError("map-piece key " + Quoted(key) + " of theme " + Quoted(m_strName) + " is not a plain word");
  const std::filesystem::path file = m_kFolder / (std::string(key) + ".txt");
  const std::string text = ReadFile(file);
  // Checked against this theme's own tiles and layer count, so a piece belongs to the theme that
  // loaded it.
  auto piece = std::make_shared<const MapPiece>(MapPiece::Parse(text, file.string(), *m_pTileSet, m_lLayers.size()));
  if (piece->GetName() != key) {
    throw MapPieceError(file.string() + ": member \"name\" names " + Quoted(piece->GetName()) + ", not the file's key " +
                        Quoted(key));
  }
  // Reached after a complete success. A failed load throws earlier and leaves no entry, so the
  // next call reads the file again.
  m_dPieces.emplace(std::string(key), piece);
  return piece;
}

// Appends in theme order, so in a group that had no layers before, layer k of the group matches
// layer k of the theme's pieces. The layers are all given the same tile set.
void MapPieceTheme::AddLayersTo(TileMapGroup& group) const {
  for (const ThemeLayer& layer : m_lLayers) group.AddLayer(layer.m_strName, m_pTileSet, layer.m_vCellSize);
}

// --- stamping -----------------------------------------------------------------------------------------

namespace {
// Called before the first cell is written, so a group with too few layers is left unchanged. A
// group with more is accepted, and its extra layers are not touched.
void CheckLayers(const MapPiece& piece, const TileMapGroup& group) {
  if (group.GetLayerCount() < piece.GetLayerCount()) {
    throw MapPieceError("map piece " + Quoted(piece.GetName()) + " has " + std::to_string(piece.GetLayerCount()) +
                        " layers, the map only " + std::to_string(group.GetLayerCount()));
  }
}
}  // namespace

// The piece's cell (0, 0), the first cell of the last row in the file, lands on (x, y); at (10, 5)
// a piece 4 x 3 covers x 10 to 13 and y 5 to 7. Empty cells are written as well, so a later piece
// clears what lay under its gaps.
void MapPiece::Stamp(TileMapGroup& group, int x, int y) const {
  CheckLayers(*this, group);
  for (std::size_t k = 0; k < m_lLayers.size(); ++k) {
    const PieceLayer& src = m_lLayers[k];
    TileMapLayer& dst = group.GetLayer(k);
    for (int cy = 0; cy < src.m_iHeight; ++cy) {
      for (int cx = 0; cx < src.m_iWidth; ++cx) dst.Set(x + cx, y + cy, src.Get(cx, cy));
    }
  }
}

// Must be given the same x and y as the stamp. It empties the full rectangle of each layer without
// comparing what is there, so tiles of an overlapping piece go too, and what the stamp replaced
// does not come back.
void MapPiece::Erase(TileMapGroup& group, int x, int y) const {
  CheckLayers(*this, group);
  for (std::size_t k = 0; k < m_lLayers.size(); ++k) {
    const PieceLayer& src = m_lLayers[k];
    TileMapLayer& dst = group.GetLayer(k);
    // Each layer goes by its own size, since the layers of a piece may differ in width and height.
    for (int cy = 0; cy < src.m_iHeight; ++cy) {
      for (int cx = 0; cx < src.m_iWidth; ++cx) dst.Set(x + cx, y + cy, kEmptyTile);
    }
  }
}

}  // namespace engine::tilemap
