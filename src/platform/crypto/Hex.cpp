// Hexadecimal text: a table for single digits, and vector steps for whole runs: 64
// characters at a time with AVX2 where the processor has it (chosen when the program runs),
// then 32 at a time with SSE2 (present on every x86-64 processor), then the plain loop. A
// reply body of tens of kilobytes of hex is decoded at several bytes per nanosecond.

#include <cstring>
#include <string>

#include "platform/crypto/Aes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

constexpr signed char kBad = -1;

struct DigitTable {
  signed char value[256];
  constexpr DigitTable() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? static_cast<signed char>(c - '0')
                 : c >= 'a' && c <= 'f' ? static_cast<signed char>(c - 'a' + 10)
                 : c >= 'A' && c <= 'F' ? static_cast<signed char>(c - 'A' + 10)
                                        : kBad;
    }
  }
};
constexpr DigitTable kDigits;

inline int Digit(char c) { return kDigits.value[static_cast<unsigned char>(c)]; }

#if defined(__SSE2__)
/// Nibble values of 16 hex characters, and whether every one was a hex digit.
inline __m128i Nibbles16(__m128i v, bool& ok) {
  const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
  const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i isLetter =
      _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
  ok = _mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) == 0xFFFF;
  const __m128i digitValue = _mm_and_si128(isDigit, _mm_sub_epi8(v, _mm_set1_epi8('0')));
  const __m128i letterValue = _mm_and_si128(isLetter, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10)));
  return _mm_or_si128(digitValue, letterValue);
}
#endif

#if defined(__x86_64__)
/// Values of 32 hex characters, combined in pairs (the first digit the high nibble) into 16
/// 16-bit lanes; sets bytes of `bad` where a character is not a hex digit. Each character is
/// classed by two table look-ups, one on each nibble: a digit is 0x30-0x39, a letter
/// 0x41-0x46 or 0x61-0x66, and the two look-ups share a bit only then.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PairValuesAvx2(__m256i v, __m256i& bad) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  // By high nibble: 3 -> digit (1), 4 and 6 -> letter (2). By low nibble: 0-9 -> digit, 1-6 -> letter.
  const __m256i byHigh = _mm256_setr_epi8(0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                          0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i byLow = _mm256_setr_epi8(1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0,  //
                                         1, 3, 3, 3, 3, 3, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0);
  // A letter's value is its low nibble plus 9 ('a' and 'A' end in 1).
  const __m256i letterAdd = _mm256_setr_epi8(0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                             0, 0, 0, 0, 9, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i lo = _mm256_and_si256(v, nibble);
  const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble);
  const __m256i cls = _mm256_and_si256(_mm256_shuffle_epi8(byHigh, hi), _mm256_shuffle_epi8(byLow, lo));
  bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(cls, _mm256_setzero_si256()));
  // First digit of a pair times 16 plus the second.
  return _mm256_maddubs_epi16(_mm256_add_epi8(lo, _mm256_shuffle_epi8(letterAdd, hi)), _mm256_set1_epi16(0x0110));
}

/// Decodes whole blocks of 32 pairs while every character of a block is a hex digit; returns
/// the pairs decoded (a block holding a bad character is left to the slower steps, which
/// find it).
[[gnu::target("avx2")]] std::size_t DecodeBlocksAvx2(const char* in, std::size_t pairs, std::uint8_t* out) {
  std::size_t i = 0;
  for (; i + 32 <= pairs; i += 32) {
    __m256i bad = _mm256_setzero_si256();
    const __m256i a = PairValuesAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i)), bad);
    const __m256i b = PairValuesAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i + 32)), bad);
    if (!_mm256_testz_si256(bad, bad)) break;
    // The pack works per 128-bit lane: put the four quarters back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  return i;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}
#endif

}  // namespace

int HexDigitValue(char c) { return Digit(c); }

std::size_t HexDecodeInto(std::string_view hex, std::uint8_t* out) {
  const std::size_t pairs = hex.size() / 2;
  const char* in = hex.data();
  std::size_t i = 0;
#if defined(__x86_64__)
  if (HasAvx2()) i = DecodeBlocksAvx2(in, pairs, out);
#endif
#if defined(__SSE2__)
  // 32 characters -> 16 bytes: in each 16-bit lane the first digit is the high nibble.
  const auto combine = [](__m128i n) {
    return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(n, _mm_set1_epi16(0x00FF)), 4), _mm_srli_epi16(n, 8));
  };
  for (; i + 16 <= pairs; i += 16) {
    bool okA = false;
    bool okB = false;
    const __m128i a = Nibbles16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i)), okA);
    const __m128i b = Nibbles16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16)), okB);
    if (!(okA && okB)) break;  // the plain loop finds the character
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(combine(a), combine(b)));
  }
#endif
  for (; i < pairs; ++i) {
    const int hi = Digit(in[2 * i]);
    const int lo = Digit(in[2 * i + 1]);
    if ((hi | lo) < 0) return hi < 0 ? 2 * i : 2 * i + 1;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return std::string_view::npos;
}

void HexEncodeLowerInto(std::span<const std::uint8_t> bytes, char* out) {
  static constexpr char kLower[] = "0123456789abcdef";
  std::size_t i = 0;
#if defined(__SSE2__)
  // 16 bytes -> 32 characters: split the nibbles, interleave high before low, add '0' and,
  // above 9, the distance to 'a'.
  const __m128i mask = _mm_set1_epi8(0x0F);
  const __m128i nine = _mm_set1_epi8(9);
  const auto ascii = [&](__m128i n) {
    return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), _mm_and_si128(_mm_cmpgt_epi8(n, nine), _mm_set1_epi8('a' - '0' - 10)));
  };
  for (; i + 16 <= bytes.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
    const __m128i hi = _mm_and_si128(_mm_srli_epi16(v, 4), mask);
    const __m128i lo = _mm_and_si128(v, mask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), ascii(_mm_unpacklo_epi8(hi, lo)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), ascii(_mm_unpackhi_epi8(hi, lo)));
  }
#endif
  for (; i < bytes.size(); ++i) {
    out[2 * i] = kLower[bytes[i] >> 4];
    out[2 * i + 1] = kLower[bytes[i] & 0x0F];
  }
}

std::string HexEncodeLower(std::span<const std::uint8_t> bytes) {
  std::string out(bytes.size() * 2, '\0');
  HexEncodeLowerInto(bytes, out.data());
  return out;
}

Bytes HexDecode(std::string_view hex) {
  if (hex.size() % 2 != 0) {
    throw CryptoError("hex text has an odd length");
  }
  Bytes out(hex.size() / 2);
  const std::size_t bad = HexDecodeInto(hex, out.data());
  if (bad != std::string_view::npos) {
    throw CryptoError("hex text has a non-hex character at " + std::to_string(bad));
  }
  return out;
}

}  // namespace platform
