/*
 * Converts between raw bytes and padded Base64 text through OpenSSL's block functions, checking
 * beforehand what those leave to the caller: sizes that fit an int, the alphabet and the place of
 * the padding.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <limits>
#include <vector>

namespace platform {

std::string Base64Encode(std::string_view bytes) {
  if (bytes.empty()) return {};
  // The output length has to fit an int too, at 4 characters for every 3 bytes.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3 - 3)) {
    return {};
  }
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  // OpenSSL also writes a NUL after the text, which lands on the string's own terminator: 4 bytes
  // fill 8 characters and the NUL is the ninth.
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  if (text.empty()) return std::string();
  std::size_t padding = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                            c == '/';
    if (c == '=') {
      // Padding: only the last one or two characters.
      if (i + 2 < text.size()) return std::nullopt;
      ++padding;
    } else if (!inAlphabet || padding > 0) {
      return std::nullopt;
    }
  }
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0 || static_cast<std::size_t>(written) < padding) return std::nullopt;
  // Padding decodes to zero bytes that OpenSSL counts: "QQ==" gives 3, less 2 for the padding,
  // which leaves the one byte 'A'.
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written) - padding);
}

}  // namespace platform
