/*
 * Runs TextArchive over archives that BuildZip makes in memory, and checks which entries become
 * assets, under which names, and whether their bytes count as text. Other tests feed it broken
 * bytes, entry names that lead outside the archive and tight limits, which end either in an
 * ArchiveError or in the entry being left out. The last two tests call IsValidUtf8 and
 * IsSafeEntryName directly. Each test makes its own archive, so no state passes between them.
 */
#include "platform/archive/TextArchive.h"

#include <gtest/gtest.h>

#include "platform/archive/ZipBuilder.h"

namespace {

using platform::ArchiveError;
using platform::ArchiveLimits;
using platform::TextArchive;
using testsupport::BuildZip;

TEST(TextArchive, ListsAssetsByNameWithoutExtensionInArchiveOrder) {
  // The directory entry "sub/" must give no asset, while "sub/maps.txt" keeps its directory in the
  // name. "packages" has no extension, so nothing is cut from it.
  const std::string bytes = BuildZip({{"global.txt", "key;value\r\nA;1\r\n"},
                                      {"items.txt", "id\r\n"},
                                      {"packages", "x"},
                                      {"sub/", ""},
                                      {"sub/maps.txt", "id\r\n"}});
  const TextArchive archive = TextArchive::FromBytes(bytes);
  EXPECT_EQ(archive.Names(), (std::vector<std::string>{"global", "items", "packages", "sub/maps"}));
  ASSERT_NE(archive.GetText("global"), nullptr);
  EXPECT_EQ(*archive.GetText("global"), "key;value\r\nA;1\r\n");
  EXPECT_EQ(archive.GetText("Global"), nullptr);  // names are case-sensitive
  EXPECT_EQ(archive.GetText("missing"), nullptr);
}

TEST(TextArchive, KeepsUtf8TextAndMarksOtherBytesAsNotText) {
  const std::string korean = "id;korean\r\nA;\xEC\x95\x88\xEB\x85\x95\r\n";
  // The explicit length 6 covers the whole image stub. Its first byte 0x89 can't start a UTF-8
  // character, so the entry must be stored as not text.
  const TextArchive archive =
      TextArchive::FromBytes(BuildZip({{"lang.txt", korean}, {"image.png", std::string("\x89PNG\xFF\xFE", 6)}}));
  ASSERT_NE(archive.GetText("lang"), nullptr);
  EXPECT_EQ(*archive.GetText("lang"), korean);
  // GetText gives null both for a missing name and for an asset that isn't text; only Find with
  // m_isText tells the two apart.
  ASSERT_NE(archive.Find("image"), nullptr);
  EXPECT_FALSE(archive.Find("image")->m_isText);
  EXPECT_EQ(archive.GetText("image"), nullptr);
}

TEST(TextArchive, BytesThatAreNotAnArchiveRaiseArchiveError) {
  // The last input is a real archive cut to 30 bytes, which loses the central directory that a zip
  // keeps at its end.
  for (const std::string& bytes : {std::string(), std::string("not a zip"),
                                  std::string("<html>404 Not Found</html>"),
                                  BuildZip({{"a.txt", "hello"}}).substr(0, 30)}) {
    EXPECT_THROW(TextArchive::FromBytes(bytes), ArchiveError) << bytes.size();
  }
}

TEST(TextArchive, EmptyArchiveHasNoAssets) {
  // An end-of-directory record alone is a valid zip with no entries. The length must be passed
  // because a plain literal would stop at the first zero, after 4 bytes.
  const std::string empty("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);
  EXPECT_TRUE(TextArchive::FromBytes(empty).Assets().empty());
}

TEST(TextArchive, IgnoresEntriesThatPointOutside) {
  const TextArchive archive = TextArchive::FromBytes(BuildZip(
      {{"../evil.txt", "x"}, {"a/../../evil2.txt", "x"}, {"/abs.txt", "x"}, {"ok.txt", "y"}}));
  EXPECT_EQ(archive.Names(), (std::vector<std::string>{"ok"}));
}

TEST(TextArchive, UncompressedSizeCapStopsAZipBomb) {
  // Both entries unpack to 600 bytes, 1200 together, though runs of one letter deflate to far
  // less. A cap of 1000 refuses them and a cap of exactly 1200 lets them in.
  const std::string bytes = BuildZip({{"a.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}});
  ArchiveLimits limits;
  limits.m_iMaxTotalBytes = 1000;
  EXPECT_THROW(TextArchive::FromBytes(bytes, limits), ArchiveError);
  limits.m_iMaxTotalBytes = 1200;
  EXPECT_EQ(TextArchive::FromBytes(bytes, limits).Assets().size(), 2u);
  // The byte cap still fits here, so only the entry cap, two entries against one, can cause the
  // throw.
  limits.m_iMaxEntries = 1;
  EXPECT_THROW(TextArchive::FromBytes(bytes, limits), ArchiveError);
}

TEST(TextArchive, Utf8Validation) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xED\x95\x9C\xEA\xB8\x80", true},       // Hangul
      {"\xF0\x9F\x98\x80", true},               // astral
      {"\xC0\xAF", false},                      // overlong
      {"\xED\xA0\x80", false},                  // surrogate
      {"\xE3\x81", false},                      // cut short
      {"\xFF", false},
      {"\x80", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::IsValidUtf8(c.text), c.valid) << c.text;
  }
}

TEST(TextArchive, SafeEntryNames) {
  EXPECT_TRUE(platform::IsSafeEntryName("a.txt"));
  // Two dots inside a longer segment are allowed; only a segment that is exactly ".." is refused.
  EXPECT_TRUE(platform::IsSafeEntryName("dir/a..b.txt"));
  EXPECT_FALSE(platform::IsSafeEntryName(""));
  EXPECT_FALSE(platform::IsSafeEntryName(".."));
  EXPECT_FALSE(platform::IsSafeEntryName("a/../b"));
  // Backslashes count as separators too, so the Windows spelling of a parent path is refused like
  // the one with slashes.
  EXPECT_FALSE(platform::IsSafeEntryName("a\\..\\b"));
  EXPECT_FALSE(platform::IsSafeEntryName("/etc/passwd"));
  EXPECT_FALSE(platform::IsSafeEntryName("C:/x"));
}

}  // namespace
