#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace platform {
namespace {

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

CipherCtx NewContext() {
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  if (!ctx) {
    throw CryptoError("cipher context could not be made");
  }
  return ctx;
}

int CheckedLength(std::size_t n) {
  if (n > static_cast<std::size_t>(INT_MAX - 32)) {
    throw CryptoError("cipher input too large");
  }
  return static_cast<int>(n);
}

}  // namespace

Aes128Key Aes128Key::FromText(std::string_view key, std::string_view iv) {
  if (key.size() != 16) {
    throw CryptoError("AES key must be 16 bytes");
  }
  if (iv.size() != 16) {
    throw CryptoError("AES initialisation vector must be 16 bytes");
  }
  Aes128Key k;
  for (std::size_t i = 0; i < 16; ++i) {
    k.key[i] = static_cast<std::uint8_t>(key[i]);
    k.iv[i] = static_cast<std::uint8_t>(iv[i]);
  }
  return k;
}

Bytes Aes128CbcEncrypt(std::span<const std::uint8_t> plain, const Aes128Key& key) {
  const int inLen = CheckedLength(plain.size());
  CipherCtx ctx = NewContext();
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data()) != 1) {
    throw CryptoError("cipher could not be initialised");
  }
  Bytes out(plain.size() + 16);
  int written = 0;
  if (inLen > 0 && EVP_EncryptUpdate(ctx.get(), out.data(), &written, plain.data(), inLen) != 1) {
    throw CryptoError("encryption failed");
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw CryptoError("encryption failed");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

std::size_t Aes128CbcDecryptInPlace(std::span<std::uint8_t> buffer, const Aes128Key& key) {
  if (buffer.empty()) {
    throw CryptoError("cipher text is empty");
  }
  if (buffer.size() % 16 != 0) {
    throw CryptoError("cipher text length is not a multiple of 16");
  }
  const int inLen = CheckedLength(buffer.size());
  CipherCtx ctx = NewContext();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data()) != 1) {
    throw CryptoError("cipher could not be initialised");
  }
  // The cipher keeps the last block back for the padding check, so what it writes never
  // runs ahead of what it has read: the same buffer serves as input and output.
  int written = 0;
  if (EVP_DecryptUpdate(ctx.get(), buffer.data(), &written, buffer.data(), inLen) != 1) {
    throw CryptoError("decryption failed");
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), buffer.data() + written, &tail) != 1) {
    throw CryptoError("padding is invalid");
  }
  return static_cast<std::size_t>(written + tail);
}

Bytes Aes128CbcDecrypt(std::span<const std::uint8_t> cipher, const Aes128Key& key) {
  if (cipher.empty()) {
    throw CryptoError("cipher text is empty");
  }
  if (cipher.size() % 16 != 0) {
    throw CryptoError("cipher text length is not a multiple of 16");
  }
  const int inLen = CheckedLength(cipher.size());
  CipherCtx ctx = NewContext();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data()) != 1) {
    throw CryptoError("cipher could not be initialised");
  }
  Bytes out(cipher.size() + 16);
  int written = 0;
  if (EVP_DecryptUpdate(ctx.get(), out.data(), &written, cipher.data(), inLen) != 1) {
    throw CryptoError("decryption failed");
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw CryptoError("padding is invalid");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace platform
