// The scene renderer: the frame's order, the UI pass, the screen quads, the UI overlay.
//
// Sections: geometry, frame, UI collection and order, widgets, labels, sprites, quads,
// overlay.

#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Placeholder.h"
#include "engine/render/ScreenQuads.h"
#include "engine/render/SpriteLook.h"
#include "engine/render/TextDraw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::render {

// ---- geometry ---------------------------------------------------------------------------------

ScreenRect ScreenRect::Intersect(const ScreenRect& o) const {
  const float left = std::max(x, o.x);
  const float top = std::max(y, o.y);
  const float right = std::min(Right(), o.Right());
  const float bottom = std::min(Bottom(), o.Bottom());
  return ScreenRect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

namespace {

ScreenRect FromUiRect(const ui::Rect& r) {
  const Point topLeft = SceneRenderer::UiToScreen(r.xMin, r.yMax);
  return ScreenRect{topLeft.x, topLeft.y, r.Width(), r.Height()};
}

const ScreenRect kWholeScreen{0.0f, 0.0f, kScreenWidth, kScreenHeight};

/// Colours of a plain widget's frame.
/// Colours of the frame of a plain widget that holds others.
constexpr Color kFrameFill{0.13f, 0.15f, 0.19f, 0.88f};
constexpr Color kFrameEdge{0.52f, 0.58f, 0.68f, 0.9f};
/// The face of a button without a picture.
constexpr Color kPlainButton{0.30f, 0.42f, 0.58f, 1.0f};

Color WithAlpha(Color c, float alpha) { return Color{c.r, c.g, c.b, c.a * alpha}; }

bool IsDefaultColor(const Color& c) { return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f; }

}  // namespace

ScreenRect SceneRenderer::ScreenRectOf(const ui::Widget& widget) { return FromUiRect(widget.GetWorldRect()); }

bool SceneRenderer::ClipOf(const GameObject& object, ScreenRect& clip) {
  clip = kWholeScreen;
  for (const GameObject* o = &object; o != nullptr; o = o->GetParent()) {
    const ui::Panel* panel = o->GetComponent<ui::Panel>();
    if (panel != nullptr && panel->IsClipping()) {
      clip = clip.Intersect(FromUiRect(panel->GetClipRectWorld()));
    }
  }
  return !clip.IsEmpty();
}

// ---- frame --------------------------------------------------------------------------------------

SceneRenderer::SceneRenderer() {
  // A stage's HUD, its floating numbers and its world marks run to a few hundred; the
  // lists keep what they grew to, and reserving that much spares the first busy frames.
  constexpr std::size_t kItems = 1024;
  m_lUi.reserve(kItems);
  m_lMarks.reserve(kItems);
  m_lColliders.reserve(kItems);
  m_lTileLayers.reserve(64);
  m_lLights.reserve(64);
  m_lCircles.reserve(64);
  m_lSpans.reserve(64);
}

void SceneRenderer::Render(RenderTarget& target) {
  target.SetClip(nullptr);
  target.Clear(kBackground);
  DrawWorld(target);
  DrawUi(target);
  DrawScreenQuads(target);
  if (m_isOverlay) {
    target.SetClip(nullptr);
    DrawWorldOverlay(target);
    DrawUiOverlay(target);
  }
  target.SetClip(nullptr);
}

// ---- UI collection and order --------------------------------------------------------------------

void SceneRenderer::CollectWidgets(GameObject& object) {
  if (!object.IsActiveInHierarchy()) {
    return;
  }
  for (const auto& component : object.GetAllComponents()) {
    auto* widget = dynamic_cast<ui::Widget*>(component.get());
    if (widget == nullptr || !widget->IsEnabled()) {
      continue;
    }
    const ui::Panel* panel = widget->GetPanel();
    m_lUi.push_back(UiItem{widget, panel != nullptr ? panel->GetDepth() : 0, widget->GetDepth(), m_lUi.size()});
  }
  for (GameObject* child : object.GetChildren()) {
    CollectWidgets(*child);
  }
}

void SceneRenderer::DrawUi(RenderTarget& target) {
  m_lUi.clear();
  for (GameObject* root : GameObject::GetRootObjects()) {
    CollectWidgets(*root);
  }
  // Tree order is the collection order and breaks ties of depth, as in the hit test (later
  // in the tree = on top). A plain sort on the full key: std::stable_sort takes a buffer.
  std::sort(m_lUi.begin(), m_lUi.end(), [](const UiItem& a, const UiItem& b) {
    if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  for (const UiItem& item : m_lUi) {
    const float alpha = item.widget->GetEffectiveAlpha();
    if (!(alpha > 0.0f)) {
      continue;
    }
    ScreenRect clip;
    if (!ClipOf(item.widget->GetGameObject(), clip)) {
      continue;
    }
    target.SetClip(&clip);
    DrawWidget(target, *item.widget, clip, alpha);
  }
  target.SetClip(nullptr);
}

// ---- widgets -------------------------------------------------------------------------------------

void SceneRenderer::DrawWidget(RenderTarget& target, ui::Widget& widget, const ScreenRect& clip, float alpha) {
  const ScreenRect rect = ScreenRectOf(widget);
  if (rect.IsEmpty() || rect.Intersect(clip).IsEmpty()) {
    return;
  }
  if (const auto* label = dynamic_cast<const ui::Label*>(&widget)) {
    DrawLabel(target, *label, rect, alpha);
    return;
  }
  if (const auto* sprite = dynamic_cast<const ui::Sprite*>(&widget)) {
    DrawSprite(target, *sprite, rect, clip, alpha);
    return;
  }
  const Color color = widget.GetColor();
  if (!IsDefaultColor(color)) {
    // A colour of its own (a dimming layer): filled with it. Effective alpha already holds
    // the widget's own alpha.
    target.FillRect(rect, Color{color.r, color.g, color.b, alpha});
  } else if (IsPressable(widget.GetGameObject()) && !(rect.w >= 0.9f * kScreenWidth && rect.h >= 0.5f * kScreenHeight)) {
    // A button without a picture still looks like one (a tap-anywhere area, most of the
    // screen, does not).
    DrawRaised(target, rect, kPlainButton, alpha);
    DrawCaption(target, widget.GetGameObject(), {}, rect, clip, kPlainButton, alpha);
  } else if (widget.GetGameObject().GetChildCount() > 0) {
    // The back of what it holds (a panel, a text field): a frame.
    target.FillRect(rect, WithAlpha(kFrameFill, alpha));
    target.OutlineRect(rect, WithAlpha(kFrameEdge, alpha));
  }
  // Otherwise a bare area (a touch area) draws nothing; F3 outlines it.
}

// ---- labels --------------------------------------------------------------------------------------

void SceneRenderer::DrawLabel(RenderTarget& target, const ui::Label& label, const ScreenRect& rect, float alpha) {
  const ui::TextLayout& layout = label.GetLayout();
  const std::string& text = label.GetText();
  const int fontSize = label.GetFontSize();
  const float scaleX = label.GetWidth() > 0.0f ? rect.w / label.GetWidth() : 1.0f;
  const float scaleY = label.GetHeight() > 0.0f ? rect.h / label.GetHeight() : 1.0f;
  const ui::Vec2 pivot = ui::PivotFraction(label.GetPivot());
  const float lineHeight = ui::LineHeight(fontSize) * scaleY;
  const float blockHeight = layout.height * scaleY;
  // Top pivot: the text starts at the top; bottom pivot: it ends at the bottom.
  float y = rect.y + (rect.h - blockHeight) * (1.0f - pivot.y);
  const Color color = label.GetColor();
  const Color ink{color.r, color.g, color.b, alpha};
  float endX = rect.x + rect.w * pivot.x;
  for (const ui::TextLine& line : layout.lines) {
    const float width = line.width * scaleX;
    const float x = rect.x + (rect.w - width) * pivot.x;
    endX = x + DrawTextRun(target, text, line.begin, line.end, fontSize, Point{x, y}, scaleX, scaleY, ink);
    y += lineHeight;
  }

  // The focused field: the composition after the text, underlined, then the caret.
  const ui::TextInput* focus = ui::UiSystem::Get().GetFocus();
  if (focus == nullptr || focus->GetLabel() != &label) {
    return;
  }
  const float lastTop = layout.lines.empty() ? rect.y + (rect.h - lineHeight) * (1.0f - pivot.y) : y - lineHeight;
  const std::string& composition = ui::UiSystem::Get().GetComposition();
  if (!composition.empty()) {
    const float width =
        DrawTextRun(target, composition, 0, composition.size(), fontSize, Point{endX, lastTop}, scaleX, scaleY, ink);
    target.FillRect(ScreenRect{endX, lastTop + lineHeight - 3.0f, width, 2.0f}, ink);
    endX += width;
  }
  // A blinking caret, on for half of each second of real time.
  const double phase = std::fmod(Time::RealtimeExact(), 1.0);
  if (phase < 0.5) {
    target.FillRect(ScreenRect{endX + 1.0f, lastTop + lineHeight * 0.1f, 3.0f, lineHeight * 0.8f}, ink);
  }
}

// ---- sprites -------------------------------------------------------------------------------------

void SceneRenderer::DrawSprite(RenderTarget& target, const ui::Sprite& sprite, const ScreenRect& rect,
                               const ScreenRect& clip, float alpha) {
  const std::string& name = sprite.GetSpriteName();
  if (name.empty()) {
    return;  // no picture set
  }
  const Color widgetColor = sprite.GetColor();
  const Color base =
      Tinted(SpriteColor(sprite.GetAtlas(), name), Color{widgetColor.r, widgetColor.g, widgetColor.b, 1.0f});
  const GameObject& object = sprite.GetGameObject();
  const bool isPressable = IsPressable(object);
  if (!isPressable && IsPanelBack(name)) {
    // A panel's back: a dark frame in the shade of its picture, edged in its colour.
    target.FillRect(rect, WithAlpha(Color{base.r * 0.22f, base.g * 0.22f, base.b * 0.24f, 0.94f}, alpha));
    target.OutlineRect(rect, WithAlpha(base, alpha));
    const ScreenRect inner{rect.x + 4.0f, rect.y + 4.0f, rect.w - 8.0f, rect.h - 8.0f};
    if (!inner.IsEmpty()) target.OutlineRect(inner, WithAlpha(Color{base.r, base.g, base.b, 0.35f}, alpha));
    return;
  }
  if (name.find("cursor") != std::string::npos) {
    // A guide's pointer lies over what it points at: a ring around it, so the button under
    // it keeps its face and caption.
    const Color ring = WithAlpha(base, alpha);
    target.OutlineRect(rect, ring);
    const ScreenRect inner{rect.x + 3.0f, rect.y + 3.0f, rect.w - 6.0f, rect.h - 6.0f};
    if (!inner.IsEmpty()) target.OutlineRect(inner, ring);
    return;
  }
  if (name.find("glow") != std::string::npos) {
    // A glow lies around the edges of what it covers (a screen's warning glow), not over it.
    const float band = std::min(rect.w, rect.h) * 0.06f;
    const Color glow = WithAlpha(base, 0.8f * alpha);
    target.FillRect(ScreenRect{rect.x, rect.y, rect.w, band}, glow);
    target.FillRect(ScreenRect{rect.x, rect.Bottom() - band, rect.w, band}, glow);
    target.FillRect(ScreenRect{rect.x, rect.y + band, band, rect.h - 2.0f * band}, glow);
    target.FillRect(ScreenRect{rect.Right() - band, rect.y + band, band, rect.h - 2.0f * band}, glow);
    return;
  }
  if (isPressable) {
    DrawRaised(target, rect, base, alpha);
    DrawCaption(target, object, CaptionOfSprite(name), rect, clip, base, alpha);
    return;
  }
  const float fill = sprite.GetFillAmount();
  ScreenRect shown = rect;
  shown.w = rect.w * fill;
  if (fill < 1.0f) {
    // The empty part of a bar stays visible as a dim box.
    target.FillRect(rect, Color{base.r * 0.3f, base.g * 0.3f, base.b * 0.3f, 0.6f * alpha});
  }
  if (!shown.IsEmpty()) {
    target.FillRect(shown, WithAlpha(base, alpha));
  }
  target.OutlineRect(rect, Color{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f, alpha});
  if (IsIconName(name)) {
    DrawCaption(target, object, CaptionOfSprite(name), rect, clip, base, alpha);
  }
}

bool SceneRenderer::IsPressable(const GameObject& object) {
  return object.GetComponent<ui::Button>() != nullptr || object.GetComponent<ui::Toggle>() != nullptr;
}

bool SceneRenderer::IsIconName(std::string_view name) {
  return name.find("icon") != std::string_view::npos;
}

bool SceneRenderer::HasShownLabel(const GameObject& object, int levels) {
  for (const GameObject* child : object.GetChildren()) {
    if (!child->IsActiveSelf()) continue;
    const ui::Label* label = child->GetComponent<ui::Label>();
    if (label != nullptr && label->IsEnabled() && !label->GetText().empty() && label->GetEffectiveAlpha() > 0.0f) {
      return true;
    }
    if (levels > 1 && HasShownLabel(*child, levels - 1)) return true;
  }
  return false;
}

void SceneRenderer::DrawRaised(RenderTarget& target, const ScreenRect& rect, Color base, float alpha) {
  // A raised face: light top and left edges, dark bottom and right ones, a dark outline.
  const float edge = std::clamp(std::min(rect.w, rect.h) * 0.08f, 2.0f, 6.0f);
  const Color light{base.r + (1.0f - base.r) * 0.45f, base.g + (1.0f - base.g) * 0.45f, base.b + (1.0f - base.b) * 0.45f,
                    alpha};
  const Color dark{base.r * 0.45f, base.g * 0.45f, base.b * 0.45f, alpha};
  target.FillRect(rect, WithAlpha(base, alpha));
  target.FillRect(ScreenRect{rect.x, rect.y, rect.w, edge}, light);
  target.FillRect(ScreenRect{rect.x, rect.y + edge, edge, rect.h - edge}, light);
  target.FillRect(ScreenRect{rect.x, rect.Bottom() - edge, rect.w, edge}, dark);
  target.FillRect(ScreenRect{rect.Right() - edge, rect.y, edge, rect.h - edge}, dark);
  target.OutlineRect(rect, Color{base.r * 0.25f, base.g * 0.25f, base.b * 0.25f, alpha});
}

void SceneRenderer::DrawCaption(RenderTarget& target, const GameObject& object, Caption caption, const ScreenRect& rect,
                                const ScreenRect& clip, Color base, float alpha) {
  // A labelled widget shows its label alone.
  if (HasShownLabel(object, 2)) {
    return;
  }
  if (caption.IsEmpty()) {
    caption = CaptionOfObject(object.GetName());
  }
  if (caption.IsEmpty()) {
    return;
  }
  // The words on one line, as large as fits the box (down to a least size; below it they
  // are cut at the box's edges).
  float halfUnits = 0.0f;
  for (std::size_t i = 0; i < caption.count; ++i) {
    halfUnits += ui::MeasureWidth(caption.words[i], 2) + (i > 0 ? 1.0f : 0.0f);
  }
  float size = std::min(30.0f, rect.h * 0.42f);
  if (halfUnits > 0.0f) {
    size = std::min(size, 2.0f * (rect.w - 12.0f) / halfUnits);
  }
  size = std::max(size, 14.0f);
  if (rect.w < 16.0f || rect.h < 14.0f) {
    return;
  }
  const ScreenRect inner = ScreenRect{rect.x + 2.0f, rect.y, rect.w - 4.0f, rect.h}.Intersect(clip);
  if (inner.IsEmpty()) {
    return;
  }
  const int fontSize = static_cast<int>(size);
  const float width = ui::HalfUnitsToPixels(1, fontSize) * halfUnits;
  const float lineHeight = ui::LineHeight(fontSize);
  target.SetClip(&inner);
  const Color ink = WithAlpha(ContrastingInk(base), alpha);
  Point at{rect.x + (rect.w - width) / 2.0f, rect.y + (rect.h - lineHeight) / 2.0f};
  for (std::size_t i = 0; i < caption.count; ++i) {
    if (i > 0) at.x += ui::HalfUnitsToPixels(1, fontSize);
    const std::string_view word = caption.words[i];
    at.x += DrawTextRun(target, word, 0, word.size(), fontSize, at, 1.0f, 1.0f, ink);
  }
  target.SetClip(&clip);
}

// ---- quads -----------------------------------------------------------------------------------------

void SceneRenderer::DrawScreenQuads(RenderTarget& target) {
  target.SetClip(nullptr);
  for (const Color& quad : ScreenQuads::OfCurrentFrame()) {
    if (quad.a > 0.0f) {
      target.FillRect(kWholeScreen, quad);
    }
  }
}

// ---- overlay ---------------------------------------------------------------------------------------

void SceneRenderer::DrawUiOverlay(RenderTarget& target) {
  constexpr Color kHit{0.2f, 1.0f, 0.4f, 0.9f};
  constexpr Color kHitOff{1.0f, 0.3f, 0.3f, 0.9f};
  constexpr Color kBare{0.6f, 0.6f, 1.0f, 0.6f};
  constexpr Color kName{1.0f, 1.0f, 0.5f, 1.0f};
  constexpr Color kSpriteName{0.7f, 0.9f, 1.0f, 1.0f};
  for (const UiItem& item : m_lUi) {
    const ui::Widget& widget = *item.widget;
    if (!(widget.GetEffectiveAlpha() > 0.0f)) {
      continue;
    }
    const ScreenRect rect = ScreenRectOf(widget);
    // The whole picture name shows here only, at the bottom of its box.
    if (const auto* sprite = dynamic_cast<const ui::Sprite*>(&widget); sprite != nullptr && !sprite->GetSpriteName().empty()) {
      const std::string& name = sprite->GetSpriteName();
      DrawTextRun(target, name, 0, name.size(), 14, Point{rect.x + 3.0f, rect.Bottom() - 18.0f}, 1.0f, 1.0f, kSpriteName);
    }
    const bool isBare = dynamic_cast<const ui::Label*>(&widget) == nullptr &&
                        dynamic_cast<const ui::Sprite*>(&widget) == nullptr && IsDefaultColor(widget.GetColor());
    if (!widget.HasHitArea() && !isBare) {
      continue;
    }
    target.OutlineRect(rect, !widget.HasHitArea() ? kBare : (widget.IsHitEnabled() ? kHit : kHitOff));
    const std::string& name = widget.GetGameObject().GetName();
    DrawTextRun(target, name, 0, name.size(), 16, Point{rect.x + 3.0f, rect.y + 2.0f}, 1.0f, 1.0f, kName);
  }
  if (!m_strOverlayNote.empty()) {
    constexpr int kNoteSize = 24;
    constexpr Color kNoteBack{0.0f, 0.0f, 0.0f, 0.7f};
    const float width = ui::MeasureWidth(m_strOverlayNote, kNoteSize);
    target.FillRect(ScreenRect{0.0f, 0.0f, width + 16.0f, ui::LineHeight(kNoteSize) + 8.0f}, kNoteBack);
    DrawTextRun(target, m_strOverlayNote, 0, m_strOverlayNote.size(), kNoteSize, Point{8.0f, 4.0f}, 1.0f, 1.0f,
                kName);
  }
}

}  // namespace engine::render
