#pragma once
// The device services the application asks of the operating system: reachability, a
// unique id, model and OS names, the local time zone, opening an address (web pages and
// "mailto:" mail drafts), and quitting. This build runs headless, so the device is an
// in-process stand-in: its answers are settable and every request is recorded, so that
// callers can be checked.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings;

class Device {
 public:
  /// The process-wide device; created on first use.
  static Device& Instance();
  /// Forgets the device (answers and records back to their defaults).
  static void Reset();

  /// Whether a network is reachable.
  bool IsReachable() const { return m_isReachable; }
  void SetReachable(bool reachable) { m_isReachable = reachable; }

  const std::string& UniqueId() const { return m_strUniqueId; }
  void SetUniqueId(std::string id) { m_strUniqueId = std::move(id); }
  /// Takes the unique id kept in the stored settings under kUniqueIdKey; a data folder
  /// without one gets a new random id (128 bits, hex), stored there, so the id stays the
  /// same for every run on that folder and differs between folders.
  void UseStoredUniqueId(Settings& settings);
  static constexpr std::string_view kUniqueIdKey = "DeviceUniqueId";

  /// 32 lower-case hex digits from the system's random source.
  static std::string NewRandomId();

  /// Model name as the platform reports it.
  const std::string& Model() const { return m_strModel; }
  void SetModel(std::string model) { m_strModel = std::move(model); }

  /// Operating-system name and version as the platform reports it.
  const std::string& OperatingSystem() const { return m_strOperatingSystem; }
  void SetOperatingSystem(std::string os) { m_strOperatingSystem = std::move(os); }

  /// Offset of the device's local time from UTC, in seconds (east positive).
  std::int64_t LocalUtcOffsetSeconds() const { return m_iLocalUtcOffset; }
  void SetLocalUtcOffsetSeconds(std::int64_t offset) { m_iLocalUtcOffset = offset; }

  /// Opens an address with the system handler: a web page, a store page, or a mail draft
  /// for a "mailto:" address. Recorded in OpenedUrls().
  void OpenURL(std::string_view url);
  const std::vector<std::string>& OpenedUrls() const { return m_lOpenedUrls; }

  /// Asks the application to end. The stand-in records the request and sets QuitRequested();
  /// the executable's frame loop ends when it sees it.
  void Quit();
  bool QuitRequested() const { return m_iQuitCount > 0; }
  int QuitCount() const { return m_iQuitCount; }

 private:
  bool m_isReachable = true;
  std::string m_strUniqueId = "headless-device";
  std::string m_strModel = "Headless";
  std::string m_strOperatingSystem = "Linux";
  std::int64_t m_iLocalUtcOffset = 0;
  std::vector<std::string> m_lOpenedUrls;
  int m_iQuitCount = 0;

  static std::unique_ptr<Device> s_pInstance;
};

}  // namespace platform
