#pragma once
// Orthographic cameras: the world camera that looks at the stage or the shelter, and the UI
// camera that looks at the widget tree. Both convert between world, viewport and screen
// points; the renderer draws each camera's layers into its viewport rectangle.
//
// Sections: ViewportRect, Camera (settings, conversions, registry), UI camera set-up.
//
// Geometry (cameras are never rotated): a camera at world (cx, cy, cz) with orthographic
// size s (half the visible height in world units) and aspect a (viewport width / height in
// screen pixels) shows world x in [cx - s*a, cx + s*a] and y in [cy - s, cy + s].
//   viewport point: x, y in 0..1 over the camera's viewport rectangle (0, 0 bottom-left);
//                   z = distance in front of the camera (world z - camera z)
//   screen point:   pixels of the screen (Screen::GetWidth x GetHeight), origin bottom-left;
//                   z as for viewport points
// The conversions are exact inverses up to float rounding.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The part of the screen a camera draws into, as fractions of the screen (0..1).
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
};

/// An orthographic camera on a game object; its position is the object's world position.
class Camera : public Component {
 public:
  /// The UI camera's size: half the design height, so that one UI unit is one design pixel
  /// (the UI toolkit's coordinates, see engine/ui/UiTypes.h).
  static constexpr float kUiOrthographicSize = 960.0f;
  /// Tag of the object whose camera is the main (world) camera.
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() = default;
  explicit Camera(float orthographicSize) : m_fOrthographicSize(orthographicSize) {}

  // --- settings ---------------------------------------------------------------------
  /// Half the visible height in world units (default 5). Values at or below 0 are ignored.
  float GetOrthographicSize() const { return m_fOrthographicSize; }
  void SetOrthographicSize(float size);
  ViewportRect GetRect() const { return m_kRect; }
  void SetRect(ViewportRect rect) { m_kRect = rect; }
  /// Draw order among cameras: lower depth draws first.
  int GetDepth() const { return m_iDepth; }
  void SetDepth(int depth) { m_iDepth = depth; }
  /// Object layers this camera draws, one bit per layer (bit n = layer n); all by default.
  std::uint32_t GetCullingMask() const { return m_iCullingMask; }
  void SetCullingMask(std::uint32_t mask) { m_iCullingMask = mask; }
  bool DrawsLayer(int layer) const {
    return layer >= 0 && layer < 32 && (m_iCullingMask & (std::uint32_t{1} << layer)) != 0;
  }
  /// Viewport width / height in screen pixels.
  float GetAspect() const;
  /// Visible size in world units (2 * size * aspect by 2 * size).
  Vector2 GetWorldSize() const;

  // --- conversions ------------------------------------------------------------------
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// Is the screen point inside this camera's viewport rectangle (edges included)?
  bool ContainsScreenPoint(Vector2 screen) const;

  // --- registry ---------------------------------------------------------------------
  /// The first enabled camera, active in the hierarchy, whose object is tagged "MainCamera";
  /// null when there is none.
  static Camera* GetMain();
  /// The enabled cameras active in the hierarchy, by depth (equal depths in the order they
  /// were enabled). The list is rebuilt in place: no allocation once warmed up.
  static const std::vector<Camera*>& GetAllCameras();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_fOrthographicSize = 5.0f;
  ViewportRect m_kRect{};
  int m_iDepth = 0;
  std::uint32_t m_iCullingMask = 0xFFFFFFFFu;
};

/// Makes `camera` the UI camera: orthographic size kUiOrthographicSize, so that its world
/// points are the UI toolkit's coordinates while "UI Root" sits at the origin with scale 1
/// (engine::ui::ScreenToUi gives the same points). The object stays where it is.
void SetUpUiCamera(Camera& camera);

}  // namespace engine
