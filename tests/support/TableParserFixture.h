#pragma once
// A fixture for the table parser tests: every manager starts empty and is dropped again
// afterwards, and Parse runs one parser over a table text as the table load does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "game/App.h"
#include "platform/archive/TextArchive.h"

namespace testsupport {

/// A table text of header and rows, each line ending in CR LF.
inline std::string Table(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

class TableParserTest : public ::testing::Test {
 public:
  using Parser = CsvManager::Parser;

 protected:
  void SetUp() override { DestroyAll(); }
  void TearDown() override { DestroyAll(); }

  /// Drops every singleton, so each manager is rebuilt empty on its next use.
  static void DestroyAll() { App::ResetAll(); }

  /// Runs one parser over `text` as the table `name`.
  static void Parse(Parser parser, const std::string& name, const std::string& text) {
    const platform::ArchiveAsset asset{name, true, text};
    (CsvManager::GetInst().*parser)(&asset);
  }
};

}  // namespace testsupport
