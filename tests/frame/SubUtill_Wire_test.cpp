// The wire routines of SubUtill against vectors made with `openssl enc` (tests/fixtures/wire).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "support/TestPaths.h"

namespace {

// Checks the request and reply encryption of SubUtill, then its helpers for api codes, hex text
// and HTTP status lines. The fixture loads a cipher into SubUtill's shared state before a wire
// test and clears it afterwards, so the encode and decode calls have a key to work with. Plain and
// hex fixture pairs pin both directions to the same bytes, and ExpectWireError checks which input
// an error names. The helper tests at the end use plain TEST because they need no cipher.
std::string ReadFixture(const std::string& name) {
  return testsupport::ReadFixture(std::filesystem::path("wire") / name);
}

// Only a to f are raised, which is enough for hex digits and lets the decoder be tried with
// upper-case input.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'f') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return s;
}

class SubUtillWireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The development key and vector of the stand-in, read as the client reads them.
    platform::Config config;
    // The configuration is found two directory levels above the fixture directory.
    config.LoadFile(testsupport::FixtureDir().parent_path().parent_path() / "content" / "config" / "dev.ini");
    SubUtill::SetCipherFromConfig(config);
  }
  // The cipher is shared by all of SubUtill, so one left set would leak into later tests.
  void TearDown() override { SubUtill::ResetCipher(); }
};

// A call that returns normally is a failure too. Matching a fragment of the message tells one
// WireError from another, which EXPECT_THROW could not do.
void ExpectWireError(const std::function<void()>& call, const std::string& inText) {
  try {
    call();
    ADD_FAILURE() << "no WireError";
  } catch (const WireError& e) {
    EXPECT_NE(std::string(e.what()).find(inText), std::string::npos) << e.what();
  }
}

TEST_F(SubUtillWireTest, BothDirectionsMatchOpensslVectors) {
  struct Case {
    const char* name;
    // Two digits per byte over whole 16-byte blocks: 16 plain bytes gain 16 of padding, so 32
    // bytes give 64 digits.
    std::size_t hexDigits;
  };
  const Case cases[] = {
      {"empty_map", 32},       // "{}" is one block
      {"block16", 64},         // a full block of padding follows 16 bytes
      {"non_ascii", 96},       // Hangul and kana in UTF-8
      {"reply_envelope", 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain = ReadFixture(std::string(c.name) + ".plain");
    const std::string hex = ReadFixture(std::string(c.name) + ".hex");
    EXPECT_EQ(SubUtill::EncodeRequestPayload(plain), hex);
    EXPECT_EQ(hex.size(), c.hexDigits);
    EXPECT_EQ(SubUtill::DecodeReplyBody(hex), plain);
    EXPECT_EQ(SubUtill::DecodeReplyBody(Upper(hex)), plain);
    // The extra 7 makes the length odd. Only complete pairs are decoded, so the result is
    // unchanged.
    EXPECT_EQ(SubUtill::DecodeReplyBody(hex + "7"), plain) << "a last odd character is ignored";
  }
}

TEST_F(SubUtillWireTest, PayloadDropsRawTabsAndLineBreaksOnly) {
  const std::string plain = ReadFixture("empty_map.plain");
  // Without the tab, carriage return and line feeds this is "{}", so it must encrypt to the same
  // hex as empty_map.
  EXPECT_EQ(SubUtill::EncodeRequestPayload("{\t\r\n}\n"), ReadFixture("empty_map.hex"));
  // Escape sequences are JSON text, not raw control characters: they stay.
  const std::string escaped = R"({"s":"a\tb\n"})";
  EXPECT_EQ(SubUtill::DecodeReplyBody(SubUtill::EncodeRequestPayload(escaped)), escaped);
}

TEST_F(SubUtillWireTest, UnreadableBodiesAreWireErrors) {
  const std::string good = ReadFixture("empty_map.hex");
  std::string badPair = good;
  // Index 6 is the first digit of the fourth pair, so the fault lies inside the text and not at
  // its end.
  badPair[6] = 'g';
  ExpectWireError([&] { SubUtill::DecodeReplyBody(badPair); }, "not hexadecimal");
  ExpectWireError([&] { SubUtill::DecodeReplyBody(""); }, "cipherText");
  ExpectWireError([&] { SubUtill::DecodeReplyBody("a"); }, "cipherText");
  // Thirty digits are 15 bytes, one short of a block. The "a" above holds no complete pair and so
  // counts as empty.
  ExpectWireError([&] { SubUtill::DecodeReplyBody(good.substr(0, 30)); }, "cipherText");
  ExpectWireError([&] { SubUtill::DecodeReplyBody(ReadFixture("bad_padding.hex")); }, "padding");
  ExpectWireError([&] { SubUtill::DecodeReplyBody("<html>error</html>"); }, "not hexadecimal");
}

TEST_F(SubUtillWireTest, CipherRoutinesNameTheirParameter) {
  ExpectWireError([] { SubUtill::EncryptStringToBytes(""); }, "plainText");
  ExpectWireError([] { SubUtill::DecryptStringFromBytes({}); }, "cipherText");
  const std::vector<std::uint8_t> fifteen(15, 0);
  ExpectWireError([&] { SubUtill::DecryptStringFromBytes(fifteen); }, "cipherText");
  const std::vector<std::uint8_t> cipher = SubUtill::EncryptStringToBytes("{}");
  // Two bytes of text are padded to one full block.
  EXPECT_EQ(cipher.size(), 16U);
  EXPECT_EQ(SubUtill::DecryptStringFromBytes(cipher), "{}");
}

TEST_F(SubUtillWireTest, NoCipherAndBadCipherSizesAreRefused) {
  SubUtill::ResetCipher();
  EXPECT_FALSE(SubUtill::HasCipher());
  EXPECT_THROW(SubUtill::EncodeRequestPayload("{}"), WireError);
  // Each of these two calls breaks one size only: first the key, then the vector, with the other
  // value 16 characters long.
  EXPECT_THROW(SubUtill::SetCipher("short", "1234567890123456"), WireError);
  EXPECT_THROW(SubUtill::SetCipher("0123456789abcdef", "12345"), WireError);
  // A refused SetCipher must leave no half-set cipher behind.
  EXPECT_FALSE(SubUtill::HasCipher());
}

TEST(SubUtillApiCode, SumsCharacterCodes) {
  // The sum runs over characters, not bytes: "login" is 108+111+103+105+110 = 537. A character
  // outside ASCII counts 63 whatever its length, so 'a' plus one such character is 97+63 = 160.
  const std::pair<std::string, std::string> cases[] = {
      {"login", "Code : 537"},
      {"pvp/match", "Code : 914"},
      {"explore/start", "Code : 1372"},
      {"downAssetBundle", "Code : 1554"},
      {"", "Code : 0"},
      {"\xC3\xA9", "Code : 63"},           // one two-byte character
      {"a\xEA\xB0\x80", "Code : 160"},     // 'a' + one three-byte character
      {"\xF0\x9F\x98\x80", "Code : 63"},   // one four-byte character
      {"\x80\x80", "Code : 126"},          // two stray bytes count one each
  };
  for (const auto& [api, code] : cases) {
    EXPECT_EQ(SubUtill::GetApiCode(api), code) << api;
  }
}

TEST(SubUtillHex, ByteTextForms) {
  const std::vector<std::uint8_t> bytes{0x0A, 0xFF};
  EXPECT_EQ(SubUtill::FormatBytes(bytes), "0A FF ");
  EXPECT_EQ(SubUtill::FormatBytes({}), "");
  const std::vector<std::uint8_t> le{0x01, 0xAB};
  // The last byte is written first, so 01 AB reads as AB01.
  EXPECT_EQ(SubUtill::BytesTo16String(le), "AB01");
  EXPECT_EQ(SubUtill::StringToByteArray("0aFf"), bytes);
  // An odd length is an error here, while DecodeReplyBody ignores the last digit.
  EXPECT_THROW(SubUtill::StringToByteArray("0aF"), WireError);
  EXPECT_THROW(SubUtill::StringToByteArray("0x"), WireError);
}

TEST(SubUtillStatusLine, ParsesSecondField) {
  EXPECT_EQ(SubUtill::ParseResponseCode("HTTP/1.1 200 OK"), 200);
  EXPECT_EQ(SubUtill::ParseResponseCode("HTTP/1.1 404 Not Found"), 404);
  EXPECT_EQ(SubUtill::ParseResponseCode("HTTP/1.0 500"), 500);
  // The last case has two spaces, which leave an empty second field before the 200.
  for (const char* bad : {"", "HTTP/1.1", "HTTP/1.1 OK", "HTTP/1.1  200"}) {
    EXPECT_THROW(SubUtill::ParseResponseCode(bad), WireError) << bad;
  }
}

}  // namespace
