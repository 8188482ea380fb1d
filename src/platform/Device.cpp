/*
 * Keeps one lazily made process-wide device that records opened addresses and quit requests, and
 * takes its lasting id from the stored settings.
 */
#include "platform/Device.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

#include "platform/Settings.h"

namespace platform {

std::unique_ptr<Device> Device::s_pInstance;

Device& Device::Instance() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<Device>();
  }
  return *s_pInstance;
}

// References from Instance() dangle after this; the next call makes a new device.
void Device::Reset() { s_pInstance.reset(); }

void Device::OpenURL(std::string_view url) { m_lOpenedUrls.emplace_back(url); }

void Device::Quit() { ++m_iQuitCount; }

std::string Device::NewRandomId() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("device: no random bytes for a unique id");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    // High half first: byte 0x3A becomes "3a", so 16 bytes give 32 digits.
    id.push_back(kHex[byte >> 4]);
    id.push_back(kHex[byte & 0x0F]);
  }
  return id;
}

void Device::UseStoredUniqueId(Settings& settings) {
  std::string id = settings.GetString(kUniqueIdKey, "");
  // A stored empty id counts as none and is replaced.
  if (id.empty()) {
    id = NewRandomId();
    settings.SetString(kUniqueIdKey, id);
  }
  m_strUniqueId = std::move(id);
}

}  // namespace platform
