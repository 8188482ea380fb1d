#pragma once
// Runtime permissions and the screen mode, as the operating system grants and sets them.
// Headless stand-ins: granted permissions and requests are recorded, the screen mode is
// kept as asked.

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// The runtime permissions of the application.
class Permissions {
 public:
  static Permissions& Instance();
  static void Reset();

  /// Those of `required` that are not granted, in the given order.
  std::vector<std::string> Missing(const std::vector<std::string>& required) const;
  /// Asks the user for `permissions`; the stand-in records the request and grants them
  /// when SetGrantOnRequest is on (the default).
  void Request(const std::vector<std::string>& permissions);
  void Grant(const std::string& permission);
  bool IsGranted(const std::string& permission) const;
  void SetGrantOnRequest(bool grant) { m_isGrantOnRequest = grant; }
  /// Every requested permission, in request order.
  const std::vector<std::string>& Requested() const { return m_lRequested; }

 private:
  std::vector<std::string> m_lGranted;
  std::vector<std::string> m_lRequested;
  bool m_isGrantOnRequest = true;

  static std::unique_ptr<Permissions> s_pInstance;
};

/// The screen mode: resolution and full screen.
class Screen {
 public:
  static Screen& Instance();
  static void Reset();

  void SetResolution(int width, int height, bool fullScreen);
  int Width() const { return m_iWidth; }
  int Height() const { return m_iHeight; }
  bool IsFullScreen() const { return m_isFullScreen; }
  int SetResolutionCount() const { return m_iSetCount; }

 private:
  int m_iWidth = 1080;
  int m_iHeight = 1920;
  bool m_isFullScreen = false;
  int m_iSetCount = 0;

  static std::unique_ptr<Screen> s_pInstance;
};

}  // namespace platform
