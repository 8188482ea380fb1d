#pragma once
// AES-128-CBC with PKCS7 padding (OpenSSL 3 EVP) and hexadecimal text.
//
// Sections:
//   - CryptoError
//   - AES-128-CBC: Aes128CbcEncrypt / Aes128CbcDecrypt
//   - Hex (Hex.cpp): HexEncodeLower / HexDecode / HexDigitValue and their in-buffer forms

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

/// Bad cipher input (length, padding, key size) or bad hex text.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A 16-byte AES-128 key and a 16-byte initialisation vector.
struct Aes128Key {
  std::array<std::uint8_t, 16> key{};
  std::array<std::uint8_t, 16> iv{};

  /// Takes the bytes of two 16-byte texts; throws CryptoError for any other size.
  static Aes128Key FromText(std::string_view key, std::string_view iv);
};

/// Cipher text of `plain` (PKCS7-padded, so 16..n+16 bytes; an empty input gives one block).
Bytes Aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Aes128Key& key);

/// Plain bytes of `cipher`. Throws CryptoError when the length is 0 or not a multiple of 16,
/// or when the padding does not check out.
Bytes Aes128CbcDecrypt(std::span<const std::uint8_t> cipher, const Aes128Key& key);

/// Decrypts `buffer` (the cipher text) in place; returns the length of the plain bytes at its
/// front. Throws CryptoError as Aes128CbcDecrypt does.
std::size_t Aes128CbcDecryptInPlace(std::span<std::uint8_t> buffer, const Aes128Key& key);

/// Two lower-case hex digits per byte, no separators.
std::string HexEncodeLower(std::span<const std::uint8_t> bytes);
/// The same into `out`, which has room for 2 * bytes.size() characters.
void HexEncodeLowerInto(std::span<const std::uint8_t> bytes, char* out);

/// Value 0..15 of a hex digit of either case, or -1.
int HexDigitValue(char c);

/// Bytes of an even-length hex text of either case. Throws CryptoError on an odd length or a
/// non-hex character.
Bytes HexDecode(std::string_view hex);
/// Decodes the hex.size() / 2 whole pairs of `hex` (a last odd character is left) into `out`.
/// Returns npos, or the position of the first character that is not a hex digit (the bytes
/// before its pair are written).
std::size_t HexDecodeInto(std::string_view hex, std::uint8_t* out);

/// The bytes of a text, unchanged.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace platform
