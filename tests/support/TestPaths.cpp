/*
 * Locates the tests' fixtures and content through path macros, reads files whole in binary mode so
 * CR LF survives, and hands out temporary folders. MakeTempDir enters each folder in the list
 * behind Made(), whose destructor deletes them at normal process exit.
 */
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace testsupport {

std::filesystem::path FixtureDir() { return SHELTER_FIXTURE_DIR; }

namespace {

/// The folders a test binary made; removed when it exits, so runs leave nothing behind.
struct TempDirs {
  std::vector<std::filesystem::path> made;
  ~TempDirs() {
    for (const std::filesystem::path& dir : made) {
      // The error_code overload reports a failed delete without throwing; an exception leaving
      // this destructor would end the process.
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  }
};

TempDirs& Made() {
  static TempDirs dirs;
  return dirs;
}

}  // namespace

std::filesystem::path MakeTempDir(const std::string& tag) {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("shelter-test-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // The counter separates folders within one run, but a process id can recur, so a leftover folder
  // of the same name is cleared first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Made().made.push_back(dir);
  return dir;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReadFixture(const std::filesystem::path& relative) {
  std::ifstream in(FixtureDir() / relative, std::ios::binary);
  EXPECT_TRUE(in) << relative.string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ReturningLogin() {
  const std::string script = ReadFile(std::filesystem::path(SHELTER_CONTENT_DIR) / "scripts" / "returning.txt");
  // The newlines on both sides make only a whole line match, and the text returned starts right
  // after it.
  const std::string mark = "\nrestart\n";
  const std::size_t at = script.find(mark);
  EXPECT_NE(at, std::string::npos) << "returning.txt restarts the game";
  return at == std::string::npos ? script : script.substr(at + mark.size());
}

}  // namespace testsupport
