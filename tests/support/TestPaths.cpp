#include "support/TestPaths.h"

#include <unistd.h>

namespace testsupport {

std::filesystem::path FixtureDir() { return SHELTER_FIXTURE_DIR; }

std::filesystem::path MakeTempDir(const std::string& tag) {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("shelter-test-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace testsupport
