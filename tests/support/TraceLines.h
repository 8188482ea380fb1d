#pragma once
// The client trace split for tests: the game's lines apart from the SDK call lines.

#include <sstream>
#include <string>

namespace testsupport {

/// `trace` without its "sdk " lines.
inline std::string WithoutSdkLines(const std::string& trace) {
  std::string out;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("sdk ", 0) != 0) out += line + "\n";
  }
  return out;
}

}  // namespace testsupport
