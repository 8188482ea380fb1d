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
//              Sprite  in the colour of the colour word in its name, else its stable hashed
//                      colour (SpriteLook.h), tinted by the widget colour:
//                        a panel's back  a dark frame edged in that colour
//                        a button        a raised face; without a label of its own, the
//                                        caption of its name's meaningful words
//                        an icon         a box with that caption when it has no label
//                        a glow          a band around the edges of its box
//                        else            a box cut to its fill amount (from the left)
//              Widget  (no picture of its own) with its colour set (a dimming layer):
//                      filled with that colour; a button: a raised face captioned by its
//                      object's name; holding children (a panel's back, a text field): a
//                      dark frame; else (a bare touch area) nothing
//            The focused text input shows a caret and the input method's composition.
//   quads    ScreenQuads of the current frame over everything
//   overlay  (when on) hit areas, bare areas and object names of the UI, every picture's
//            whole name, physics shapes and names of the world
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
#include "engine/render/SpriteLook.h"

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

  /// Room for the lists of a busy scene, so that drawing a frame does not grow them.
  SceneRenderer();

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
  /// A Button or Toggle on the object.
  static bool IsPressable(const GameObject& object);
  /// A picture named as an icon ("lobby_icon_remain").
  static bool IsIconName(std::string_view name);
  /// A shown label with text among the object's children (`levels` deep).
  static bool HasShownLabel(const GameObject& object, int levels);
  static void DrawRaised(RenderTarget& target, const ScreenRect& rect, Color base, float alpha);
  /// The caption of a button or icon that has no label: `caption`, or the object's name's
  /// words when it is empty, centred in `rect`.
  static void DrawCaption(RenderTarget& target, const GameObject& object, Caption caption, const ScreenRect& rect,
                          const ScreenRect& clip, Color base, float alpha);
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
