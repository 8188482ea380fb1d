// World marks: the world's objects that are neither tiles nor lights, drawn as simple
// shapes (figures, pictures, dots), and the world part of the debug overlay.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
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
