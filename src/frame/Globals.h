#pragma once
// Build constants of the client, fixed when it is built.

#include <string_view>

struct Globals {
  /// Client version: sent as "clientVer", compared with the server's demand, shown dotted.
  static constexpr std::string_view CLIENT_VERSION = "51";
  /// End of the version label.
  static constexpr std::string_view BUILD_DATE = "191029";
  /// The digit after "Shipping" in the version label.
  static constexpr int PUBLISHER_VERSION = 2;
  /// Logging writes nothing in this build.
  static constexpr bool SHOW_LOG = false;
  /// The text tables come from the downloaded archive.
  static constexpr bool IS_ASSETBUNDLE = true;
  /// Table version of the build (shown in the crash popup only).
  static constexpr std::string_view BUNDLE_VERSION = "106";
};
