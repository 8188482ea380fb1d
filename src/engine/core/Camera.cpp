// Screen size, orthographic cameras: conversions and the registry of enabled cameras.

#include "engine/core/Camera.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

using detail::World;

// --- Screen ----------------------------------------------------------------------------

int Screen::GetWidth() { return World::Get().view.screenWidth; }
int Screen::GetHeight() { return World::Get().view.screenHeight; }
void Screen::SetSize(int width, int height) {
  // A size of 0 x 0 is stored as 1 x 1, so the pixel sizes that the conversions multiply and
  // divide by stay positive.
  World::Get().view.screenWidth = std::max(width, 1);
  World::Get().view.screenHeight = std::max(height, 1);
}

// --- settings -------------------------------------------------------------------------

void Camera::SetOrthographicSize(float size) {
  // NaN fails this comparison too, so it leaves the previous size in place.
  if (size > 0.0f) m_fOrthographicSize = size;
}

// Reads the screen size on each call, so a resize shows in the next conversion. With the full
// rectangle, 1080 x 1920 pixels give 0.5625, and size 5 then shows 5.625 by 10 world units.
float Camera::GetAspect() const {
  const float w = m_kRect.width * static_cast<float>(Screen::GetWidth());
  const float h = m_kRect.height * static_cast<float>(Screen::GetHeight());
  return h > 0.0f ? w / h : 1.0f;
}

Vector2 Camera::GetWorldSize() const {
  return Vector2{2.0f * m_fOrthographicSize * GetAspect(), 2.0f * m_fOrthographicSize};
}

// --- conversions ------------------------------------------------------------------------

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 c = GetTransform().GetPosition();
  const Vector2 size = GetWorldSize();
  // Adding 0.5 moves the origin from the camera's centre to the bottom-left corner. With the
  // camera at x = 2 and 10 units visible, world x = 7 gives 5 / 10 + 0.5 = 1, the right edge.
  return Vector3{(world.x - c.x) / size.x + 0.5f, (world.y - c.y) / size.y + 0.5f, world.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector3 c = GetTransform().GetPosition();
  const Vector2 size = GetWorldSize();
  return Vector3{c.x + (viewport.x - 0.5f) * size.x, c.y + (viewport.y - 0.5f) * size.y, c.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const float sw = static_cast<float>(Screen::GetWidth());
  const float sh = static_cast<float>(Screen::GetHeight());
  const float w = m_kRect.width * sw;
  const float h = m_kRect.height * sh;
  // The rectangle's corner is taken off in pixels before scaling. With x = 0.5 and width = 0.5 on
  // 1000 pixels, screen x = 750 gives (750 - 500) / 500 = 0.5. An axis without extent yields 0
  // instead of a division by zero.
  return Vector3{w > 0.0f ? (screen.x - m_kRect.x * sw) / w : 0.0f, h > 0.0f ? (screen.y - m_kRect.y * sh) / h : 0.0f,
                 screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const float sw = static_cast<float>(Screen::GetWidth());
  const float sh = static_cast<float>(Screen::GetHeight());
  return Vector3{m_kRect.x * sw + viewport.x * m_kRect.width * sw, m_kRect.y * sh + viewport.y * m_kRect.height * sh,
                 viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

bool Camera::ContainsScreenPoint(Vector2 screen) const {
  const Vector3 v = ScreenToViewportPoint(Vector3{screen.x, screen.y, 0.0f});
  return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

// --- registry -------------------------------------------------------------------------------

void Camera::OnEnable() {
  auto& cameras = World::Get().view.cameras;
  for (const auto& c : cameras) {
    // One entry per camera; a repeated call keeps its place. After OnDisable it rejoins at the
    // end, which affects both GetMain and the order of equal depths.
    if (c.RawUnchecked() == this) return;
  }
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(World::Get().view.cameras, [this](const Ref<Camera>& c) { return c.RawUnchecked() == this; });
}

Camera* Camera::GetMain() {
  for (const auto& ref : World::Get().view.cameras) {
    Camera* c = ref.Get();
    if (c != nullptr && c->IsActiveAndEnabled() && c->GetGameObject().CompareTag(kMainCameraTag)) return c;
  }
  return nullptr;
}

// The reference is to one list shared by all callers, and the next call clears and refills it.
// Copy it if it must outlive that.
const std::vector<Camera*>& Camera::GetAllCameras() {
  auto& view = World::Get().view;
  view.sortedCameras.clear();
  for (const auto& ref : view.cameras) {
    Camera* c = ref.Get();
    if (c != nullptr && c->IsActiveAndEnabled()) view.sortedCameras.push_back(c);
  }
  // Insertion sort: stable, and unlike std::stable_sort it never takes a buffer.
  auto& list = view.sortedCameras;
  for (std::size_t i = 1; i < list.size(); ++i) {
    Camera* c = list[i];
    std::size_t j = i;
    // The strict comparison stops at equal depths, which keeps them in enabling order. Depths 2,
    // 0, 2, 1 become 0, 2, 2, 1 and then 0, 1, 2, 2, with the two 2s never swapped.
    while (j > 0 && list[j - 1]->GetDepth() > c->GetDepth()) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = c;
  }
  return list;
}

// Changes the size alone; rectangle, depth and culling mask remain the caller's to set.
void SetUpUiCamera(Camera& camera) { camera.SetOrthographicSize(Camera::kUiOrthographicSize); }

}  // namespace engine
