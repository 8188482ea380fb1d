#include "platform/Device.h"

namespace platform {

std::unique_ptr<Device> Device::s_pInstance;

Device& Device::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<Device>();
  }
  return *s_pInstance;
}

void Device::Reset() { s_pInstance.reset(); }

void Device::OpenURL(std::string_view url) { m_lOpenedUrls.emplace_back(url); }

void Device::Quit() { ++m_iQuitCount; }

}  // namespace platform
