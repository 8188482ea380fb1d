// World marks: the world's objects that are neither tiles nor lights, drawn as simple
// shapes, and the world part of the debug overlay.
//
// Sections: shapes, collection, marks, overlay.
//
//   skeleton       a figure (head, body, legs) a world unit high at the object's scale, in
//                  the stable colour of its skeleton data and skin, tinted and faded by the
//                  skeleton's tint, facing right (left when flipped), with the name of its
//                  track-0 animation written under it
//   world sprite   a box a world unit wide in the stable colour of its picture, tinted,
//                  mirrored by a notch on the side it faces, with its name
//   particle effect while it plays: a ring that grows over each loop of its duration
//   figure mark    a figure as for a skeleton (its own width and height, coloured by its
//                  name and skin), or a panel of its size centred on the object with its
//                  caption along its top edge

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/fx/FigureMark.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/WorldSprite.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TextDraw.h"
#include "engine/tilemap/TileMap.h"

namespace engine::render {

// ---- shapes -----------------------------------------------------------------------------------------

namespace {

constexpr int kCircleSegments = 20;

/// A filled circle as a fan of triangles.
void FillCircle(RenderTarget& target, Point c, float radius, Color color) {
  Point points[kCircleSegments * 3];
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / kCircleSegments;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kCircleSegments;
    points[i * 3] = c;
    points[i * 3 + 1] = Point{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)};
    points[i * 3 + 2] = Point{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
  }
  target.FillTriangles(points, kCircleSegments * 3, color);
}

void Ring(RenderTarget& target, Point c, float radius, Color color) {
  for (int i = 0; i < kCircleSegments; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / kCircleSegments;
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / kCircleSegments;
    target.Line(Point{c.x + radius * std::cos(a0), c.y + radius * std::sin(a0)},
                Point{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)}, color);
  }
}

/// A filled quad of four corners in order.
void FillQuad(RenderTarget& target, Point a, Point b, Point c, Point d, Color color) {
  const Point points[6] = {a, b, c, a, c, d};
  target.FillTriangles(points, 6, color);
}

Color Faded(Color c, float alpha) { return Color{c.r, c.g, c.b, c.a * alpha}; }

/// A standing figure with its feet at `foot`, w by h pixels, facing right for face 1 and
/// left for -1, with the caption under its feet when it is tall enough to read.
void DrawFigure(RenderTarget& target, Point foot, float w, float h, Color base, float alpha, float face,
                std::string_view caption) {
  const Color body = Faded(base, alpha);
  const Color dark = Faded(Color{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, 1.0f}, alpha);
  // Legs, body, head, and a nose on the side it faces.
  FillQuad(target, Point{foot.x - w * 0.35f, foot.y}, Point{foot.x - w * 0.1f, foot.y},
           Point{foot.x - w * 0.1f, foot.y - h * 0.3f}, Point{foot.x - w * 0.35f, foot.y - h * 0.3f}, dark);
  FillQuad(target, Point{foot.x + w * 0.1f, foot.y}, Point{foot.x + w * 0.35f, foot.y},
           Point{foot.x + w * 0.35f, foot.y - h * 0.3f}, Point{foot.x + w * 0.1f, foot.y - h * 0.3f}, dark);
  FillQuad(target, Point{foot.x - w * 0.5f, foot.y - h * 0.3f}, Point{foot.x + w * 0.5f, foot.y - h * 0.3f},
           Point{foot.x + w * 0.4f, foot.y - h * 0.7f}, Point{foot.x - w * 0.4f, foot.y - h * 0.7f}, body);
  const Point head{foot.x, foot.y - h * 0.84f};
  FillCircle(target, head, h * 0.15f, body);
  const Point nose[3] = {Point{head.x + face * h * 0.12f, head.y - h * 0.05f},
                         Point{head.x + face * h * 0.26f, head.y}, Point{head.x + face * h * 0.12f, head.y + h * 0.05f}};
  target.FillTriangles(nose, 3, dark);
  if (!caption.empty() && h >= 40.0f) {
    const int size = std::clamp(static_cast<int>(h * 0.14f), 12, 20);
    DrawTextCentered(target, caption, size, Point{foot.x, foot.y + static_cast<float>(size) * 0.7f},
                     Faded(Color{1.0f, 1.0f, 1.0f, 0.85f}, alpha));
  }
}

}  // namespace

// ---- collection ---------------------------------------------------------------------------------------

void SceneRenderer::CollectWorldMark(const GameObject& object, const Component& component) {
  if (const auto* figure = dynamic_cast<const fx::FigureMark*>(&component)) {
    if (!figure->IsShown() || !(figure->GetAlpha() * figure->GetColor().a > 0.0f)) return;
  } else if (dynamic_cast<const anim::SkeletonAnimation*>(&component) == nullptr &&
             dynamic_cast<const fx::WorldSprite*>(&component) == nullptr) {
    const auto* effect = dynamic_cast<const fx::ParticleEffect*>(&component);
    if (effect == nullptr || !effect->IsPlaying()) return;
  }
  m_lMarks.push_back(WorldMark{&object, &component, object.GetTransform().GetPosition().z, m_lMarks.size()});
}

// ---- marks ----------------------------------------------------------------------------------------------

void SceneRenderer::DrawWorldMark(RenderTarget& target, const WorldMark& mark) {
  const Transform& t = mark.object->GetTransform();
  const Vector3 position = t.GetPosition();
  const Vector3 scale = t.GetLossyScale();
  const Point foot = m_kView.ToScreen(position);
  // Pixels of one world unit at the object's scale.
  const Point up = m_kView.ToScreen(Vector3{position.x, position.y + 1.0f, position.z});
  const float unit = std::fabs(foot.y - up.y);
  const float sx = std::fabs(scale.x) * unit;
  const float sy = std::fabs(scale.y) * unit;
  if (!(sx > 0.5f) || !(sy > 0.5f)) return;

  if (const auto* skeleton = dynamic_cast<const anim::SkeletonAnimation*>(mark.component)) {
    const ui::Color tint = skeleton->GetColor();
    const float alpha = skeleton->GetAlpha() * tint.a;
    if (!(alpha > 0.0f)) return;
    const std::string_view skin = skeleton->GetSkinName();
    const Color base = Tinted(PlaceholderColor(skeleton->GetSkeletonData().GetName(), skin), Color{tint.r, tint.g, tint.b, 1.0f});
    // Facing right unless flipped (a negative x scale flips as well).
    const float face = (skeleton->GetFlipX() != (scale.x < 0.0f)) ? -1.0f : 1.0f;
    DrawFigure(target, foot, 0.42f * sx, sy, base, alpha, face, skeleton->GetAnimationName());
    return;
  }

  if (const auto* figure = dynamic_cast<const fx::FigureMark*>(mark.component)) {
    const ui::Color tint = figure->GetColor();
    const float alpha = figure->GetAlpha() * tint.a;
    const Color base = Tinted(PlaceholderColor(figure->GetName(), figure->GetSkin()), Color{tint.r, tint.g, tint.b, 1.0f});
    const float w = figure->GetWidth() * sx;
    const float h = figure->GetHeight() * sy;
    if (figure->GetShape() == fx::FigureMark::Shape::Figure) {
      const float face = (figure->GetFlipX() != (scale.x < 0.0f)) ? -1.0f : 1.0f;
      DrawFigure(target, foot, w, h, base, alpha, face, figure->GetCaption());
      return;
    }
    const ScreenRect box{foot.x - w * 0.5f, foot.y - h * 0.5f, w, h};
    target.FillRect(box, Faded(Color{base.r * 0.6f, base.g * 0.6f, base.b * 0.6f, 1.0f}, alpha));
    target.OutlineRect(box, Faded(base, alpha));
    if (!figure->GetCaption().empty() && h >= 24.0f) {
      const ScreenRect inner = box.Intersect(m_kView.viewport);
      target.SetClip(&inner);
      const int size = std::clamp(static_cast<int>(h * 0.12f), 10, 18);
      DrawTextCentered(target, figure->GetCaption(), size, Point{foot.x, box.y + static_cast<float>(size)},
                       Faded(ContrastingInk(base), 0.8f * alpha));
      target.SetClip(&m_kView.viewport);
    }
    return;
  }

  if (const auto* sprite = dynamic_cast<const fx::WorldSprite*>(mark.component)) {
    const ui::Color tint = sprite->GetColor();
    if (!(tint.a > 0.0f) || sprite->GetSpriteName().empty()) return;
    const Color base = Tinted(PlaceholderColor(sprite->GetAtlasName(), sprite->GetSpriteName()), Color{tint.r, tint.g, tint.b, 1.0f});
    const ScreenRect box{foot.x - sx * 0.5f, foot.y - sy * 0.5f, sx, sy};
    target.FillRect(box, Faded(base, tint.a));
    target.OutlineRect(box, Faded(Color{base.r * 0.5f, base.g * 0.5f, base.b * 0.5f, 1.0f}, tint.a));
    const float face = sprite->GetFlipX() != (scale.x < 0.0f) ? -1.0f : 1.0f;
    const float notch = std::min(sx, sy) * 0.2f;
    const float edge = face > 0.0f ? box.Right() : box.x;
    const Point mark3[3] = {Point{edge, foot.y - notch}, Point{edge + face * notch, foot.y}, Point{edge, foot.y + notch}};
    target.FillTriangles(mark3, 3, Faded(base, tint.a));
    if (sy >= 24.0f) {
      const ScreenRect inner = box.Intersect(m_kView.viewport);
      target.SetClip(&inner);
      DrawTextCentered(target, sprite->GetSpriteName(), std::clamp(static_cast<int>(sy * 0.3f), 10, 18), foot,
                       Faded(ContrastingInk(base), 0.8f * tint.a));
      target.SetClip(&m_kView.viewport);
    }
    return;
  }

  if (const auto* effect = dynamic_cast<const fx::ParticleEffect*>(mark.component)) {
    const float duration = effect->GetDuration();
    const float phase = duration > 0.0f ? std::clamp(effect->GetTime() / duration, 0.0f, 1.0f) : 0.5f;
    const float radius = (0.15f + 0.35f * phase) * std::max(sx, sy);
    const Color color{1.0f, 0.85f, 0.3f, 0.9f * (1.0f - 0.7f * phase)};
    Ring(target, foot, radius, color);
    FillCircle(target, foot, radius * 0.25f, color);
  }
}

// ---- overlay --------------------------------------------------------------------------------------------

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
