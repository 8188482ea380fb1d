// Base64 against vectors made with coreutils' base64 (RFC 4648's own test vectors among them),
// and the texts the decoder refuses.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/crypto/Base64.h"

namespace {

TEST(Base64Test, EncodesAndDecodesTheReferenceVectors) {
  // The bytes are a std::string because one vector holds a NUL, which a char pointer could not
  // carry. That vector, ff fe 00 01, splits into the six-bit values 63 63 56 0 0 16, giving
  // "//4AAQ" and two padding signs.
  const struct {
    std::string bytes;
    const char* text;
  } vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
      {R"({"signed_data":{},"signature":"","transactionID":""})",
       "eyJzaWduZWRfZGF0YSI6e30sInNpZ25hdHVyZSI6IiIsInRyYW5zYWN0aW9uSUQiOiIifQ=="},
  };
  for (const auto& v : vectors) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(platform::Base64Encode(v.bytes), v.text);
    EXPECT_EQ(platform::Base64Decode(v.text), std::optional<std::string>(v.bytes));
  }
}

TEST(Base64Test, RefusesWhatIsNotPaddedBase64) {
  // Covers missing and short padding, foreign characters, a space and a newline, padding that
  // comes too early, and data after the padding.
  for (const char* text : {"Zg", "Zg=", "Zm9v!", "Zm9v Zm9v", "Z===", "=Zm9", "Zg==Zm9v", "Zm\n9v"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::Base64Decode(text), std::nullopt);
  }
}

}  // namespace
