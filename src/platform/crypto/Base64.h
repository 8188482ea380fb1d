#pragma once
// Base64 in the standard alphabet with padding (RFC 4648, section 4), over OpenSSL.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The Base64 text of `bytes`, padded, without line breaks.
std::string Base64Encode(std::string_view bytes);

/// The bytes of a padded Base64 text; nullopt when the text is not one (a length that is not
/// a multiple of 4, a character outside the alphabet, padding anywhere but at the end).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform
