// Whole-file atomic writes: replace, refuse, and never leave the temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "support/TestPaths.h"

namespace platform {
namespace {

// Reads whole files through the shared helper, so NUL bytes and stale tails show up in the
// comparisons.
std::string ReadAll(const std::filesystem::path& path) { return testsupport::ReadFile(path); }

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
  const std::filesystem::path dir = testsupport::MakeTempDir("atomic");
  const std::filesystem::path file = dir / "data.bin";
  WriteFileAtomically(file, "first, longer content");
  // Shorter than the first text, so bytes of the old content left at the end would fail the
  // comparison. The explicit length of 12 (6 + 1 + 5) carries the text past its embedded NUL,
  // where a plain literal would stop.
  WriteFileAtomically(file, std::string("second\0bytes", 12));
  EXPECT_EQ(ReadAll(file), std::string("second\0bytes", 12));
  EXPECT_FALSE(std::filesystem::exists(dir / "data.bin.tmp"));
}

TEST(AtomicFile, AFailedWriteThrowsAndKeepsTheOldFile) {
  const std::filesystem::path dir = testsupport::MakeTempDir("atomic-fail");
  // The parent folder does not exist, and the write must report that as a FileWriteError.
  EXPECT_THROW(WriteFileAtomically(dir / "missing" / "data.bin", "x"), FileWriteError);
  // The target is a folder: the rename fails, the temporary goes, the folder stays.
  const std::filesystem::path folder = dir / "taken";
  std::filesystem::create_directory(folder);
  // The file inside tells an untouched folder from one that was removed and made again.
  std::ofstream(folder / "inside") << "kept";
  EXPECT_THROW(WriteFileAtomically(folder, "x"), FileWriteError);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(ReadAll(folder / "inside"), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.tmp"));
}

TEST(AtomicFile, APlantedLinkAtTheTemporaryNameIsNeverFollowed) {
  const std::filesystem::path dir = testsupport::MakeTempDir("atomic-link");
  const std::filesystem::path victim = dir / "victim.txt";
  std::ofstream(victim) << "untouched";
  // Opening the temporary name for writing through this link would truncate victim.txt.
  std::filesystem::create_symlink(victim, dir / "data.bin.tmp");
  WriteFileAtomically(dir / "data.bin", "new");
  EXPECT_EQ(ReadAll(victim), "untouched");
  EXPECT_EQ(ReadAll(dir / "data.bin"), "new");
  // Renaming moves a link itself, not its target, so a link reused as the temporary would end up
  // here.
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "data.bin"));
}

}  // namespace
}  // namespace platform
