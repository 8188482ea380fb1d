// AES-128-CBC and hex against vectors made with `openssl enc` (tests/fixtures/wire).

#include <gtest/gtest.h>


#include "platform/crypto/Aes.h"
#include "support/TestPaths.h"

namespace {

std::string ReadFixture(const std::string& name) {
  return testsupport::ReadFixture(std::filesystem::path("wire") / name);
}

// The development key and vector of content/config/dev.ini, as in the fixture README.
const platform::Aes128Key kKey = platform::Aes128Key::FromText("devStandinKey016", "1029384756102938");

TEST(Aes128Cbc, MatchesOpensslVectorsBothWays) {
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
  EXPECT_EQ(cipher.size(), 16U);
  EXPECT_TRUE(platform::Aes128CbcDecrypt(cipher, kKey).empty());
}

TEST(Aes128Cbc, RejectsBadCipherTexts) {
  const platform::Bytes good = platform::HexDecode(ReadFixture("block16.hex"));
  EXPECT_THROW(platform::Aes128CbcDecrypt({}, kKey), platform::CryptoError);
  EXPECT_THROW(platform::Aes128CbcDecrypt(std::span(good).first(31), kKey), platform::CryptoError);
  EXPECT_THROW(platform::Aes128CbcDecrypt(platform::HexDecode(ReadFixture("bad_padding.hex")), kKey),
               platform::CryptoError);
  const platform::Aes128Key other = platform::Aes128Key::FromText("otherKey12345678", "0000000000000000");
  // A wrong key almost always breaks the padding of the last block; never returns the text.
  try {
    const platform::Bytes plain = platform::Aes128CbcDecrypt(good, other);
    EXPECT_NE(std::string(plain.begin(), plain.end()), ReadFixture("block16.plain"));
  } catch (const platform::CryptoError&) {
  }
}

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
  for (const char* bad : {"0", "0g", "zz", "0 ", "-1"}) {
    EXPECT_THROW(platform::HexDecode(bad), platform::CryptoError) << bad;
  }
}

}  // namespace
