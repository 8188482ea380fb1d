#include "platform/crypto/Aes.h"

#include <openssl/evp.h>

#include <array>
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

/// A cipher context kept per thread and direction, with the key it was last set up with.
/// Setting up a context (fetching the cipher, expanding the key) costs as much as decrypting
/// a kilobyte; a kept context with the same key only takes the new initialisation vector.
struct KeptContext {
  CipherCtx ctx;
  std::array<std::uint8_t, 16> key{};
  bool isKeyed = false;
};

/// The thread's context for `encrypt`, ready to run on `key` from its initialisation vector.
EVP_CIPHER_CTX* PreparedContext(bool encrypt, const Aes128Key& key) {
  thread_local KeptContext kept[2];
  KeptContext& k = kept[encrypt ? 1 : 0];
  if (!k.ctx) k.ctx = NewContext();
  const bool sameKey = k.isKeyed && k.key == key.key;
  // A failed set-up leaves the context unkeyed, so the next call sets it up whole.
  k.isKeyed = false;
  const EVP_CIPHER* cipher = sameKey ? nullptr : EVP_aes_128_cbc();
  const unsigned char* keyBytes = sameKey ? nullptr : key.key.data();
  const int ok = encrypt ? EVP_EncryptInit_ex(k.ctx.get(), cipher, nullptr, keyBytes, key.iv.data())
                         : EVP_DecryptInit_ex(k.ctx.get(), cipher, nullptr, keyBytes, key.iv.data());
  if (ok != 1) {
    throw CryptoError("cipher could not be initialised");
  }
  k.key = key.key;
  k.isKeyed = true;
  return k.ctx.get();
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
  EVP_CIPHER_CTX* ctx = PreparedContext(true, key);
  Bytes out(plain.size() + 16);
  int written = 0;
  if (inLen > 0 && EVP_EncryptUpdate(ctx, out.data(), &written, plain.data(), inLen) != 1) {
    throw CryptoError("encryption failed");
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx, out.data() + written, &tail) != 1) {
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
  EVP_CIPHER_CTX* ctx = PreparedContext(false, key);
  // The cipher keeps the last block back for the padding check, so what it writes never
  // runs ahead of what it has read: the same buffer serves as input and output.
  int written = 0;
  if (EVP_DecryptUpdate(ctx, buffer.data(), &written, buffer.data(), inLen) != 1) {
    throw CryptoError("decryption failed");
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx, buffer.data() + written, &tail) != 1) {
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
  EVP_CIPHER_CTX* ctx = PreparedContext(false, key);
  Bytes out(cipher.size() + 16);
  int written = 0;
  if (EVP_DecryptUpdate(ctx, out.data(), &written, cipher.data(), inLen) != 1) {
    throw CryptoError("decryption failed");
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx, out.data() + written, &tail) != 1) {
    throw CryptoError("padding is invalid");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace platform
