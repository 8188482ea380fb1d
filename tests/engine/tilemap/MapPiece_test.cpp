// Map-piece content: theme and piece readers, stamping into a map, the cache, and errors
// that name the file and what is wrong (also when they reach the log hub).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/tilemap/MapPiece.h"
#include "engine/tilemap/TileMap.h"
#include "support/TestPaths.h"

namespace engine::tilemap {
namespace {

// Tests the text formats for map pieces from reading to use in a map. A theme is parsed first and
// supplies the tile set and the layer count that a piece is then checked against; the piece can be
// stamped into a TileMapGroup at an offset and erased again. Bad input is fed in as short strings,
// and the MapPieceError text is compared, including the file name and, where one applies, the
// line. The later tests go through real folders and the theme's piece cache, and end with an error
// raised inside a component's Start() and picked up from the log.
const char* const kTheme =
    "# a small theme\n"
    "mappieces 1\n"
    "theme town\n"
    "layer Blocks 0.5 0.5\n"
    "layer Objects 0.5 0.5\n"
    "tile 0 floor collider=none sprite=town_floor\n"
    "tile 1 wall collider=grid\n"
    "tile 2 safe collider=none param:Type=1\n"
    "tile 10 start collider=none object=StartTile\n"
    "set EdgeTopWall Wall_1 Wall_1 Wall_2\n"
    "set Empty Empty\n";

// Mixes CRLF line ends, a blank line and a comment between two layers, none of which may disturb
// the reader. A "." is a cell without a tile, which differs from 0, the floor tile.
const char* const kPiece =
    "mappiece 1\r\n"
    "name MapPiece_1\r\n"
    "layer 0 3 2\r\n"
    "1 . 2\r\n"
    "0 0 1\r\n"
    "\r\n"
    "# objects\r\n"
    "layer 1 3 2\r\n"
    ". . .\r\n"
    "10 . .\r\n";

/// Marks the tile objects made from the "StartTile" template.
class StartMarker : public Component {};

class MapPieceTest : public ::testing::Test {
 protected:
  // GameObject::Create puts objects into engine-wide state, so it is reset both before and after a
  // test to keep one test's objects out of the next.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Parses the good theme with an empty resolver. Its "object=StartTile" line still passes,
  // whereas a resolver that returns null for a name makes Parse fail with "unknown tile object
  // template".
  static std::shared_ptr<MapPieceTheme> Theme() { return MapPieceTheme::Parse(kTheme, "town/theme.txt", {}); }
  /// The message of the MapPieceError that `fn` throws ("" when it throws none).
  template <class F>
  static std::string ErrorOf(F&& fn) {
    // Only MapPieceError is turned into text; another exception type escapes and fails the test.
    // The "" for no error cannot pass by accident, because callers look for a non-empty text in
    // it.
    try {
      fn();
    } catch (const MapPieceError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(MapPieceTest, ThemeAndPieceReadAndStampIntoAMap) {
  auto start = std::make_shared<const Prefab>("StartTile", [](GameObject& o) { o.AddComponent<StartMarker>(); });
  // The resolver turns the name after "object=" into a prefab while the theme is parsed, so the
  // tile holds the prefab itself and not its name.
  auto theme = MapPieceTheme::Parse(kTheme, "town/theme.txt", [&](std::string_view name) {
    return name == "StartTile" ? start : nullptr;
  });
  EXPECT_EQ(theme->GetName(), "town");
  ASSERT_EQ(theme->GetLayers().size(), 2u);
  EXPECT_EQ(theme->GetLayers()[1].m_strName, "Objects");
  EXPECT_EQ(theme->GetLayers()[0].m_vCellSize, (Vector2{0.5f, 0.5f}));
  const TileSet& tiles = *theme->GetTileSet();
  // Counts the tiles that are defined (0, 1, 2 and 10), not the range up to the highest value.
  EXPECT_EQ(tiles.GetCount(), 4u);
  EXPECT_EQ(tiles.Find(1)->m_eColliderType, ColliderType::Grid);
  EXPECT_EQ(tiles.Find(2)->GetIntParameter("Type"), 1);
  EXPECT_EQ(tiles.Find(0)->m_strSprite, "town_floor");
  EXPECT_EQ(tiles.Find(10)->m_pTileObject, start);
  ASSERT_NE(theme->FindSet("EdgeTopWall"), nullptr);
  // Wall_1 is listed twice and stays twice: a set is an ordered list that keeps duplicates.
  EXPECT_EQ(*theme->FindSet("EdgeTopWall"), (std::vector<std::string>{"Wall_1", "Wall_1", "Wall_2"}));
  EXPECT_EQ(theme->FindSet("Nothing"), nullptr);
  // Roles come in the order of the file's "set" lines.
  EXPECT_EQ(theme->GetRoles(), (std::vector<std::string>{"EdgeTopWall", "Empty"}));

  // The last argument is the number of layers the piece may have at most, here the theme's two.
  const MapPiece piece = MapPiece::Parse(kPiece, "town/MapPiece_1.txt", tiles, 2);
  EXPECT_EQ(piece.GetName(), "MapPiece_1");
  ASSERT_EQ(piece.GetLayerCount(), 2u);
  const PieceLayer& blocks = piece.GetLayer(0);
  EXPECT_EQ(blocks.m_iWidth, 3);
  EXPECT_EQ(blocks.m_iHeight, 2);
  // Rows are written top to bottom but y grows upward, so "0 0 1" is y = 0 and "1 . 2" is y = 1.
  EXPECT_EQ(blocks.Get(0, 0), 0u);  // the last row is y = 0
  EXPECT_EQ(blocks.Get(2, 0), 1u);
  EXPECT_EQ(blocks.Get(0, 1), 1u);
  EXPECT_EQ(blocks.Get(1, 1), kEmptyTile);
  // x = 3 is just past the width of 3; reading outside the piece gives an empty cell and no error.
  EXPECT_EQ(blocks.Get(3, 0), kEmptyTile);

  GameObject& map = GameObject::Create("Map");
  TileMapGroup& group = map.AddComponent<TileMapGroup>();
  // Stamp matches layers by index, so the group needs the theme's layers, in the theme's order,
  // before a piece is stamped.
  theme->AddLayersTo(group);
  ASSERT_EQ(group.GetLayerCount(), 2u);
  EXPECT_EQ(group.GetLayer(1).GetGameObject().GetName(), "Objects");
  group.GetLayer(0).Set(-4, 2, 0);  // a cell under the piece's empty cell is cleared
  // Piece cell (x, y) lands on map cell (x - 5, y + 1). So (0, 0) goes to (-5, 1) and (2, 1), a
  // safe tile, goes to (-3, 2).
  piece.Stamp(group, -5, 1);
  EXPECT_EQ(group.GetLayer(0).Get(-5, 1), 0u);
  EXPECT_EQ(group.GetLayer(0).Get(-3, 2), 2u);
  EXPECT_EQ(group.GetLayer(0).Get(-4, 2), kEmptyTile);
  // The piece's 10 sits at (0, 0) of layer 1 and names a template, so stamping it also makes an
  // object.
  GameObject* startObject = group.GetLayer(1).GetTileObject(-5, 1);
  ASSERT_NE(startObject, nullptr);
  EXPECT_NE(startObject->GetComponent<StartMarker>(), nullptr);
  // The centre of cell (-5, 1) with cells of 0.5: (-5 + 0.5) * 0.5 = -2.25 and (1 + 0.5) * 0.5 =
  // 0.75.
  EXPECT_EQ(startObject->GetTransform().GetLocalPosition(), (Vector3{-2.25f, 0.75f, 0.0f}));
  // Takes the same offset as the stamp. The five tiles in layer 0 and the one in layer 1 go, and
  // the start object goes with its tile.
  piece.Erase(group, -5, 1);
  EXPECT_EQ(group.GetLayer(0).GetTileCount() + group.GetLayer(1).GetTileCount(), 0u);
  EXPECT_EQ(group.GetLayer(1).GetGameObject().GetChildCount(), 0u);

  GameObject& small = GameObject::Create("Small");
  TileMapGroup& one = small.AddComponent<TileMapGroup>();
  one.AddLayer("Blocks", theme->GetTileSet(), {1, 1});
  // A piece with more layers than the group is refused with an error; its extra layers are not
  // dropped silently.
  EXPECT_NE(ErrorOf([&] { piece.Stamp(one, 0, 0); }).find("has 2 layers, the map only 1"), std::string::npos);
}

TEST_F(MapPieceTest, BadPieceFilesNameTheFileTheLineAndWhatIsWrong) {
  auto theme = Theme();
  const TileSet& tiles = *theme->GetTileSet();
  struct Case {
    const char* text;
    const char* expected;
  };
  // Line numbers start at 1. Faults that show only once the text or a layer has ended, such as a
  // missing member or too few rows, carry no line number. In the "layer 2" case the bad header is
  // the seventh line, after the two opening lines and two layers of two lines.
  const Case cases[] = {
      {"", "p.txt: empty file: missing member \"mappiece\""},
      {"name X\n", "p.txt: line 1: the first member must be \"mappiece 1\""},
      {"mappiece 2\nname X\n", "p.txt: line 1: unsupported format version 2"},
      {"mappiece 1\nlayer 0 1 1\n0\n", "p.txt: missing member \"name\""},
      {"mappiece 1\nname X\n", "p.txt: missing member \"layer\""},
      {"mappiece 1\nname X\nname Y\n", "p.txt: line 3: member \"name\" is given twice"},
      {"mappiece 1\nname ../X\n", "p.txt: line 2: member \"name\" takes one plain word"},
      {"mappiece 1\nname X\nlayer 0 2\n", "p.txt: line 3: member \"layer\" takes <index> <width> <height>"},
      {"mappiece 1\nname X\nlayer 0 two 1\n", "p.txt: line 3: layer width \"two\" is not a whole number"},
      {"mappiece 1\nname X\nlayer 0 0 1\n", "p.txt: line 3: layer size 0 x 1 is outside 1..1024"},
      {"mappiece 1\nname X\nlayer 1 1 1\n0\n", "p.txt: line 3: layer 1 out of order (expected layer 0)"},
      {"mappiece 1\nname X\nlayer 0 2 2\n0 0\n", "p.txt: layer 0 has 1 rows, expected 2"},
      {"mappiece 1\nname X\nlayer 0 2 1\n0 0 0\n", "p.txt: line 4: row of layer 0 has 3 cells, expected 2"},
      {"mappiece 1\nname X\nlayer 0 2 1\n0 5\n", "p.txt: line 4: unknown tile value 5"},
      {"mappiece 1\nname X\nlayer 0 2 1\n0 -1\n", "p.txt: line 4: cell \"-1\" is neither '.' nor a tile value"},
      {"mappiece 1\nname X\nlayer 0 1 1\n0\nlayer 1 1 1\n.\nlayer 2 1 1\n.\n",
       "p.txt: line 7: layer 2 is beyond the theme's 2 layers"},
      {"mappiece 1\nname X\nsize 3 3\n", "p.txt: line 3: unknown member \"size\""},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf([&] { MapPiece::Parse(c.text, "p.txt", tiles, 2); });
    // rfind with position 0 can match only at the start, so this asks whether the error begins
    // with the expected text; more detail may follow it.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nexpected: " << c.expected;
  }
}

TEST_F(MapPieceTest, BadThemeFilesNameTheFileTheLineAndWhatIsWrong) {
  const std::string head = "mappieces 1\ntheme t\nlayer L 1 1\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mappieces 1\nlayer L 1 1\ntile 0 a collider=none\n", "t.txt: missing member \"theme\""},
      {"mappieces 1\ntheme t\ntile 0 a collider=none\n", "t.txt: missing member \"layer\""},
      {head, "t.txt: missing member \"tile\""},
      {"mappieces 1\ntheme t\nlayer L 0 1\n", "t.txt: line 3: cell width \"0\" is not a positive number"},
      {head + "tile 0 a\n", "t.txt: line 4: member \"tile\" takes <value> <name> collider=<type>"},
      {head + "tile 0 a sprite=x\n", "t.txt: line 4: tile 0 misses its attribute \"collider\""},
      {head + "tile 0 a collider=soft\n", "t.txt: line 4: unknown collider type \"soft\""},
      {head + "tile 4096 a collider=none\n", "t.txt: line 4: tile value 4096 is outside 0..4095"},
      {head + "tile 0 a collider=none\ntile 0 b collider=none\n", "t.txt: line 5: tile value 0 is given twice"},
      {head + "tile 0 a collider=none param:Type=x\n", "t.txt: line 4: tile parameter Type \"x\" is not a whole number"},
      {head + "tile 0 a collider=none colour=red\n", "t.txt: line 4: unknown tile attribute \"colour\""},
      {head + "tile 0 a collider=none sprite=x sprite=y\n", "t.txt: line 4: tile attribute \"sprite\" is given twice"},
      {head + "tile 0 a collider=none collider=grid\n", "t.txt: line 4: tile attribute \"collider\" is given twice"},
      {head + "tile 0 a collider=none param:Type=1 param:Type=2\n",
       "t.txt: line 4: tile parameter \"Type\" is given twice"},
      {head + "tile 0 a collider=none object=Door\n", "t.txt: line 4: unknown tile object template \"Door\""},
      {head + "tile 0 a collider=none\nset Empty\n", "t.txt: line 5: member \"set\" takes <role> <key>"},
      {head + "tile 0 a collider=none\nset Empty a/b\n", "t.txt: line 5: piece key \"a/b\" is not a plain word"},
      {head + "tile 0 a collider=none\nset E a\nset E b\n", "t.txt: line 6: set \"E\" is given twice"},
  };
  // Knows no template at all, which is what makes "object=Door" an error here.
  const MapPieceTheme::TemplateResolver none = [](std::string_view) { return std::shared_ptr<const Prefab>(); };
  for (const auto& [text, expected] : cases) {
    const std::string error = ErrorOf([&] { MapPieceTheme::Parse(text, "t.txt", none); });
    EXPECT_EQ(error.rfind(expected, 0), 0u) << "got: " << error << "\nexpected: " << expected;
  }
}

TEST_F(MapPieceTest, LoadedThemeReadsPiecesOnceAndRefusesPathsAndMismatches) {
  const std::filesystem::path root = testsupport::MakeTempDir("mappieces");
  std::filesystem::create_directories(root / "town");
  const auto write = [&](const std::string& name, const std::string& text) {
    // Binary mode writes the line ends exactly as given, CRLF included. The temporary stream
    // closes at the end of the statement, so the file is complete before it is loaded.
    std::ofstream(root / "town" / name, std::ios::binary) << text;
  };
  write("theme.txt", kTheme);
  write("MapPiece_1.txt", kPiece);
  // The name inside is not the file's key; GetPiece has to notice the mismatch.
  write("MapPiece_2.txt", "mappiece 1\nname MapPiece_3\nlayer 0 1 1\n0\n");
  // The text is well formed, but the theme defines no tile 9.
  write("MapPiece_4.txt", "mappiece 1\nname MapPiece_4\nlayer 0 1 1\n9\n");

  auto theme = MapPieceTheme::Load(root, "town");
  const auto first = theme->GetPiece("MapPiece_1");
  EXPECT_EQ(theme->GetPiece("MapPiece_1"), first);  // the same object while cached
  // Dropping the cache makes the next GetPiece read the file again and return a different object
  // for the same key.
  theme->ClearCache();
  EXPECT_NE(theme->GetPiece("MapPiece_1"), first);

  // The whole path is expected in the message, since the theme was loaded from a folder and not
  // given a short name.
  const std::string file4 = (root / "town" / "MapPiece_4.txt").string();
  EXPECT_EQ(ErrorOf([&] { theme->GetPiece("MapPiece_4"); }), file4 + ": line 4: unknown tile value 9");
  EXPECT_NE(ErrorOf([&] { theme->GetPiece("MapPiece_2"); }).find("names \"MapPiece_3\", not the file's key"),
            std::string::npos);
  EXPECT_NE(ErrorOf([&] { theme->GetPiece("MapPiece_9"); }).find("MapPiece_9.txt: cannot be read"), std::string::npos);
  // The key is checked before a path is made from it; otherwise the message would be "cannot be
  // read", as there is no theme.txt directly under the root.
  EXPECT_NE(ErrorOf([&] { theme->GetPiece("../theme"); }).find("is not a plain word"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { MapPieceTheme::Load(root, "../town"); }).find("is not a plain word"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { MapPieceTheme::Load(root, "village"); }).find("theme.txt: cannot be read"),
            std::string::npos);
  std::filesystem::create_directories(root / "other");
  std::ofstream(root / "other" / "theme.txt") << kTheme;
  // The theme's own name must equal its folder's name, so a copied theme file does not load from
  // another folder.
  EXPECT_NE(ErrorOf([&] { MapPieceTheme::Load(root, "other"); }).find("names \"town\", not the folder \"other\""),
            std::string::npos);
}

/// Reads a piece when it starts, as a stage generator does.
class PieceUser : public Component {
 public:
  explicit PieceUser(std::shared_ptr<MapPieceTheme> theme) : m_pTheme(std::move(theme)) {}
  // Lets the MapPieceError leave the callback uncaught, so that the engine has to deal with it.
  void Start() override { m_pTheme->GetPiece("Missing_1"); }

 private:
  std::shared_ptr<MapPieceTheme> m_pTheme;
};

TEST_F(MapPieceTest, ABadPieceInACallbackReachesTheLogHubNamingTheFile) {
  std::vector<std::string> messages;
  LogHub::AddListener([&](std::string_view message, std::string_view, LogType type) {
    // Keeps only exceptions, so ordinary log lines cannot change the count checked below.
    if (type == LogType::Exception) messages.emplace_back(message);
  });
  // The theme comes from the string, and the last argument is only the folder for its pieces. That
  // the folder does not exist shows first when a piece is asked for.
  auto theme = MapPieceTheme::Parse(kTheme, "theme.txt", {}, "/nonexistent/town");
  GameObject::Create("Stage").AddComponent<PieceUser>(theme);
  // Start() runs inside this tick. The exception does not come out of Tick; it arrives at the
  // listener as one message.
  Engine::Tick(1.0f / 64.0f);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Missing_1.txt: cannot be read"), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace engine::tilemap
