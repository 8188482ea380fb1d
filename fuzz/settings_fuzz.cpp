// Fuzz target for the stored-settings reader: any bytes parse without crashing, and what
// was read writes back to a text that reads to the very same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <variant>

#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Settings::Map read;
  platform::Settings::Parse(text, read);

  platform::Settings store;  // in memory: nothing is written
  for (const auto& [key, value] : read) {
    if (const int* i = std::get_if<int>(&value)) {
      store.SetInt(key, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      store.SetFloat(key, *f);
    } else {
      store.SetString(key, std::get<std::string>(value));
    }
  }
  platform::Settings::Map again;
  if (!platform::Settings::Parse(store.Serialise(), again)) std::abort();
  if (again.size() != read.size()) std::abort();
  for (const auto& [key, value] : read) {
    const auto it = again.find(key);
    if (it == again.end() || it->second.index() != value.index()) std::abort();
    if (const float* f = std::get_if<float>(&value)) {
      // Compare bits: NaN payloads must survive too.
      if (std::memcmp(f, std::get_if<float>(&it->second), sizeof(float)) != 0) std::abort();
    } else if (it->second != value) {
      std::abort();
    }
  }
  return 0;
}
