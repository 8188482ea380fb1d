#pragma once
// The stand-in server of the development configuration: the client's cipher and the
// stand-in's both come from content/config/dev.ini, so requests and replies match.

#include <filesystem>
#include <memory>
#include <string>

#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "standin-server/StandinServer.h"

namespace testsupport {

/// Sets the client's cipher from the development configuration and returns a stand-in
/// server with the same key and vector that serves the files under `filesDir`. The server
/// is not started, so replies can be scripted first.
inline std::unique_ptr<standin::StandinServer> MakeDevStandin(const std::filesystem::path& filesDir) {
  platform::Config config;
  config.LoadFile(std::string(SHELTER_CONTENT_DIR) + "/config/dev.ini");
  SubUtill::SetCipherFromConfig(config);
  standin::StandinOptions options;
  options.aesKey = config.GetRequired("aes_key");
  options.aesIv = config.GetRequired("aes_iv");
  options.filesDir = filesDir;
  return std::make_unique<standin::StandinServer>(options);
}

}  // namespace testsupport
