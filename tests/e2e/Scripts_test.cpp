// Every script of play in content/scripts played alone, as `scripts/run.sh --script FILE`
// plays it: a fresh data folder and a new stand-in, started with the options the script's
// first line names ("# stand-in: --new-tutorial").

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

/// The stand-in options of a script's first line.
std::vector<std::string> StandinOptions(const std::string& script) {
  std::istringstream text(script);
  std::string first;
  std::getline(text, first);
  const std::string mark = "# stand-in:";
  std::vector<std::string> options;
  if (first.rfind(mark, 0) != 0) return options;
  std::istringstream words(first.substr(mark.size()));
  for (std::string word; words >> word;) options.push_back(word);
  return options;
}

class ScriptsTest : public e2etest::SandboxRoadFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  /// Starts the sandbox as the script's options ask; false for an option it does not know.
  bool Configure(const std::string& script) {
    for (const std::string& option : StandinOptions(script)) {
      if (option != "--new-tutorial") return false;
      m_kSandbox.SetNewPlayerTutorialProcType(0);
    }
    return true;
  }
};

TEST_P(ScriptsTest, PlaysAloneOnAFreshDeviceAgainstANewStandin) {
  const std::string name = GetParam();
  const std::string script = ReadFile(kContent / "scripts" / name);
  ASSERT_TRUE(Configure(script)) << name << " names a stand-in option the sandbox does not know";
  const e2etest::ScriptRun run = Run(script);
  EXPECT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("script-done")) << run.trace;
  EXPECT_FALSE(run.Has("\nerror ")) << run.trace;
}

std::vector<std::string> AllScripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "scripts")) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Content, ScriptsTest, ::testing::ValuesIn(AllScripts()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           std::string name = param.param.substr(0, param.param.size() - 4);
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
