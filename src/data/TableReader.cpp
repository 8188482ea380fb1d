#include "data/TableReader.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/archive/TextArchive.h"

namespace {

/// Cuts `line` at ";" into `out` (cleared first).
void SplitCells(std::string_view line, std::vector<std::string_view>& out) {
  out.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(';', start);
    if (end == std::string_view::npos) {
      out.push_back(line.substr(start));
      return;
    }
    out.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

/// Adds the line's last cell, from `cell` to the line's end at `p` (less the CR before it),
/// and returns `p`.
const char* EndLine(const char* line, const char* cell, const char* p, std::vector<std::string_view>& out) {
  const char* last = p;
  if (last != line && last[-1] == '\r' && last - 1 >= cell) --last;
  out.emplace_back(cell, static_cast<std::size_t>(last - cell));
  return p;
}

/// Cuts the line that starts at `line` at ";" into `out` (cleared first), in one pass that
/// looks for the cell and line ends together, 16 bytes a step. The line ends at the next
/// "\n" or at `end`; a CR before its end is not part of the last cell. Returns where the
/// line ends (its "\n", or `end`).
const char* SplitLine(const char* line, const char* end, std::vector<std::string_view>& out) {
  out.clear();
  const char* cell = line;
  const char* p = line;
#if defined(__SSE2__)
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i newline = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned cuts = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, semicolon)));
    const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
    // Only the cuts before the line's end count.
    if (lf != 0) cuts &= (lf & (0u - lf)) - 1u;
    while (cuts != 0) {
      const char* at = p + __builtin_ctz(cuts);
      out.emplace_back(cell, static_cast<std::size_t>(at - cell));
      cell = at + 1;
      cuts &= cuts - 1u;
    }
    if (lf == 0) {
      p += 16;
      continue;
    }
    p += __builtin_ctz(lf);
    return EndLine(line, cell, p, out);
  }
#endif
  // One byte at a time (the text's last bytes after the steps of 16).
  while (p != end && *p != '\n') {
    if (*p == ';') {
      out.emplace_back(cell, static_cast<std::size_t>(p - cell));
      cell = p + 1;
    }
    ++p;
  }
  return EndLine(line, cell, p, out);
}

}  // namespace

TableReader::TableReader(std::string_view tableName, std::string_view text)
    : m_strTable(tableName), m_strText(text) {
  // A byte-order mark that an editor put at the start is not part of the first name.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) {
    text.remove_prefix(kBom.size());
    m_strText = text;
  }
  const std::size_t lf = text.find('\n');
  std::string_view header = text.substr(0, lf);
  m_iRowsStart = (lf == std::string_view::npos) ? text.size() + 1 : lf + 1;
  // The header line's last character is the CR of its line end, never part of a name.
  SplitCells(header, m_lHeader);
  if (!m_lHeader.back().empty()) {
    m_lHeader.back().remove_suffix(1);
  }
  m_iPos = m_iRowsStart;
}

TableReader TableReader::ForAsset(std::string_view tableName, const platform::ArchiveAsset* asset) {
  if (asset == nullptr) {
    throw TableError("table '" + std::string(tableName) + "' is missing from the archive");
  }
  if (!asset->m_isText) {
    throw TableError("table '" + std::string(tableName) + "' is not UTF-8 text");
  }
  const std::string_view text = asset->m_strText;
  if (text.empty()) {
    throw TableError("table '" + std::string(tableName) + "' is empty");
  }
  // Lines end in CR LF; a table saved with CR alone would read as one header line.
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  const std::size_t cr = firstLine.find('\r');
  if (cr != std::string_view::npos && cr + 1 < firstLine.size()) {
    throw TableError("table '" + std::string(tableName) + "' has lines that end in CR alone, not CR LF");
  }
  return TableReader(tableName, text);
}

TableColumn TableReader::Column(std::string_view name) const {
  for (std::size_t i = m_lHeader.size(); i-- > 0;) {
    if (m_lHeader[i] == name) {
      return TableColumn{i, std::string(name), false};
    }
  }
  if (std::find(m_lMissingColumns.begin(), m_lMissingColumns.end(), name) == m_lMissingColumns.end()) {
    m_lMissingColumns.emplace_back(name);
  }
  return TableColumn{0, std::string(name), true};
}

bool TableReader::HasColumn(std::string_view name) const {
  for (const std::string_view header : m_lHeader) {
    if (header == name) {
      return true;
    }
  }
  return false;
}

bool TableReader::Next() {
  const char* const text = m_strText.data();
  const char* const end = text + m_strText.size();
  while (m_iPos <= m_strText.size()) {
    const char* const line = text + m_iPos;
    const char* const lineEnd = SplitLine(line, end, m_lCells);
    m_iPos = static_cast<std::size_t>(lineEnd - text) + 1;
    m_iLine = m_iNextLine++;
    if (!m_lCells.front().empty()) {
      if (!m_lMissingColumns.empty()) FailMissingColumns();
      return true;
    }
  }
  m_lCells.clear();
  return false;
}

void TableReader::FailMissingColumns() const {
  std::string names;
  for (const std::string& name : m_lMissingColumns) {
    names += names.empty() ? "'" : ", '";
    names += name;
    names += "'";
  }
  throw TableError("table '" + m_strTable + "', line 1: the header lacks the column" +
                   (m_lMissingColumns.size() > 1 ? "s " : " ") + names);
}

void TableReader::Rewind() {
  m_iPos = m_iRowsStart;
  m_iLine = 0;
  m_iNextLine = 1;
  m_lCells.clear();
}

void TableReader::FailCell(const TableColumn& column) const {
  if (column.m_isMissing) {
    throw TableError("table '" + m_strTable + "', line " + std::to_string(LineNumber()) +
                     ": no column '" + column.m_strName + "' in the header");
  }
  throw TableError("table '" + m_strTable + "', line " + std::to_string(LineNumber()) +
                   ", column '" + column.m_strName + "': the row has " +
                   std::to_string(m_lCells.size()) + " cells, the column is cell " +
                   std::to_string(column.m_iIndex + 1));
}

void TableReader::Fail(const TableColumn& column, std::string_view message) const {
  throw TableError("table '" + m_strTable + "', line " + std::to_string(LineNumber()) +
                   ", column '" + column.m_strName + "': " + std::string(message));
}

template <typename Fn>
auto TableReader::ReadCell(const TableColumn& column, Fn&& read) const
    -> decltype(read(std::string_view())) {
  const std::string_view cell = Cell(column);
  try {
    return read(cell);
  } catch (const CellError& error) {
    Fail(column, error.what());
  }
}

int32_t TableReader::ReadIntCell(const TableColumn& column) const {
  return ReadCell(column, [](std::string_view c) { return cells::ReadInt(c); });
}
float TableReader::Float(const TableColumn& column) const {
  return ReadCell(column, [](std::string_view c) { return cells::ReadFloat(c); });
}
bool TableReader::WordFlag(const TableColumn& column) const {
  return ReadCell(column, [](std::string_view c) { return cells::ReadWordFlag(c); });
}
std::string TableReader::TextNoCr(const TableColumn& column) const {
  return cells::RemoveCr(Cell(column));
}
std::vector<int32_t> TableReader::IntList(const TableColumn& column) const {
  return ReadCell(column, [](std::string_view c) { return cells::ReadIntList(c); });
}
std::vector<float> TableReader::FloatList(const TableColumn& column) const {
  return ReadCell(column, [](std::string_view c) { return cells::ReadFloatList(c); });
}
IntGrid TableReader::Grid(const TableColumn& column, int width) const {
  return ReadCell(column, [width](std::string_view c) { return cells::ReadIntGrid(c, width); });
}
