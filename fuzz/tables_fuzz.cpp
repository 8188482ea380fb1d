// Fuzzes the 62 table parsers through the table loader: the sample tables, with the table
// the first input byte picks replaced by the rest of the input, loaded in the game's order.
//
// TableError is the documented failure: it names table, line and column. Every singleton
// is dropped before each input, so one input never sees another's rows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "game/App.h"
#include "platform/archive/TextArchive.h"
#include "support/SampleTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::shared_ptr<const platform::ArchiveAsset>> kSample = fuzzsupport::LoadSampleTables();
  if (size == 0) return 0;
  const std::size_t index = data[0] % kSample.size();
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  App::ResetAll();
  CsvManager& csv = CsvManager::GetInst();
  csv.m_pCsvs = kSample;
  csv.m_pCsvs[index] = std::make_shared<platform::ArchiveAsset>(
      platform::ArchiveAsset{kSample[index]->m_strName, platform::IsValidUtf8(text), text});
  try {
    csv.CsvFileRead();
  } catch (const TableError&) {
  }
  App::ResetAll();
  return 0;
}
