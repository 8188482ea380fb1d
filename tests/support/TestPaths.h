#pragma once
// Paths and files of the tests: the committed fixtures, temporary folders, whole-file reads.

#include <filesystem>
#include <string>

namespace testsupport {

/// Folder of committed test fixtures (tests/fixtures).
std::filesystem::path FixtureDir();

/// A fresh, empty temporary folder, removed with its contents when the process ends.
std::filesystem::path MakeTempDir(const std::string& tag);

/// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

/// The bytes of a committed fixture (a path below FixtureDir()); a fixture that cannot be
/// opened fails the test.
std::string ReadFixture(const std::filesystem::path& relative);

/// The sign-in of a returning player on a device that already holds a guest: the lines of
/// content/scripts/returning.txt after its `restart` (that script first makes the guest).
std::string ReturningLogin();

}  // namespace testsupport
