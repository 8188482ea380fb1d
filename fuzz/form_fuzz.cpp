// Fuzzes the stand-in's form decoding: any request body decodes, and the fields it gives
// encode and decode back to themselves.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/HttpClient.h"
#include "standin-server/StandinServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto fields = standin::DecodeForm(std::string_view(reinterpret_cast<const char*>(data), size));
  platform::FormFields again;
  for (const auto& [name, value] : fields) {
    again.push_back({name, value});
  }
  const auto decoded = standin::DecodeForm(platform::UrlEncodeForm(again));
  // Fields with an empty name and value encode to "=", which decodes to the same pair.
  if (decoded != fields) std::abort();
  return 0;
}
