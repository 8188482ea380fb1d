// The world pass: the main camera's view of tile layers and the darkness outside lights.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Camera.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/EngineCore.h"
#include "engine/fx/FigureMark.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Placeholder.h"
#include "engine/render/RecordingTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/tilemap/Light2D.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/UiFixture.h"

namespace engine::render {
namespace {

using testing::RecordingTarget;
using Kind = RecordingTarget::Kind;

// Checks the renderer by reading back the draw calls it makes, with no real screen involved. A
// test builds game objects, calls Tick(), and has Render() collect the frame in a fresh
// RecordingTarget, whose fills, outlines, lines, triangles and text it compares with expected
// values. One SceneRenderer lives as long as the test, so a switch such as the overlay stays set
// from one Render() to the next. World positions become pixels as x = 540 + 192 * wx and y = 960 -
// 192 * wy: world y grows upward, screen y downward.
class WorldRendererTest : public ui::testing::UiFixture {
 protected:
  /// A camera at the origin showing 10 world units of height: 192 pixels a unit, world
  /// (0, 0) at the screen's centre (540, 960).
  static void MakeCamera() {
    GameObject& object = GameObject::Create("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    // The camera stands at z -10, so an object with a negative z above -10 is nearer to it than
    // one at z 0.
    object.GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
    object.AddComponent<Camera>(5.0f);
  }
  // Builds a layer of 1 x 1 cells with two tiles that differ on purpose: floor (1) has a sprite
  // and is solid, grass (2) has neither a sprite nor an explicit collider type. The map stays at
  // the origin, so cell (0, 0) covers world 0..1 on both axes.
  static tilemap::TileMapLayer& MakeLayer() {
    auto tiles = std::make_shared<tilemap::TileSet>();
    tilemap::Tile floor;
    floor.m_strName = "floor";
    floor.m_strSprite = "floor_a";
    floor.m_eColliderType = tilemap::ColliderType::Grid;
    tiles->Set(1, floor);
    tilemap::Tile grass;
    grass.m_strName = "grass";
    tiles->Set(2, grass);
    GameObject& map = GameObject::Create("Map");
    return map.AddComponent<tilemap::TileMapGroup>().AddLayer("Ground", tiles, Vector2{1.0f, 1.0f});
  }
  // Picks out the fills of one exact colour. The comparison has no tolerance, so callers must get
  // the colour from PlaceholderColor with the same keys the renderer uses.
  static std::vector<RecordingTarget::Call> FillsIn(const RecordingTarget& target, Color color) {
    std::vector<RecordingTarget::Call> out;
    for (const auto& call : target.OfKind(Kind::Fill)) {
      if (call.color == color) out.push_back(call);
    }
    return out;
  }
  // Returns a new recording per call, so calls from an earlier frame never mix with later ones.
  RecordingTarget Render() {
    RecordingTarget target;
    m_kRenderer.Render(target);
    return target;
  }
  SceneRenderer m_kRenderer;
};

TEST_F(WorldRendererTest, TilesAreDrawnUnderTheMainCameraOnlyWhereItLooks) {
  tilemap::TileMapLayer& layer = MakeLayer();
  layer.Set(0, 0, 1);
  layer.Set(-1, -1, 2);
  layer.Set(100, 0, 1);  // far outside the view
  Tick();
  // Without a main camera there is no world to see.
  EXPECT_TRUE(Render().OfKind(Kind::Fill).empty());

  MakeCamera();
  Tick();
  const RecordingTarget target = Render();
  const auto floors = FillsIn(target, PlaceholderColor("tile", "floor_a"));
  ASSERT_EQ(floors.size(), 1u);
  // Cell (0, 0) starts at x 540, and its top edge at world y 1 is 960 - 192 = 768. The rectangle
  // is given by its top left corner.
  EXPECT_FLOAT_EQ(floors[0].rect.x, 540.0f);
  EXPECT_FLOAT_EQ(floors[0].rect.y, 768.0f);
  EXPECT_FLOAT_EQ(floors[0].rect.w, 192.0f);
  EXPECT_FLOAT_EQ(floors[0].rect.h, 192.0f);
  const auto grass = FillsIn(target, PlaceholderColor("tile", "grass"));  // no sprite: the tile's name
  ASSERT_EQ(grass.size(), 1u);
  // Cell (-1, -1) covers world -1..0: its left edge is 540 - 192 = 348 and its top edge, world y
  // 0, is 960.
  EXPECT_FLOAT_EQ(grass[0].rect.x, 348.0f);
  EXPECT_FLOAT_EQ(grass[0].rect.y, 960.0f);
  // Solid tiles carry an outline; the others do not.
  EXPECT_EQ(target.OfKind(Kind::Outline).size(), 1u);
}

TEST_F(WorldRendererTest, TheWorldIsDarkOutsideTheLightsRadius) {
  MakeCamera();
  tilemap::TileMapLayer& layer = MakeLayer();
  layer.Set(0, 0, 2);
  GameObject& hero = GameObject::Create("Hero");
  hero.GetTransform().SetLocalPosition({0.5f, 0.5f, 0.0f});
  hero.AddComponent<tilemap::Light2D>(1.0f);
  Tick();
  const RecordingTarget target = Render();
  // The hero's (0.5, 0.5) in pixels: 540 + 96 and 960 - 96. The light reaches 192 pixels from
  // here; the other point is more than 900 away.
  const Point centre{636.0f, 864.0f};
  const Point farAway{100.0f, 100.0f};
  bool isCentreDark = false;
  bool isFarDark = false;
  for (const auto& call : target.OfKind(Kind::Fill)) {
    // Counts a fill as darkness only when its alpha is at least 0.5 and its red at most 0.1.
    if (call.color.a < 0.5f || call.color.r > 0.1f) continue;
    // Collected with "or" over all the fills, because the darkness may be made of several
    // rectangles.
    isCentreDark = isCentreDark || call.rect.Contains(centre);
    isFarDark = isFarDark || call.rect.Contains(farAway);
  }
  EXPECT_FALSE(isCentreDark);
  EXPECT_TRUE(isFarDark);
}

TEST_F(WorldRendererTest, TheOverlayOutlinesColliderShapesAndOnlyWhenOn) {
  MakeCamera();
  GameObject& crate = GameObject::Create("Crate");
  crate.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  crate.AddComponent<physics::BoxCollider2D>(Vector2{1.0f, 0.5f});
  GameObject& sensor = GameObject::Create("Sensor");
  sensor.AddComponent<physics::CircleCollider2D>(0.5f).SetIsTrigger(true);
  Tick();
  // The overlay is off until it is switched on, so colliders alone give no lines.
  EXPECT_TRUE(Render().OfKind(Kind::Line).empty());

  m_kRenderer.SetOverlay(true);
  const RecordingTarget target = Render();
  const auto lines = target.OfKind(Kind::Line);
  // The box's four sides (world x 0.5..1.5, y -0.25..0.25) and the circle's segments.
  std::size_t boxSides = 0;
  for (const auto& line : lines) {
    // The colour tells the box's lines from the sensor's, whose segments would otherwise spoil the
    // count of four.
    if (line.color.r == 1.0f && line.color.g == 0.6f) {
      ++boxSides;
      // The crate's x range 0.5..1.5 is 636..828 in pixels; the 0.01 allows for float rounding.
      EXPECT_GE(line.rect.x, 540.0f + 0.5f * 192.0f - 0.01f);
      EXPECT_LE(line.rect.x, 540.0f + 1.5f * 192.0f + 0.01f);
    }
  }
  EXPECT_EQ(boxSides, 4u);
  // Anything beyond the box's four lines has to come from the circle.
  EXPECT_GT(lines.size(), 4u);
  EXPECT_NE(target.GlyphText().find("Crate"), std::string::npos);
  EXPECT_NE(target.GlyphText().find("Sensor"), std::string::npos);
}

TEST_F(WorldRendererTest, SkeletonsAreTintedFiguresWithTheirAnimationsNameAndEffectsShowWhilePlaying) {
  MakeCamera();
  const auto data = anim::SkeletonData::Parse(
      "skeleton Citizen\nbone root\nslot body root body\nskin default\nanimation walk 1.0\n", "citizen.skel");
  GameObject& unit = GameObject::Create("Unit");
  unit.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  anim::SkeletonAnimation& skeleton = unit.AddComponent<anim::SkeletonAnimation>(data);
  skeleton.SetAnimationName("walk");
  skeleton.SetColor(1.0f, 0.5f, 0.5f);
  Tick();

  const RecordingTarget right = Render();
  ASSERT_FALSE(right.OfKind(Kind::Triangles).empty());
  EXPECT_NE(right.GlyphText().find("walk"), std::string::npos);
  // The base colour comes from the skeleton's name and its current skin, then takes the tint given
  // to SetColor.
  const Color body = Tinted(PlaceholderColor("Citizen", skeleton.GetSkinName()), Color{1.0f, 0.5f, 0.5f, 1.0f});
  bool hasBody = false;
  for (const auto& call : right.OfKind(Kind::Triangles)) hasBody = hasBody || call.color == body;
  EXPECT_TRUE(hasBody);

  // Fading it out leaves nothing; an effect that plays is a mark, one that stopped is not.
  skeleton.SetAlpha(0.0f);
  // There is no Tick() between the change and the frame: the renderer reads the alpha as it draws.
  EXPECT_TRUE(Render().OfKind(Kind::Triangles).empty());
  fx::ParticleEffect& effect = GameObject::Create("Smoke").AddComponent<fx::ParticleEffect>(1.0f, false, false);
  // Creating the effect does not start it, so it leaves no lines before Play().
  EXPECT_TRUE(Render().OfKind(Kind::Line).empty());
  effect.Play();
  EXPECT_FALSE(Render().OfKind(Kind::Line).empty());
}

TEST_F(WorldRendererTest, FigureMarksAreFiguresOrPanelsOfTheirSizeBehindNearerMarks) {
  MakeCamera();
  // A room-sized panel at the origin, and a unit nearer the camera standing in it.
  GameObject& room = GameObject::Create("Room");
  fx::FigureMark& panel = room.AddComponent<fx::FigureMark>(fx::FigureMark::Shape::Panel, 4.0f, 2.0f);
  panel.SetName("Room_1");
  panel.SetSkin("lv1");
  panel.SetCaption("Room_1");
  GameObject& unit = GameObject::Create("Unit");
  // At z -3 the unit is 7 units from the camera and the room 10, so the unit belongs in front.
  unit.GetTransform().SetLocalPosition({1.0f, -1.0f, -3.0f});
  fx::FigureMark& figure = unit.AddComponent<fx::FigureMark>(fx::FigureMark::Shape::Figure, 0.6f, 0.9f);
  figure.SetName("Citizen");
  figure.SetCaption("walk");
  Tick();

  const RecordingTarget target = Render();
  const Color roomColour = PlaceholderColor("Room_1", "lv1");
  const auto outlines = target.OfKind(Kind::Outline);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].color, roomColour);
  // The panel is centred on its object: 4 x 2 units around the origin start at x 540 - 384 = 156
  // and y 960 - 192 = 768.
  EXPECT_FLOAT_EQ(outlines[0].rect.x, 540.0f - 2.0f * 192.0f);
  EXPECT_FLOAT_EQ(outlines[0].rect.y, 960.0f - 192.0f);
  EXPECT_FLOAT_EQ(outlines[0].rect.w, 4.0f * 192.0f);
  EXPECT_FLOAT_EQ(outlines[0].rect.h, 2.0f * 192.0f);
  const std::string text = target.GlyphText();
  EXPECT_NE(text.find("Room_1"), std::string::npos);
  EXPECT_NE(text.find("walk"), std::string::npos);
  // The figure's body is drawn after the room's panel, in its own colour.
  std::size_t panelAt = 0, bodyAt = 0;
  // No skin was set on the figure, so its colour is looked up with an empty one.
  const Color body = PlaceholderColor("Citizen", "");
  // Positions are stored as i + 1, which leaves 0 free to mean "not found" and keeps the first
  // match.
  for (std::size_t i = 0; i < target.Calls().size(); ++i) {
    const auto& call = target.Calls()[i];
    if (call.kind == Kind::Outline && panelAt == 0) panelAt = i + 1;
    if (call.kind == Kind::Triangles && call.color == body && bodyAt == 0) bodyAt = i + 1;
  }
  // Needed for a clear failure when no body was drawn. The panel needs no such check, since
  // exactly one outline was asserted above.
  ASSERT_NE(bodyAt, 0u);
  EXPECT_LT(panelAt, bodyAt);

  // Hidden or faded out, a mark draws nothing.
  figure.SetShown(false);
  // Two different ways to vanish are tried at once: the figure is hidden, the panel has alpha 0.
  panel.SetAlpha(0.0f);
  const RecordingTarget none = Render();
  EXPECT_TRUE(none.OfKind(Kind::Outline).empty());
  EXPECT_TRUE(none.OfKind(Kind::Triangles).empty());
}

}  // namespace
}  // namespace engine::render
