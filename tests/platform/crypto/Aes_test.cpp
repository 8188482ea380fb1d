// AES-128-CBC and hex against vectors made with `openssl enc` (tests/fixtures/wire).

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/crypto/Aes.h"
#include "support/TestPaths.h"

namespace {

std::string ReadFixture(const std::string& name) {
  return testsupport::ReadFixture(std::filesystem::path("wire") / name);
}

// The development key and vector of content/config/dev.ini, as in the fixture README.
const platform::Aes128Key kKey = platform::Aes128Key::FromText("devStandinKey016", "1029384756102938");

TEST(Aes128Cbc, MatchesOpensslVectorsBothWays) {
  // The cipher text is compared as a whole string, so each .hex fixture must read as lower-case
  // digits with no line end.
  for (const char* name : {"empty_map", "block16", "non_ascii", "reply_envelope"}) {
    SCOPED_TRACE(name);
    const std::string plain = ReadFixture(std::string(name) + ".plain");
    const std::string hex = ReadFixture(std::string(name) + ".hex");
    EXPECT_EQ(platform::HexEncodeLower(platform::Aes128CbcEncrypt(platform::AsBytes(plain), kKey)), hex);
    const platform::Bytes back = platform::Aes128CbcDecrypt(platform::HexDecode(hex), kKey);
    EXPECT_EQ(std::string(back.begin(), back.end()), plain);
  }
}

TEST(Aes128Cbc, EmptyPlainTextIsOnePaddingBlock) {
  const platform::Bytes cipher = platform::Aes128CbcEncrypt({}, kKey);
  // The padding adds 1 to 16 bytes, so that its length can be read back. Zero bytes of text
  // therefore become one full block of padding, not an empty cipher text.
  EXPECT_EQ(cipher.size(), 16U);
  EXPECT_TRUE(platform::Aes128CbcDecrypt(cipher, kKey).empty());
}

TEST(Aes128Cbc, RejectsBadCipherTexts) {
  const platform::Bytes good = platform::HexDecode(ReadFixture("block16.hex"));
  // Since even an empty text encrypts to 16 bytes, a cipher text of no bytes can't be genuine and
  // must throw.
  EXPECT_THROW(platform::Aes128CbcDecrypt({}, kKey), platform::CryptoError);
  // 31 isn't a multiple of the 16-byte block. The fixture must decode to at least 31 bytes, as
  // span::first requires.
  EXPECT_THROW(platform::Aes128CbcDecrypt(std::span(good).first(31), kKey), platform::CryptoError);
  EXPECT_THROW(platform::Aes128CbcDecrypt(platform::HexDecode(ReadFixture("bad_padding.hex")), kKey),
               platform::CryptoError);
  const platform::Aes128Key other = platform::Aes128Key::FromText("otherKey12345678", "0000000000000000");
  // A wrong key almost always breaks the padding of the last block; never returns the text.
  try {
    // Roughly one wrong key in 256 happens to leave a last byte of 01, which is valid padding. A
    // normal return is therefore accepted too, as long as the text differs.
    const platform::Bytes plain = platform::Aes128CbcDecrypt(good, other);
    EXPECT_NE(std::string(plain.begin(), plain.end()), ReadFixture("block16.plain"));
  } catch (const platform::CryptoError&) {
  }
}

// The key here has 5 bytes and the IV in the second check has 17. Both must throw: nothing is
// padded or cut to 16.
TEST(Aes128Key, NeedsSixteenBytesEach) {
  EXPECT_THROW(platform::Aes128Key::FromText("short", "1029384756102938"), platform::CryptoError);
  EXPECT_THROW(platform::Aes128Key::FromText("devStandinKey016", "10293847561029381"), platform::CryptoError);
}

TEST(Hex, EncodeLowerDecodeEitherCase) {
  const platform::Bytes bytes{0x00, 0x0A, 0xAB, 0xFF};
  EXPECT_EQ(platform::HexEncodeLower(bytes), "000aabff");
  EXPECT_EQ(platform::HexDecode("000aabff"), bytes);
  EXPECT_EQ(platform::HexDecode("000AABFF"), bytes);
  EXPECT_TRUE(platform::HexDecode("").empty());
  // An odd length, a bad digit in either place, a space and a sign. A lenient number parser such
  // as std::stoi would take "0 " and "-1".
  for (const char* bad : {"0", "0g", "zz", "0 ", "-1"}) {
    EXPECT_THROW(platform::HexDecode(bad), platform::CryptoError) << bad;
  }
}

// The vector steps take 32 and 64 characters at a time: every length around those steps,
// every byte value, both cases, and a bad character at each position of a long text.
TEST(Hex, LongTextsMatchADigitByDigitReading) {
  // Serves as the slow reference for valid text only: std::stoi reads each pair on its own, and an
  // odd last character would be left out.
  const auto reference = [](std::string_view hex) {
    platform::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
  };
  for (std::size_t n = 0; n < 140; ++n) {
    platform::Bytes bytes(n);
    // 37 is odd, so i * 37 repeats modulo 256 only after 256 steps. With n below 140 all bytes of
    // one text differ, and a swapped or repeated block shows up.
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + n);
    const std::string hex = platform::HexEncodeLower(bytes);
    ASSERT_EQ(hex.size(), 2 * n);
    EXPECT_EQ(platform::HexDecode(hex), bytes) << n;
    std::string upper = hex;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(platform::HexDecode(upper), reference(upper)) << n;
  }
  platform::Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(platform::HexDecode(platform::HexEncodeLower(all)), all);

  // 200 digits are three steps of 64 and a rest of 8, so the bad characters below meet both the
  // wide steps and the tail. They decode to the 100 bytes of the buffer.
  const std::string good = platform::HexEncodeLower(all).substr(0, 200);
  std::vector<std::uint8_t> out(100);
  for (std::size_t pos = 0; pos < good.size(); ++pos) {
    // Six of these are the direct neighbours of the digit ranges: '/' and ':' around 0-9, '@' and
    // 'G' around A-F, '`' and 'g' around a-f. 0x80 is negative where char is signed, and zero must
    // not end the text early.
    for (const char bad : {'g', '/', ':', '@', 'G', '`', '\x80', '\0'}) {
      std::string text = good;
      text[pos] = bad;
      ASSERT_EQ(platform::HexDecodeInto(text, out.data()), pos) << pos << " " << int(bad);
    }
  }
  // HexDecodeInto reports only bad characters. A lone last digit passes as npos, so the caller has
  // to check for an odd length, as HexDecode("0") above does by throwing.
  EXPECT_EQ(platform::HexDecodeInto(good + "7", out.data()), std::string_view::npos);

  // Every character value, at a few places of a text long enough for every step, is read
  // exactly as the single-digit reading reads it.
  for (int c = 0; c < 256; ++c) {
    const int value = platform::HexDigitValue(static_cast<char>(c));
    for (const std::size_t pos : {std::size_t{0}, std::size_t{33}, std::size_t{63}, std::size_t{64}, std::size_t{150}}) {
      std::string text = good;
      text[pos] = static_cast<char>(c);
      const std::size_t got = platform::HexDecodeInto(text, out.data());
      if (value < 0) {
        ASSERT_EQ(got, pos) << c << " at " << pos;
      } else {
        ASSERT_EQ(got, std::string_view::npos) << c << " at " << pos;
        // pos ^ 1 is the other digit of the same byte, and an even pos is the high one. With 'A'
        // at pos 33, its partner at 32 is '1', so out[16] must be 1 << 4 | 10, which is 0x1A.
        const int other = platform::HexDigitValue(text[pos ^ 1]);
        ASSERT_EQ(out[pos / 2], pos % 2 == 0 ? value << 4 | other : other << 4 | value) << c << " at " << pos;
      }
    }
  }
}

TEST(Aes128Cbc, DecryptsInPlaceAsIntoANewBuffer) {
  // The lengths lie around the block size: 15 pads to 16 bytes, 16 gains a whole extra block and
  // 17 also gives 32. 5000 becomes 5008 and covers a long run.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u, 5000u}) {
    std::string plain(n, 'x');
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>('a' + i % 26);
    platform::Bytes buffer = platform::Aes128CbcEncrypt(platform::AsBytes(plain), kKey);
    // The returned length leaves out the padding, so only that many bytes from the front of the
    // buffer are the plain text.
    const std::size_t length = platform::Aes128CbcDecryptInPlace(buffer, kKey);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)), plain) << n;
  }
  platform::Bytes bad = platform::HexDecode(ReadFixture("bad_padding.hex"));
  EXPECT_THROW(platform::Aes128CbcDecryptInPlace(bad, kKey), platform::CryptoError);
}

}  // namespace
