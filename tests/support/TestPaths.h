#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

/// Folder of committed test fixtures (tests/fixtures).
std::filesystem::path FixtureDir();

/// A fresh, empty temporary folder that lives until the process ends.
std::filesystem::path MakeTempDir(const std::string& tag);

}  // namespace testsupport
