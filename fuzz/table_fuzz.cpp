// Fuzz target for the text-table reader: the input is one table text whose header names
// the columns; every row is read through its columns with the cell kinds, one kind per
// cell chosen by its position (the second pass shifts the choice), plus a column the
// header lacks. Errors of the table (TableError) are expected; anything else that
// escapes, or a crash, is a bug.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/TableReader.h"

namespace {

void ReadAs(const TableReader& reader, const TableColumn& column, std::size_t kind) {
  try {
    switch (kind % 11) {
      case 0: reader.Int(column); break;
      case 1: reader.Float(column); break;
      case 2: reader.OneFlag(column); break;
      case 3: reader.NumberFlag(column); break;
      case 4: reader.WordFlag(column); break;
      case 5: reader.Text(column); break;
      case 6: reader.TextNoCr(column); break;
      case 7: reader.IntList(column); break;
      case 8: reader.FloatList(column); break;
      case 9: reader.Grid(column, 2); break;
      default: reader.Grid(column, 5); break;
    }
  } catch (const TableError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TableReader reader("fuzz", text);
  constexpr std::size_t kMaxColumns = 16;
  std::vector<TableColumn> columns;
  for (const std::string_view name : reader.HeaderNames()) {
    if (columns.size() == kMaxColumns) {
      break;
    }
    columns.push_back(reader.Column(name));
  }
  for (std::size_t pass = 0; pass < 2; ++pass) {
    std::size_t row = 0;
    while (reader.Next()) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        ReadAs(reader, columns[c], row + c + pass * 5);
      }
      ++row;
    }
    reader.Rewind();
  }
  // A column bound while the header lacks it fails the table at its first row.
  TableReader missing("fuzz", text);
  missing.Column("not in the header");
  try {
    while (missing.Next()) {
    }
  } catch (const TableError&) {
  }
  return 0;
}
