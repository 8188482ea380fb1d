// The texts the code asks for against the sample language rows: every key named in the
// source exists in both languages the language panel offers, with a text in each; a text
// asked for without arguments has no "#1" to "#3" left for an argument to fill; and no label
// is built with a raw key as its text.
//
// The source is read as text: a call with a literal key (`GetText("KEY")`, the panels'
// `Text("KEY")` wrappers) is a key the code asks for. Keys made at run time from a prefix and
// a number are not seen here.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = SHELTER_CONTENT_DIR;
const fs::path kSource = fs::path(SHELTER_CONTENT_DIR).parent_path() / "src";

struct Row {
  std::string korean;
  std::string japanese;
};

/// Every "id;korean;japanese" row of the built-in and the table language files.
std::map<std::string, Row> LanguageRows() {
  std::map<std::string, Row> rows;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kContent / "lang" / "Csv_Pel")) files.push_back(entry.path());
  for (const auto& entry : fs::directory_iterator(kContent / "tables")) {
    if (entry.path().filename().string().starts_with("language_")) files.push_back(entry.path());
  }
  for (const fs::path& file : files) {
    std::istringstream text(testsupport::ReadFile(file));
    std::string line;
    std::getline(text, line);  // header
    while (std::getline(text, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t a = line.find(';');
      const std::size_t b = a == std::string::npos ? a : line.find(';', a + 1);
      if (b == std::string::npos) continue;
      rows[line.substr(0, a)] = Row{line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    }
  }
  return rows;
}

struct Use {
  std::string key;
  bool hasArguments = false;
  std::string where;
};

/// The literal keys the source asks for, and the key-like literals it builds labels with.
void ScanSource(std::vector<Use>& uses, std::vector<Use>& rawLabels) {
  // Replace(Text("KEY"), "#1", ...) fills the placeholder itself.
  const std::regex call(R"re((Replace\()?\b(?:GetText|Text)\("([A-Z][A-Z0-9_]*)"\s*([,)]))re");
  // The panels' label builders: Text(parent, name, x, y, depth, "TEXT").
  const std::regex label(R"re(\bText\([^;()]*,\s*"([A-Z][A-Z0-9]*_[A-Z0-9_]+)"\))re");
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = testsupport::ReadFile(entry.path());
    const std::string where = fs::relative(entry.path(), kSource).string();
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      uses.push_back(Use{(*it)[2].str(), (*it)[1].matched || (*it)[3].str() == ",", where});
    }
    for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
      rawLabels.push_back(Use{(*it)[1].str(), false, where});
    }
  }
}

bool HasPlaceholder(const std::string& text) {
  return text.find("#1") != std::string::npos || text.find("#2") != std::string::npos ||
         text.find("#3") != std::string::npos;
}

TEST(LanguageKeysTest, EveryKeyTheCodeAsksForHasBothTextsAndNoUnfilledPlaceholder) {
  const std::map<std::string, Row> rows = LanguageRows();
  std::vector<Use> uses;
  std::vector<Use> rawLabels;
  ScanSource(uses, rawLabels);
  ASSERT_GT(uses.size(), 50u) << "the scan finds the source's keys";
  ASSERT_TRUE(rows.contains("EXIT"));

  std::set<std::string> seen;
  for (const Use& use : uses) {
    const auto row = rows.find(use.key);
    if (row == rows.end()) {
      ADD_FAILURE() << use.where << ": no language row " << use.key;
      continue;
    }
    if (seen.insert(use.key + (use.hasArguments ? "+" : "")).second) {
      EXPECT_FALSE(row->second.korean.empty()) << use.where << ": " << use.key << " has no Korean text";
      EXPECT_FALSE(row->second.japanese.empty()) << use.where << ": " << use.key << " has no Japanese text";
      if (!use.hasArguments) {
        EXPECT_FALSE(HasPlaceholder(row->second.korean) || HasPlaceholder(row->second.japanese))
            << use.where << ": " << use.key << " is asked for without arguments but its text has a placeholder";
      }
    }
  }
  for (const Use& raw : rawLabels) {
    ADD_FAILURE() << raw.where << ": a label is built with the raw key " << raw.key;
  }
}

}  // namespace
