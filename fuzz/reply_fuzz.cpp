// Fuzzes the reply decoder: hex body -> AES decrypt -> JSON parse.
//
// The first input byte picks the road:
//   even: the rest is a reply body as it comes off the wire (mostly fails on hex or padding);
//   odd:  the rest is an envelope text, encrypted and hex-encoded (upper case when bit 1 is
//         set), so the decoder and the JSON reader see valid cipher texts; the decoded text
//         must equal the envelope.
// WireError and JsonError are the documented failures; anything else is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/SubUtill.h"
#include "json/Json.h"
#include "platform/crypto/Aes.h"

namespace {

void ParseEnvelope(const std::string& json) {
  const TolvyJson::JsonObjectPtr root = TolvyJson::JsonTextParser::Parse(json);
  if (const TolvyJson::JsonObjectCollectionPtr envelope = TolvyJson::AsObject(root)) {
    (void)envelope->ToString();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!SubUtill::HasCipher()) {
    SubUtill::SetCipher("fuzzKeyFixture16", "0123456789012345");
  }
  if (size == 0) {
    return 0;
  }
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if ((data[0] & 1) == 0) {
      ParseEnvelope(SubUtill::DecodeReplyBody(rest));
      return 0;
    }
    if (rest.empty()) {
      return 0;
    }
    std::string body = platform::HexEncodeLower(SubUtill::EncryptStringToBytes(rest));
    if ((data[0] & 2) != 0) {
      for (char& c : body) {
        if (c >= 'a' && c <= 'f') {
          c = static_cast<char>(c - 'a' + 'A');
        }
      }
    }
    const std::string json = SubUtill::DecodeReplyBody(body);
    if (json != rest) {
      std::abort();
    }
    ParseEnvelope(json);
  } catch (const WireError&) {
  } catch (const TolvyJson::JsonError&) {
  }
  return 0;
}
