// The world pass of the scene renderer: world objects under the world camera (the enabled
// camera tagged "MainCamera"), in its viewport rectangle.
//
// Sections: camera mapping, collection, tile layers, lights (darkness outside their
// radius), overlay.
//
// Order: tile layers in tree order (layer 0 of a group first), then the world's marks by
// depth, farther (larger z) first, equal depths in tree order.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextDraw.h"
#include "engine/tilemap/Light2D.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Widget.h"

namespace engine::render {

// ---- camera mapping -----------------------------------------------------------------------------

Point SceneRenderer::WorldView::ToScreen(Vector3 world) const {
  const Vector3 s = camera->WorldToScreenPoint(world);
  // World screen points count y upwards from the bottom, the target downwards from the top: s.y =
  // 0 lands on kScreenHeight, the bottom edge.
  return Point{s.x * scaleX, kScreenHeight - s.y * scaleY};
}

// Fills m_kView, which ToScreen, the tile culling and the darkness all read, so it has to run
// before them. Returns false when there is no main camera or its viewport covers nothing of the
// screen.
bool SceneRenderer::BeginWorld() {
  Camera* camera = Camera::GetMain();
  if (camera == nullptr) {
    return false;
  }
  m_kView.camera = camera;
  // Brings window pixels to the fixed logical screen: a window twice as wide as kScreenWidth gives
  // scaleX 0.5.
  m_kView.scaleX = kScreenWidth / static_cast<float>(Screen::GetWidth());
  m_kView.scaleY = kScreenHeight / static_cast<float>(Screen::GetHeight());
  const ViewportRect r = camera->GetRect();
  // The camera's rectangle is in fractions with y from the bottom. The lower half (y 0, height
  // 0.5) therefore starts at (1 - 0 - 0.5) = 0.5 of the screen height.
  m_kView.viewport = ScreenRect{r.x * kScreenWidth, (1.0f - r.y - r.height) * kScreenHeight, r.width * kScreenWidth,
                                r.height * kScreenHeight}
                         .Intersect(ScreenRect{0.0f, 0.0f, kScreenWidth, kScreenHeight});
  // The world rectangle the camera sees.
  const Vector3 centre = camera->GetTransform().GetPosition();
  const Vector2 size = camera->GetWorldSize();
  m_kView.worldMin = Vector2{centre.x - size.x / 2.0f, centre.y - size.y / 2.0f};
  m_kView.worldMax = Vector2{centre.x + size.x / 2.0f, centre.y + size.y / 2.0f};
  return !m_kView.viewport.IsEmpty();
}

// ---- collection -----------------------------------------------------------------------------------

namespace {

/// Objects of the UI are drawn by the UI pass.
bool IsUi(const GameObject& object) { return object.GetComponent<ui::Widget>() != nullptr; }

}  // namespace

// Visits a parent before its children, which gives the tree order the drawing relies on. An
// inactive or UI object cuts off its whole subtree, while a layer the camera does not draw skips
// just that object's own components and still visits its children.
void SceneRenderer::CollectWorld(GameObject& object) {
  if (!object.IsActiveInHierarchy() || IsUi(object)) {
    return;
  }
  if (m_kView.camera->DrawsLayer(object.GetLayer())) {
    for (const auto& component : object.GetAllComponents()) {
      Component* c = component.get();
      if (!c->IsEnabled()) continue;
      if (auto* layer = dynamic_cast<tilemap::TileMapLayer*>(c)) {
        m_lTileLayers.push_back(layer);
      } else if (auto* light = dynamic_cast<tilemap::Light2D*>(c)) {
        m_lLights.push_back(light);
      } else if (auto* collider = dynamic_cast<physics::Collider2D*>(c)) {
        m_lColliders.push_back(collider);
      } else {
        CollectWorldMark(object, *c);
      }
    }
  }
  for (GameObject* child : object.GetChildren()) {
    CollectWorld(*child);
  }
}

// The lists hold plain pointers into the scene, so they are emptied before the camera check;
// without a camera nothing from the last frame stays behind. After drawing they are left filled,
// because DrawWorldOverlay reads them.
void SceneRenderer::DrawWorld(RenderTarget& target) {
  m_lTileLayers.clear();
  m_lLights.clear();
  m_lColliders.clear();
  m_lMarks.clear();
  if (!BeginWorld()) {
    return;
  }
  for (GameObject* root : GameObject::GetRootObjects()) {
    CollectWorld(*root);
  }
  target.SetClip(&m_kView.viewport);
  for (const tilemap::TileMapLayer* layer : m_lTileLayers) {
    DrawTileLayer(target, *layer);
  }
  // std::sort does not keep equal elements in place, so the collection index breaks ties in z.
  // Without it, marks at the same depth could swap places.
  std::sort(m_lMarks.begin(), m_lMarks.end(), [](const WorldMark& a, const WorldMark& b) {
    return a.z != b.z ? a.z > b.z : a.order < b.order;
  });
  for (const WorldMark& mark : m_lMarks) {
    DrawWorldMark(target, mark);
  }
  // Comes after tiles and marks so that the dark covers both.
  DrawDarkness(target);
  target.SetClip(nullptr);
}

// ---- tile layers ----------------------------------------------------------------------------------

void SceneRenderer::DrawTileLayer(RenderTarget& target, const tilemap::TileMapLayer& layer) {
  const tilemap::TileSet* tiles = layer.GetTileSet().get();
  const tilemap::CellBounds extent = layer.GetExtent();
  if (tiles == nullptr || extent.IsEmpty()) {
    return;
  }
  const Transform& t = layer.GetTransform();
  const Vector2 cell = layer.GetCellSize();
  // The cells the camera can see: its world rectangle in the layer's space.
  const Vector3 a = t.InverseTransformPoint(Vector3{m_kView.worldMin.x, m_kView.worldMin.y, 0.0f});
  const Vector3 b = t.InverseTransformPoint(Vector3{m_kView.worldMax.x, m_kView.worldMax.y, 0.0f});
  // Min and max are taken because a mirrored layer swaps the two corners. One spare cell on each
  // side covers the border, and the extent limits the rest. With cells 2 wide and x from -3 to 7
  // in view, the columns are floor(-1.5) - 1 = -3 to floor(3.5) + 1 = 4.
  const int x0 = std::max(extent.xMin, static_cast<int>(std::floor(std::min(a.x, b.x) / cell.x)) - 1);
  const int x1 = std::min(extent.xMin + extent.width - 1, static_cast<int>(std::floor(std::max(a.x, b.x) / cell.x)) + 1);
  const int y0 = std::max(extent.yMin, static_cast<int>(std::floor(std::min(a.y, b.y) / cell.y)) - 1);
  const int y1 = std::min(extent.yMin + extent.height - 1, static_cast<int>(std::floor(std::max(a.y, b.y) / cell.y)) + 1);
  const float z = t.GetPosition().z;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const tilemap::Tile* tile = layer.GetTile(x, y);
      if (tile == nullptr) continue;
      const Point p0 = m_kView.ToScreen(t.TransformPoint(Vector3{cell.x * static_cast<float>(x), cell.y * static_cast<float>(y), z}));
      const Point p1 =
          m_kView.ToScreen(t.TransformPoint(Vector3{cell.x * static_cast<float>(x + 1), cell.y * static_cast<float>(y + 1), z}));
      // The corner with the larger cell y is usually higher on the screen, so the rectangle is
      // rebuilt from the smaller coordinates and absolute differences.
      const ScreenRect rect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
      const std::string& picture = tile->m_strSprite.empty() ? tile->m_strName : tile->m_strSprite;
      const Color color = PlaceholderColor("tile", picture);
      target.FillRect(rect, color);
      if (tile->IsSolid()) {
        target.OutlineRect(rect, Color{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1.0f});
      }
      // Smaller cells go without a caption. The clip keeps a long name out of the neighbouring
      // cells and inside the viewport.
      if (rect.w >= 72.0f && rect.h >= 40.0f && !picture.empty()) {
        const ScreenRect inner = rect.Intersect(m_kView.viewport);
        target.SetClip(&inner);
        DrawTextCentered(target, picture, 14, Point{rect.x + rect.w / 2.0f, rect.y + rect.h / 2.0f},
                         WithInkAlpha(ContrastingInk(color), 0.6f));
        // The clip has to go back to the viewport before the next tile is filled.
        target.SetClip(&m_kView.viewport);
      }
    }
  }
}

Color SceneRenderer::WithInkAlpha(Color c, float alpha) { return Color{c.r, c.g, c.b, c.a * alpha}; }

// ---- lights -----------------------------------------------------------------------------------------

void SceneRenderer::DrawDarkness(RenderTarget& target) {
  // A world without lights is shown fully lit, not fully dark.
  if (m_lLights.empty()) {
    return;
  }
  constexpr Color kDark{0.0f, 0.0f, 0.02f, 0.82f};
  constexpr float kBand = 6.0f;
  // Each light as a circle on the screen.
  m_lCircles.clear();
  for (const tilemap::Light2D* light : m_lLights) {
    const Vector3 centre = light->GetTransform().GetPosition();
    const Point c = m_kView.ToScreen(centre);
    const Point edge = m_kView.ToScreen(Vector3{centre.x, centre.y + light->GetRadius(), centre.z});
    // The radius is measured on the screen along y and used for both axes. The object's scale has
    // no part in it.
    m_lCircles.push_back(Circle{c, std::fabs(c.y - edge.y)});
  }
  // Band by band, the dark is what no circle covers.
  const ScreenRect& v = m_kView.viewport;
  for (float top = v.y; top < v.Bottom(); top += kBand) {
    // The last band is cut short where the viewport height is not a multiple of 6.
    const float height = std::min(kBand, v.Bottom() - top);
    const float mid = top + height / 2.0f;
    m_lSpans.clear();
    for (const Circle& circle : m_lCircles) {
      const float dy = mid - circle.centre.y;
      // Skips circles that miss the band's middle line, which also keeps the root's argument
      // positive. A light of radius 0 opens nothing.
      if (std::fabs(dy) >= circle.radius) continue;
      const float half = std::sqrt(circle.radius * circle.radius - dy * dy);
      m_lSpans.emplace_back(circle.centre.x - half, circle.centre.x + half);
    }
    std::sort(m_lSpans.begin(), m_lSpans.end());
    // x is how far the band is settled from the left. With a viewport of 0 to 100 and spans 10-40,
    // 20-30 and 60-120, the dark fills 0-10 and 40-60.
    float x = v.x;
    for (const auto& [left, right] : m_lSpans) {
      if (left > x) target.FillRect(ScreenRect{x, top, std::min(left, v.Right()) - x, height}, kDark);
      // The maximum matters when a short span lies inside a longer one: 20-30 after 10-40 must not
      // pull x back to 30.
      x = std::max(x, right);
      if (x >= v.Right()) break;
    }
    if (x < v.Right()) target.FillRect(ScreenRect{x, top, v.Right() - x, height}, kDark);
  }
}

}  // namespace engine::render
