// The wire form of a 1 KB and a 16 KB JSON text: our request encode (strip, AES-128-CBC, hex)
// and reply decode (hex, AES-128-CBC, text) beside raw OpenSSL EVP encrypting and decrypting
// the same bytes. Throughput is per byte of JSON text in every case, so the figures compare
// directly (ours / raw = the share of the cipher's own speed that the wire code keeps).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/SubUtill.h"
#include "platform/crypto/Aes.h"
#include "support/RatioReport.h"

namespace {

constexpr const char* kKey = "benchKeyFixture1";
constexpr const char* kIv = "0123456789012345";

std::string MakeJson(std::size_t size) {
  std::string json = "{\"ret\":{\"citizens\":[";
  int i = 0;
  while (json.size() + 64 < size) {
    json += "{\"characterSrl\":" + std::to_string(100000 + i) + ",\"name\":\"\xEA\xB9\x80\",\"level\":" +
            std::to_string(i % 60) + "},";
    ++i;
  }
  json += "{}]}}";
  json.resize(size, ' ');
  return json;
}

void SetUpCipher() {
  if (!SubUtill::HasCipher()) SubUtill::SetCipher(kKey, kIv);
}

void BM_EncodeRequestPayload(benchmark::State& state) {
  SetUpCipher();
  const std::string json = MakeJson(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(SubUtill::EncodeRequestPayload(json));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_DecodeReplyBody(benchmark::State& state) {
  SetUpCipher();
  const std::string body = SubUtill::EncodeRequestPayload(MakeJson(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(SubUtill::DecodeReplyBody(body));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

/// Raw EVP on the same bytes in its best ordinary form, as `openssl speed` runs it: one context
/// made and keyed once, each message started from the initialisation vector.
void RawEvp(benchmark::State& state, bool encrypt) {
  const platform::Aes128Key key = platform::Aes128Key::FromText(kKey, kIv);
  const std::string json = MakeJson(static_cast<std::size_t>(state.range(0)));
  std::vector<unsigned char> in(json.begin(), json.end());
  if (!encrypt) {
    const platform::Bytes cipher = platform::Aes128CbcEncrypt(platform::AsBytes(json), key);
    in.assign(cipher.begin(), cipher.end());
  }
  std::vector<unsigned char> out(in.size() + 32);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (encrypt) {
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data());
  } else {
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key.key.data(), key.iv.data());
  }
  for (auto _ : state) {
    int n = 0;
    int tail = 0;
    if (encrypt) {
      EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, key.iv.data());
      EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
      EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    } else {
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, nullptr, key.iv.data());
      EVP_DecryptUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size()));
      EVP_DecryptFinal_ex(ctx, out.data() + n, &tail);
    }
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_RawEvpEncrypt(benchmark::State& state) { RawEvp(state, true); }
void BM_RawEvpDecrypt(benchmark::State& state) { RawEvp(state, false); }

}  // namespace

BENCHMARK(BM_EncodeRequestPayload)->Arg(1024)->Arg(16 * 1024);
BENCHMARK(BM_RawEvpEncrypt)->Arg(1024)->Arg(16 * 1024);
BENCHMARK(BM_DecodeReplyBody)->Arg(1024)->Arg(16 * 1024);
BENCHMARK(BM_RawEvpDecrypt)->Arg(1024)->Arg(16 * 1024);

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(
      argc, argv, {{"BM_EncodeRequestPayload", "BM_RawEvpEncrypt"}, {"BM_DecodeReplyBody", "BM_RawEvpDecrypt"}});
}
