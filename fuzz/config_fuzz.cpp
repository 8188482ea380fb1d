// Fuzzes the configuration reader (key = value lines).
//
// ConfigError is the documented failure, and its text never quotes the line (it may hold a
// secret). A value of a secret key never shows in the dump.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Config config;
  config.MarkSecret("aes_key");
  try {
    config.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const platform::ConfigError& e) {
    const std::string_view message = e.what();
    if (message.rfind("configuration line ", 0) != 0 || message.find(" is not key = value") == std::string_view::npos) {
      std::abort();
    }
    return 0;
  }
  if (config.Has("aes_key") && config.Dump().find("aes_key = ***\n") == std::string::npos) std::abort();
  return 0;
}
