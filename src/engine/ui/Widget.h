#pragma once

// Widgets and panels: the base of every visible UI element.
//
// Sections: Widget, Panel, helpers (effective alpha, shown).
//
// A widget is a rectangle (size, pivot) at its object's position with a
// depth, a colour and an alpha. Alpha is inherited: a widget shows with its
// own alpha times the alpha of every widget and panel above it, so fading a
// parent fades its children. A widget may carry a hit area (a collider over
// its rectangle) that the UI hit test finds; the hit area can be switched off
// (a disabled button) without hiding the widget.
// Panels group widgets: their depth orders them before widget depth, their
// alpha multiplies in, and a clipping rectangle hides (and makes untouchable)
// what lies outside it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Panel;

/// A rectangle of the UI with depth, colour, alpha, pivot and an optional hit area.
class Widget : public engine::Component {
 public:
  Widget() = default;
  Widget(float width, float height) : m_fWidth(width), m_fHeight(height) {}

  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  virtual void SetSize(float width, float height);
  void SetWidth(float width) { SetSize(width, m_fHeight); }
  void SetHeight(float height) { SetSize(m_fWidth, height); }

  /// Order among widgets of one panel: higher is drawn (and hit) on top.
  int GetDepth() const { return m_iDepth; }
  void SetDepth(int depth) { m_iDepth = depth; }

  Color GetColor() const { return m_cColor; }
  void SetColor(Color color) { m_cColor = color; }
  float GetAlpha() const { return m_cColor.a; }
  void SetAlpha(float alpha) { m_cColor.a = alpha; }

  Pivot GetPivot() const { return m_ePivot; }
  void SetPivot(Pivot pivot) { m_ePivot = pivot; }

  /// Whether the widget has a hit area (a collider over its rectangle).
  bool HasHitArea() const { return m_isHitArea; }
  void SetHitArea(bool hasHitArea) { m_isHitArea = hasHitArea; }
  /// Whether the hit area answers touches (a disabled button switches it off).
  bool IsHitEnabled() const { return m_isHitEnabled; }
  void SetHitEnabled(bool enabled) { m_isHitEnabled = enabled; }

  /// Own alpha times the alpha of every widget and panel above (and a panel on this object).
  float GetEffectiveAlpha() const;
  /// The rectangle in world (UI) coordinates, from the object's world position
  /// and scale (rotation is ignored).
  Rect GetWorldRect() const;
  /// The rectangle in the object's own space.
  Rect GetLocalRect() const;
  /// The nearest panel on this object or above, or null.
  Panel* GetPanel() const;
  /// Active, enabled, effective alpha above 0.
  bool IsVisible() const;

  void Awake() override;
  void OnDestroy() override;

 private:
  float m_fWidth = 100.0f;
  float m_fHeight = 100.0f;
  int m_iDepth = 0;
  Color m_cColor{};
  Pivot m_ePivot = Pivot::Center;
  bool m_isHitArea = false;
  bool m_isHitEnabled = true;
};

/// Groups widgets: depth (before widget depth), alpha, and an optional clip rectangle.
class Panel : public engine::Component {
 public:
  int GetDepth() const { return m_iDepth; }
  void SetDepth(int depth) { m_iDepth = depth; }
  float GetAlpha() const { return m_fAlpha; }
  void SetAlpha(float alpha) { m_fAlpha = alpha; }

  /// Clips children to a rectangle of `size` centred at `center` (panel space).
  void SetClipping(Vec2 center, Vec2 size);
  void ClearClipping() { m_isClipping = false; }
  bool IsClipping() const { return m_isClipping; }
  /// Shift of the clip rectangle inside the panel (a scroll view moves the
  /// panel's object and shifts the clip back, so the view stays in place).
  Vec2 GetClipOffset() const { return m_vClipOffset; }
  void SetClipOffset(Vec2 offset) { m_vClipOffset = offset; }
  /// The clip rectangle in panel space, offset included.
  Rect GetClipRectLocal() const;
  /// The clip rectangle in world (UI) coordinates.
  Rect GetClipRectWorld() const;

 private:
  int m_iDepth = 0;
  float m_fAlpha = 1.0f;
  bool m_isClipping = false;
  Vec2 m_vClipCenter{};
  Vec2 m_vClipSize{};
  Vec2 m_vClipOffset{};
};

/// Alpha of an object as shown: the product of the alpha of every widget and
/// panel on it and above it (1 when there are none).
float EffectiveAlpha(const engine::GameObject& object);

/// Active in the hierarchy and effective alpha above 0.
bool IsShown(const engine::GameObject& object);

/// True when `point` (world) lies inside every clipping panel on or above `object`.
bool IsInsideClipping(const engine::GameObject& object, Vec2 point);

}  // namespace engine::ui
