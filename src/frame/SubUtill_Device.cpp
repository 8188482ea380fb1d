// Utility routines of SubUtill that reach the device or the build settings: the store page
// link, quitting and the logging hook.
//
// Sections:
//   build settings
//   store link
//   quit and logging

#include <cstdint>
#include <string>

#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "platform/Device.h"

namespace {

SubUtill::BuildSettings& Settings() {
  static SubUtill::BuildSettings settings;
  return settings;
}

}  // namespace

// --- build settings ----------------------------------------------------------------------

void SubUtill::SetBuildSettingsFromConfig(const platform::Config& config) {
  BuildSettings& s = Settings();
  s.m_strStoreHost = config.GetOr("store_host", s.m_strStoreHost);
  s.m_strPackageId = config.GetOr("package_id", s.m_strPackageId);
  s.m_strGameTitle = config.GetOr("game_title", s.m_strGameTitle);
  s.m_strSupportMail = config.GetOr("support_mail", s.m_strSupportMail);
}

SubUtill::BuildSettings& SubUtill::GetBuildSettings() { return Settings(); }

void SubUtill::ResetBuildSettings() { Settings() = BuildSettings{}; }

// --- store link -----------------------------------------------------------

std::string SubUtill::GetGameMarketLink() {
  return Settings().m_strStoreHost + "/store/apps/details?id=" + Settings().m_strPackageId;
}

// --- quit and logging -------------------------------------------------------------------------

void SubUtill::Quit() { platform::Device::Instance().Quit(); }

void SubUtill::ShowLog(bool) {}
void SubUtill::ShowLog(std::string_view) {}
void SubUtill::ShowLog(const char*) {}
void SubUtill::ShowLog(int) {}
