// SubUtill, wire section: the payload cipher and the hex text of the game-server wire form.
//
// Sections:
//   - cipher state (set once at start-up)
//   - encryption and decryption
//   - api codes, hex helpers, status lines
//   - request payload and reply body

#include <charconv>
#include <cstring>
#include <optional>

#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "platform/crypto/Aes.h"

namespace {

// The key and vector shared with the game server; configuration, never built in.
std::optional<platform::Aes128Key>& CipherState() {
  static std::optional<platform::Aes128Key> cipher;
  return cipher;
}

const platform::Aes128Key& RequireCipher() {
  const auto& cipher = CipherState();
  if (!cipher) {
    throw WireError("no cipher configured (SetCipher was not called)");
  }
  return *cipher;
}

}  // namespace

// ---- cipher state ---------------------------------------------------------------------

void SubUtill::SetCipher(std::string_view key, std::string_view iv) {
  try {
    CipherState() = platform::Aes128Key::FromText(key, iv);
  } catch (const platform::CryptoError& e) {
    throw WireError(e.what());
  }
}

void SubUtill::SetCipherFromConfig(const platform::Config& config) {
  SetCipher(config.GetRequired("aes_key"), config.GetRequired("aes_iv"));
}

void SubUtill::ResetCipher() { CipherState().reset(); }

bool SubUtill::HasCipher() { return CipherState().has_value(); }

// ---- encryption and decryption --------------------------------------------------------

std::vector<std::uint8_t> SubUtill::EncryptStringToBytes(std::string_view plainText) {
  if (plainText.empty()) {
    throw WireError("plainText: the text to encrypt is empty");
  }
  return platform::Aes128CbcEncrypt(platform::AsBytes(plainText), RequireCipher());
}

std::string SubUtill::DecryptStringFromBytes(std::span<const std::uint8_t> cipherText) {
  if (cipherText.empty()) {
    throw WireError("cipherText: the cipher text is empty");
  }
  const platform::Aes128Key& cipher = RequireCipher();
  try {
    const platform::Bytes plain = platform::Aes128CbcDecrypt(cipherText, cipher);
    return std::string(plain.begin(), plain.end());
  } catch (const platform::CryptoError& e) {
    throw WireError(std::string("cipherText: ") + e.what());
  }
}

// ---- api codes, hex helpers, status lines ---------------------------------------------

std::string SubUtill::GetApiCode(std::string_view api) {
  long long sum = 0;
  std::size_t i = 0;
  while (i < api.size()) {
    const auto byte = static_cast<unsigned char>(api[i]);
    if (byte < 0x80) {
      sum += byte;
      ++i;
      continue;
    }
    // One non-ASCII character counts once as '?': skip the continuation bytes of a UTF-8
    // sequence; a malformed byte counts on its own.
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    std::size_t next = i + 1;
    while (next < i + length && next < api.size() && (static_cast<unsigned char>(api[next]) & 0xC0) == 0x80) {
      ++next;
    }
    if (next != i + length) {
      next = i + 1;
    }
    sum += 63;
    i = next;
  }
  return "Code : " + std::to_string(sum);
}

std::vector<std::uint8_t> SubUtill::StringToByteArray(std::string_view hex) {
  try {
    return platform::HexDecode(hex);
  } catch (const platform::CryptoError& e) {
    throw WireError(std::string("hex: ") + e.what());
  }
}

std::string SubUtill::FormatBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    out += ' ';
  }
  return out;
}

std::string SubUtill::BytesTo16String(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::size_t i = bytes.size(); i-- > 0;) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0x0F];
  }
  return out;
}

int SubUtill::ParseResponseCode(std::string_view statusLine) {
  const std::size_t first = statusLine.find(' ');
  if (first == std::string_view::npos) {
    throw WireError("statusLine: no status code");
  }
  std::string_view field = statusLine.substr(first + 1);
  field = field.substr(0, field.find(' '));
  int code = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), code);
  if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) {
    throw WireError("statusLine: status code is not a number");
  }
  return code;
}

// ---- request payload and reply body ---------------------------------------------------

std::string SubUtill::EncodeRequestPayload(std::string_view json) {
  // Tabs and line breaks go; most texts have none, and then nothing is copied.
  const auto isStripped = [](char c) { return c == '\t' || c == '\n' || c == '\r'; };
  std::string compact;
  std::string_view text = json;
  const bool hasStripped = std::memchr(json.data(), '\n', json.size()) != nullptr ||
                           std::memchr(json.data(), '\t', json.size()) != nullptr ||
                           std::memchr(json.data(), '\r', json.size()) != nullptr;
  if (hasStripped) {
    compact.reserve(json.size());
    for (const char c : json) {
      if (!isStripped(c)) {
        compact += c;
      }
    }
    text = compact;
  }
  const std::vector<std::uint8_t> cipher = EncryptStringToBytes(text);
  std::string hex(cipher.size() * 2, '\0');
  platform::HexEncodeLowerInto(cipher, hex.data());
  return hex;
}

std::string SubUtill::DecodeReplyBody(std::string_view body) {
  // One buffer: the hex pairs become cipher bytes, which are decrypted where they lie.
  // A last odd character is ignored.
  std::string text(body.size() / 2, '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(text.data());
  const std::size_t bad = platform::HexDecodeInto(body, bytes);
  if (bad != std::string_view::npos) {
    throw WireError("body: character pair " + std::to_string(bad / 2) + " is not hexadecimal");
  }
  if (text.empty()) {
    throw WireError("cipherText: the cipher text is empty");
  }
  const platform::Aes128Key& cipher = RequireCipher();
  try {
    text.resize(platform::Aes128CbcDecryptInPlace(std::span<std::uint8_t>(bytes, text.size()), cipher));
  } catch (const platform::CryptoError& e) {
    throw WireError(std::string("cipherText: ") + e.what());
  }
  return text;
}
