// World marks: the world's objects that are neither tiles nor lights, drawn as simple
// shapes (figures, pictures, dots), and the world part of the debug overlay.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextDraw.h"
#include "engine/tilemap/TileMap.h"

namespace engine::render {

void SceneRenderer::CollectWorldMark(const GameObject& /*object*/, const Component& /*component*/) {}

void SceneRenderer::DrawWorldMark(RenderTarget& /*target*/, const WorldMark& /*mark*/) {}

void SceneRenderer::DrawWorldOverlay(RenderTarget& target) {
  if (m_kView.camera == nullptr) {
    return;
  }
  constexpr Color kSolid{1.0f, 0.4f, 0.2f, 0.9f};
  target.SetClip(&m_kView.viewport);
  // The solid cells of each tile layer, as its collider has them.
  for (const tilemap::TileMapLayer* layer : m_lTileLayers) {
    const Transform& t = layer->GetTransform();
    const Vector2 cell = layer->GetCellSize();
    for (const tilemap::CellPos& c : layer->GetSolidCells()) {
      const Point p0 = m_kView.ToScreen(t.TransformPoint(Vector3{cell.x * static_cast<float>(c.x), cell.y * static_cast<float>(c.y), 0.0f}));
      const Point p1 = m_kView.ToScreen(
          t.TransformPoint(Vector3{cell.x * static_cast<float>(c.x + 1), cell.y * static_cast<float>(c.y + 1), 0.0f}));
      target.OutlineRect(ScreenRect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)},
                         kSolid);
    }
  }
  // The colliders' shapes: solid ones orange, triggers cyan.
  for (const physics::Collider2D* collider : m_lColliders) {
    const Transform& t = collider->GetTransform();
    const Vector3 position = t.GetPosition();
    const Vector3 lossy = t.GetLossyScale();
    const float sx = std::fabs(lossy.x);
    const float sy = std::fabs(lossy.y);
    const float radians = t.GetRotationZ() * 3.14159265f / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    const Vector2 offset = collider->GetOffset();
    auto toScreen = [&](float x, float y) {
      const float px = (x + offset.x) * sx;
      const float py = (y + offset.y) * sy;
      return m_kView.ToScreen(Vector3{position.x + px * cosA - py * sinA, position.y + px * sinA + py * cosA, position.z});
    };
    const Color color = collider->IsTrigger() ? Color{0.3f, 0.9f, 1.0f, 0.9f} : Color{1.0f, 0.6f, 0.1f, 0.9f};
    m_lShapes.clear();
    collider->AppendShapes(m_lShapes);
    for (const physics::detail::ShapePiece& piece : m_lShapes) {
      if (piece.kind == physics::detail::ShapePiece::Kind::Box) {
        const Vector2 c = piece.centre;
        const Vector2 h = piece.halfSize;
        const Point a = toScreen(c.x - h.x, c.y - h.y);
        const Point b = toScreen(c.x + h.x, c.y - h.y);
        const Point d = toScreen(c.x + h.x, c.y + h.y);
        const Point e = toScreen(c.x - h.x, c.y + h.y);
        target.Line(a, b, color);
        target.Line(b, d, color);
        target.Line(d, e, color);
        target.Line(e, a, color);
      } else {
        const Point c = toScreen(piece.centre.x, piece.centre.y);
        const Point edge = m_kView.ToScreen(Vector3{position.x, position.y + piece.radius * std::max(sx, sy), position.z});
        const Point origin = m_kView.ToScreen(position);
        const float radius = std::fabs(edge.y - origin.y);
        constexpr int kSegments = 24;
        for (int i = 0; i < kSegments; ++i) {
          const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
          const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
          target.Line(Point{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                      Point{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, color);
        }
      }
    }
    const std::string& name = collider->GetGameObject().GetName();
    const Point p = m_kView.ToScreen(position);
    DrawTextRun(target, name, 0, name.size(), 16, Point{p.x + 4.0f, p.y + 4.0f}, 1.0f, 1.0f, Color{1.0f, 1.0f, 0.5f, 1.0f});
  }
  // The names of the marks.
  constexpr Color kName{1.0f, 1.0f, 0.5f, 1.0f};
  for (const WorldMark& mark : m_lMarks) {
    const Point p = m_kView.ToScreen(mark.object->GetTransform().GetPosition());
    const std::string& name = mark.object->GetName();
    DrawTextRun(target, name, 0, name.size(), 16, Point{p.x + 4.0f, p.y + 4.0f}, 1.0f, 1.0f, kName);
  }
  target.SetClip(nullptr);
}

}  // namespace engine::render
