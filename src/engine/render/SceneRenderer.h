#pragma once
// Draws the scene as it stands into a render target: the world under the world camera,
// then the UI, then the screen quads (the fader), then the debug overlay.
//
// Sections of a frame:
//   world    world objects under the world camera (WorldRenderer.cpp)
//   UI       every shown widget, ordered as the UI hit test orders them: panel depth,
//            then widget depth, then tree order (later objects on top). Each is drawn
//            with its effective alpha and inside every clipping panel above it:
//              Label   its printed lines in the UI font at its font size and colour, each
//                      line placed by the pivot (left, centre or right; top, middle or
//                      bottom), glyphs in the cells of the toolkit's text metrics
//              Sprite  a placeholder box in the picture's stable colour (Placeholder.h),
//                      tinted by the widget colour, cut to its fill amount (from the left),
//                      with the sprite name written small (centred, or in the top-left
//                      corner of a large picture)
//              Widget  (no picture of its own) a frame: a dark translucent box with an
//                      outline; a widget whose colour was set (a dimming layer) is filled
//                      with that colour instead
//            The focused text input shows a caret and the input method's composition.
//   quads    ScreenQuads of the current frame over everything
//   overlay  (when on) hit areas and object names of the UI, physics shapes and names of
//            the world
//
// Render allocates nothing once its lists have grown to the scene's size.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderTarget.h"

namespace engine {
class Camera;
class Component;
class GameObject;
struct Vector3;
}  // namespace engine

namespace engine::tilemap {
class TileMapLayer;
class Light2D;
}  // namespace engine::tilemap

namespace engine::ui {
class Widget;
class Label;
class Sprite;
}  // namespace engine::ui

namespace engine::render {

class SceneRenderer {
 public:
  /// The colour behind everything.
  static constexpr Color kBackground{0.09f, 0.10f, 0.12f, 1.0f};

  /// Draws the whole frame.
  void Render(RenderTarget& target);

  /// The debug overlay (physics shapes and object names).
  bool IsOverlay() const { return m_isOverlay; }
  void SetOverlay(bool isOverlay) { m_isOverlay = isOverlay; }
  /// A line the overlay shows in the screen's top-left corner (the window's frame time);
  /// empty: none.
  void SetOverlayNote(std::string_view note) { m_strOverlayNote.assign(note); }
  const std::string& GetOverlayNote() const { return m_strOverlayNote; }

  /// The logical rectangle of a widget as drawn (its world rectangle on the screen).
  static ScreenRect ScreenRectOf(const ui::Widget& widget);
  /// The clip of every clipping panel on or above `object`; false when nothing of it shows.
  static bool ClipOf(const GameObject& object, ScreenRect& clip);
  /// UI coordinates (centre origin, y up) to the logical screen.
  static Point UiToScreen(float x, float y) { return Point{x + kScreenWidth / 2.0f, kScreenHeight / 2.0f - y}; }

 private:
  struct UiItem {
    ui::Widget* widget = nullptr;
    int panelDepth = 0;
    int depth = 0;
    std::size_t order = 0;  ///< tree order
  };

  void CollectWidgets(GameObject& object);
  void DrawUi(RenderTarget& target);
  void DrawWidget(RenderTarget& target, ui::Widget& widget, const ScreenRect& clip, float alpha);
  void DrawLabel(RenderTarget& target, const ui::Label& label, const ScreenRect& rect, float alpha);
  void DrawSprite(RenderTarget& target, const ui::Sprite& sprite, const ScreenRect& rect, const ScreenRect& clip,
                  float alpha);
  void DrawScreenQuads(RenderTarget& target);
  void DrawUiOverlay(RenderTarget& target);

  // World pass (WorldRenderer.cpp, WorldMarks.cpp).
  /// The world camera's mapping onto the logical screen.
  struct WorldView {
    const Camera* camera = nullptr;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    ScreenRect viewport;
    Vector2 worldMin{};
    Vector2 worldMax{};
    Point ToScreen(Vector3 world) const;
  };
  /// A world object drawn as a mark (a figure, a picture, a dot), ordered by depth.
  struct WorldMark {
    const GameObject* object = nullptr;
    const Component* component = nullptr;
    float z = 0.0f;
    std::size_t order = 0;  ///< tree order
  };
  struct Circle {
    Point centre;
    float radius = 0.0f;
  };
  bool BeginWorld();
  void CollectWorld(GameObject& object);
  void CollectWorldMark(const GameObject& object, const Component& component);
  void DrawWorld(RenderTarget& target);
  void DrawTileLayer(RenderTarget& target, const tilemap::TileMapLayer& layer);
  void DrawWorldMark(RenderTarget& target, const WorldMark& mark);
  void DrawDarkness(RenderTarget& target);
  void DrawWorldOverlay(RenderTarget& target);
  static Color WithInkAlpha(Color c, float alpha);

  WorldView m_kView;
  std::vector<const tilemap::TileMapLayer*> m_lTileLayers;
  std::vector<const tilemap::Light2D*> m_lLights;
  std::vector<const physics::Collider2D*> m_lColliders;
  std::vector<physics::detail::ShapePiece> m_lShapes;
  std::vector<WorldMark> m_lMarks;
  std::vector<Circle> m_lCircles;
  std::vector<std::pair<float, float>> m_lSpans;

  std::vector<UiItem> m_lUi;
  bool m_isOverlay = false;
  std::string m_strOverlayNote;
};

}  // namespace engine::render
