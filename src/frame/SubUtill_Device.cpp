// Utility routines of SubUtill that reach the device, the random source or the build
// settings: the random draws, the store page link, quitting and the logging hook.
//
// Sections:
//   random draws
//   build settings
//   store link
//   font swap
//   quit and logging

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Label.h"
#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "platform/Device.h"

namespace {

SubUtill::BuildSettings& Settings() {
  static SubUtill::BuildSettings settings;
  return settings;
}

}  // namespace

// --- random draws ------------------------------------------------------------------------

int SubUtill::RandomRangeInclusive(int lo, int hi) {
  if (hi <= lo) {
    return lo;
  }
  // The engine's draw excludes its upper bound; shift down by one when hi + 1 would overflow.
  if (hi == std::numeric_limits<int>::max()) {
    if (lo == std::numeric_limits<int>::min()) {
      return engine::Random::Range(lo, hi);  // the one value left out cannot be reached
    }
    return engine::Random::Range(lo - 1, hi) + 1;
  }
  return engine::Random::Range(lo, hi + 1);
}

engine::Vector2 SubUtill::GetRandomMoveDir() {
  const int angle = engine::Random::Range(0, 361);
  // 360 degrees is the same direction as 0; reducing it keeps (0, 1) exact.
  constexpr double kPi = 3.14159265358979323846;
  const double radians = static_cast<double>(angle % 360) * kPi / 180.0;
  return engine::Vector2{static_cast<float>(-std::sin(radians)), static_cast<float>(std::cos(radians))};
}

// --- build settings ----------------------------------------------------------------------

void SubUtill::SetBuildSettingsFromConfig(const platform::Config& config) {
  BuildSettings& s = Settings();
  s.m_strStoreHost = config.GetOr("store_host", s.m_strStoreHost);
  s.m_strPackageId = config.GetOr("package_id", s.m_strPackageId);
  s.m_strGameTitle = config.GetOr("game_title", s.m_strGameTitle);
  s.m_strSupportMail = config.GetOr("support_mail", s.m_strSupportMail);
  s.m_strCafeUrl = config.GetOr("cafe_url", s.m_strCafeUrl);
}

SubUtill::BuildSettings& SubUtill::GetBuildSettings() { return Settings(); }

void SubUtill::ResetBuildSettings() { Settings() = BuildSettings{}; }

// --- store link -----------------------------------------------------------

std::string SubUtill::GetGameMarketLink() {
  return Settings().m_strStoreHost + "/store/apps/details?id=" + Settings().m_strPackageId;
}

// --- font swap ----------------------------------------------------------------------------

void SubUtill::FontChange(engine::GameObject& root, std::string_view font) {
  for (engine::GameObject* child : root.GetChildren()) {
    if (auto* label = child->GetComponent<engine::ui::Label>()) {
      label->SetFont(font);
    }
    if (child->GetChildCount() > 0) {
      FontChange(*child, font);
    }
  }
}

// --- quit and logging -------------------------------------------------------------------------

void SubUtill::Quit() { platform::Device::Instance().Quit(); }

void SubUtill::ShowLog(bool) {}
void SubUtill::ShowLog(std::string_view) {}
void SubUtill::ShowLog(const char*) {}
void SubUtill::ShowLog(int) {}
