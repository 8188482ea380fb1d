/*
 * Holds two independent process-wide objects, each made on first use: the permission lists and the
 * screen mode. Request records what is asked for and, while granting on request is on, passes it
 * to Grant. Missing and Grant both rely on IsGranted, a linear search of the granted list by exact
 * name.
 */
#include "platform/Permissions.h"

#include <algorithm>

namespace platform {

std::unique_ptr<Permissions> Permissions::s_pInstance;
std::unique_ptr<Screen> Screen::s_pInstance;

Permissions& Permissions::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<Permissions>();
  }
  return *s_pInstance;
}

void Permissions::Reset() { s_pInstance.reset(); }

std::vector<std::string> Permissions::Missing(const std::vector<std::string>& required) const {
  std::vector<std::string> missing;
  for (const std::string& permission : required) {
    if (!IsGranted(permission)) {
      missing.push_back(permission);
    }
  }
  return missing;
}

void Permissions::Request(const std::vector<std::string>& permissions) {
  for (const std::string& permission : permissions) {
    // Recorded even if already granted or asked for before, whereas Grant keeps its list free of
    // duplicates.
    m_lRequested.push_back(permission);
    if (m_isGrantOnRequest) {
      Grant(permission);
    }
  }
}

void Permissions::Grant(const std::string& permission) {
  if (!IsGranted(permission)) {
    m_lGranted.push_back(permission);
  }
}

bool Permissions::IsGranted(const std::string& permission) const {
  return std::find(m_lGranted.begin(), m_lGranted.end(), permission) != m_lGranted.end();
}

Screen& Screen::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<Screen>();
  }
  return *s_pInstance;
}

void Screen::Reset() { s_pInstance.reset(); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  m_iWidth = width;
  m_iHeight = height;
  m_isFullScreen = fullScreen;
  // Counts calls, including those that repeat the current mode.
  ++m_iSetCount;
}

}  // namespace platform
