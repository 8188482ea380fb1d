#pragma once
// The one reader of the text-table format that every table parser shares.
//
// Format: the text is cut into lines at LF. Line 0 is the header: column names cut at
// ";", the last character of the line (the CR of its CR LF) not part of the last name.
// Every further line is a row: a CR that ends it is dropped, the rest is cut at ";".
// A row whose first cell is empty is skipped (the empty piece after a final line end,
// spacer rows of separators only). Columns are found by exact name; when a name repeats
// in the header the later column is used. Cells past the header are never read.
//
// Use: bind the columns once, then read each row's cells through the bound columns.
//
//   TableReader reader("global", text);
//   const TableColumn key = reader.Column("key");
//   const TableColumn value = reader.Column("value");
//   while (reader.Next()) { map.emplace(reader.Text(key), reader.Text(value)); }
//
// Every error is a TableError naming the table, the line (1 is the header) and the column.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/CellKinds.h"

namespace platform {
struct ArchiveAsset;
}

/// A table that cannot be read: missing, not text, a missing column, a short row, a cell
/// of the wrong kind, a repeated key. The load of the tables ends with it.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A column bound by name: its position in the header and its name. A column that the
/// header lacks is bound as missing, and the table then fails at its first row (so a table
/// of only a header reads as empty, whatever its columns).
struct TableColumn {
  std::size_t m_iIndex = 0;
  std::string m_strName;
  bool m_isMissing = false;
};

/// Reader over one table text. The text must outlive the reader.
class TableReader {
 public:
  /// Parses the header of `text`; `tableName` names the table in errors.
  TableReader(std::string_view tableName, std::string_view text);

  /// A reader over the text of an archive asset; a null asset (the table is missing), an
  /// asset that is not UTF-8, an empty one and one whose lines end in CR alone are each a
  /// TableError saying so. A leading byte-order mark is dropped (also by the constructor).
  static TableReader ForAsset(std::string_view tableName, const platform::ArchiveAsset* asset);

  /// The column of that exact name (the later one when the name repeats). When the header
  /// lacks it, the table fails at its first row with a TableError naming every column
  /// bound so and missing (a table of only a header still reads as empty).
  TableColumn Column(std::string_view name) const;

  /// True when the header has a column of that name.
  bool HasColumn(std::string_view name) const;

  /// The header's column names in order.
  const std::vector<std::string_view>& HeaderNames() const { return m_lHeader; }

  /// Moves to the next row that is not skipped; false after the last.
  bool Next();

  /// Starts again before the first row (for a second pass over the same lines).
  void Rewind();

  /// Line number of the current row (the header is line 1).
  std::size_t LineNumber() const { return m_iLine + 1; }

  /// Cells of the current row.
  const std::vector<std::string_view>& Cells() const { return m_lCells; }

  /// Raw cell of the current row; a TableError when the column is missing or the row is
  /// too short for it.
  std::string_view Cell(const TableColumn& column) const {
    if (column.m_isMissing || column.m_iIndex >= m_lCells.size()) FailCell(column);
    return m_lCells[column.m_iIndex];
  }

  // Typed cells of the current row (the kinds of CellKinds.h); errors become TableError.
  // The integer kinds read a plain cell here and leave any other to ReadIntCell; the flags
  // are integer cells (cells::ReadOneFlag, cells::ReadNumberFlag).
  int32_t Int(const TableColumn& column) const {
    int32_t value = 0;
    return cells::ReadPlainInt(Cell(column), value) ? value : ReadIntCell(column);
  }
  float Float(const TableColumn& column) const;
  bool OneFlag(const TableColumn& column) const { return Int(column) == 1; }
  bool NumberFlag(const TableColumn& column) const { return Int(column) != 0; }
  bool WordFlag(const TableColumn& column) const;
  std::string Text(const TableColumn& column) const { return std::string(Cell(column)); }
  std::string TextNoCr(const TableColumn& column) const;
  std::vector<int32_t> IntList(const TableColumn& column) const;
  std::vector<float> FloatList(const TableColumn& column) const;
  IntGrid Grid(const TableColumn& column, int width) const;

  /// A TableError about the current row and that column (e.g. a repeated key).
  [[noreturn]] void Fail(const TableColumn& column, std::string_view message) const;

  std::string_view TableName() const { return m_strTable; }

 private:
  template <typename Fn>
  auto ReadCell(const TableColumn& column, Fn&& read) const -> decltype(read(std::string_view()));
  /// An integer cell read the whole way (cells::ReadInt), its error a TableError.
  int32_t ReadIntCell(const TableColumn& column) const;
  [[noreturn]] void FailMissingColumns() const;
  /// The error of Cell() for a missing column or a row too short for it.
  [[noreturn]] void FailCell(const TableColumn& column) const;

  std::string m_strTable;
  std::string_view m_strText;
  std::vector<std::string_view> m_lHeader;
  std::size_t m_iRowsStart = 0;  // offset of line 1
  std::size_t m_iPos = 0;        // offset of the next line to read
  std::size_t m_iLine = 0;       // index of the current line
  std::size_t m_iNextLine = 1;   // index of the next line to read
  std::vector<std::string_view> m_lCells;
  // Columns bound while the header lacks them, in binding order.
  mutable std::vector<std::string> m_lMissingColumns;
};

/// Empties the list that `target` points at (giving it a new list when it has none) and
/// returns it: the start of a parser that refills a shared row list.
template <typename ListPtr>
typename ListPtr::element_type& ClearedList(ListPtr& target) {
  if (!target) {
    target = std::make_shared<typename ListPtr::element_type>();
  }
  target->clear();
  return *target;
}
