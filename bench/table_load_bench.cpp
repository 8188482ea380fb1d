// Table loading: a synthetic table of about 10 MB read through TableReader with column
// binding, beside a plain loader of the same bytes into the same rows (lines and cells
// split at LF and ";", numbers read by std::from_chars, array cells by a loop over their
// numbers, no checks beyond from_chars' own), and a pass that only counts the lines (the
// ceiling of any reader that looks at every byte). The ratios of ours to the plain loader
// are printed at the end.
//
//   BM_TableLoad_Mixed / BM_PlainLoad_Mixed    rows of ints, floats, flags, texts and
//                                              JSON-array cells
//   BM_TableLoad_Scalar / BM_PlainLoad_Scalar  the same rows without the JSON-array cells
//   BM_CountLines                              memchr over the same bytes

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableReader.h"
#include "support/RatioReport.h"

namespace {

constexpr std::size_t kTargetBytes = 10u * 1024u * 1024u;

/// Deterministic table text of about kTargetBytes; JSON-array columns when `withArrays`.
std::string MakeTable(bool withArrays) {
  std::string text = withArrays
                         ? "id;name;level;rate;isActive;stage;position;setRate;desc\r\n"
                         : "id;name;level;rate;isActive;gold;speed;exp;desc\r\n";
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  text.reserve(kTargetBytes + 4096);
  for (int id = 1; text.size() < kTargetBytes; ++id) {
    text += std::to_string(id);
    text += ";name_";
    text += std::to_string(next() % 1000);
    text += ';';
    text += std::to_string(next() % 100);
    text += ';';
    text += std::to_string(next() % 1000);
    text += '.';
    text += std::to_string(next() % 100);
    text += ';';
    text += (next() % 2) ? "1" : "0";
    text += ';';
    if (withArrays) {
      text += '[' + std::to_string(next() % 500) + ',' + std::to_string(next() % 500) + ',' +
              std::to_string(next() % 500) + ']';
      text += ";[" + std::to_string(next() % 100) + ".5," + std::to_string(next() % 100) + ".25]";
      text += ";[[" + std::to_string(next() % 50) + ',' + std::to_string(next() % 100) + "],[" +
              std::to_string(next() % 50) + ',' + std::to_string(next() % 100) + "]]";
    } else {
      text += std::to_string(next() % 100000) + ';' + std::to_string(next() % 10) + '.' +
              std::to_string(next() % 10) + ';' + std::to_string(next() % 1000);
    }
    text += ";\xEC\x84\xA4\xEB\xAA\x85 text of the row\r\n";
  }
  return text;
}

struct MixedRow {
  int32_t m_iId;
  std::string m_strName;
  int32_t m_iLevel;
  float m_fRate;
  bool m_isActive;
  std::vector<int32_t> m_aStage;
  std::vector<float> m_aPosition;
  IntGrid m_aSetRate;
  std::string m_strDesc;
};

struct ScalarRow {
  int32_t m_iId;
  std::string m_strName;
  int32_t m_iLevel;
  float m_fRate;
  bool m_isActive;
  int32_t m_iGold;
  float m_fSpeed;
  int32_t m_iExp;
  std::string m_strDesc;
};

void BM_TableLoad_Mixed(benchmark::State& state) {
  const std::string text = MakeTable(true);
  for (auto _ : state) {
    TableReader reader("bench", text);
    const TableColumn id = reader.Column("id");
    const TableColumn name = reader.Column("name");
    const TableColumn level = reader.Column("level");
    const TableColumn rate = reader.Column("rate");
    const TableColumn active = reader.Column("isActive");
    const TableColumn stage = reader.Column("stage");
    const TableColumn position = reader.Column("position");
    const TableColumn setRate = reader.Column("setRate");
    const TableColumn desc = reader.Column("desc");
    std::vector<MixedRow> rows;
    while (reader.Next()) {
      rows.push_back(MixedRow{reader.Int(id), reader.Text(name), reader.Int(level),
                              reader.Float(rate), reader.OneFlag(active), reader.IntList(stage),
                              reader.FloatList(position), reader.Grid(setRate, 2),
                              reader.Text(desc)});
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableLoad_Mixed)->Unit(benchmark::kMillisecond)->Arg(10);

void BM_TableLoad_Scalar(benchmark::State& state) {
  const std::string text = MakeTable(false);
  for (auto _ : state) {
    TableReader reader("bench", text);
    const TableColumn id = reader.Column("id");
    const TableColumn name = reader.Column("name");
    const TableColumn level = reader.Column("level");
    const TableColumn rate = reader.Column("rate");
    const TableColumn active = reader.Column("isActive");
    const TableColumn gold = reader.Column("gold");
    const TableColumn speed = reader.Column("speed");
    const TableColumn exp = reader.Column("exp");
    const TableColumn desc = reader.Column("desc");
    std::vector<ScalarRow> rows;
    while (reader.Next()) {
      rows.push_back(ScalarRow{reader.Int(id), reader.Text(name), reader.Int(level),
                               reader.Float(rate), reader.OneFlag(active), reader.Int(gold),
                               reader.Float(speed), reader.Int(exp), reader.Text(desc)});
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableLoad_Scalar)->Unit(benchmark::kMillisecond)->Arg(10);

void BM_CountLines(benchmark::State& state) {
  const std::string text = MakeTable(true);
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr) {
      ++lines;
      ++p;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CountLines)->Unit(benchmark::kMillisecond);

// ---- the plain loader ------------------------------------------------------------------

/// The next line of `text` from `pos` (without its LF and a CR before it); false at the end.
bool PlainNextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
  if (pos > text.size()) return false;
  const std::size_t lf = text.find('\n', pos);
  const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
  line = text.substr(pos, end - pos);
  pos = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

void PlainSplit(std::string_view line, std::vector<std::string_view>& cells) {
  cells.clear();
  std::size_t start = 0;
  for (std::size_t semi; (semi = line.find(';', start)) != std::string_view::npos; start = semi + 1) {
    cells.push_back(line.substr(start, semi - start));
  }
  cells.push_back(line.substr(start));
}

/// Positions of the named columns in the header line.
std::vector<std::size_t> PlainColumns(std::string_view header, std::initializer_list<std::string_view> names) {
  std::vector<std::string_view> cells;
  PlainSplit(header, cells);
  std::vector<std::size_t> positions;
  for (const std::string_view name : names) {
    const auto it = std::find(cells.begin(), cells.end(), name);
    if (it == cells.end()) throw std::runtime_error("no column");
    positions.push_back(static_cast<std::size_t>(it - cells.begin()));
  }
  return positions;
}

template <typename T>
T PlainNumber(const char*& p, const char* end) {
  T value{};
  const auto [next, ec] = std::from_chars(p, end, value);
  if (ec != std::errc()) throw std::runtime_error("not a number");
  p = next;
  return value;
}

template <typename T>
T PlainNumber(std::string_view cell) {
  const char* p = cell.data();
  return PlainNumber<T>(p, cell.data() + cell.size());
}

/// "[a,b,c]": the numbers in order.
template <typename T>
std::vector<T> PlainList(std::string_view cell) {
  std::vector<T> values;
  if (cell.size() <= 2) return values;
  values.reserve(static_cast<std::size_t>(std::count(cell.begin(), cell.end(), ',')) + 1);
  const char* p = cell.data() + 1;
  const char* end = cell.data() + cell.size() - 1;
  for (;;) {
    values.push_back(PlainNumber<T>(p, end));
    if (p == end) return values;
    ++p;  // ','
  }
}

/// "[[a,b],[c,d]]": one row per inner list, `width` columns.
IntGrid PlainGrid(std::string_view cell, int width) {
  const int rows = static_cast<int>(std::count(cell.begin(), cell.end(), '[')) - 1;
  IntGrid grid(rows, width);
  const char* p = cell.data() + 1;
  for (int row = 0; row < rows; ++row) {
    p += row == 0 ? 1 : 2;  // "[" or ",["
    for (int column = 0; *p != ']'; ++column) {
      if (*p == ',') ++p;
      grid.At(row, column) = PlainNumber<int32_t>(p, cell.data() + cell.size());
    }
    ++p;  // ']'
  }
  return grid;
}

void BM_PlainLoad_Mixed(benchmark::State& state) {
  const std::string text = MakeTable(true);
  for (auto _ : state) {
    std::size_t pos = 0;
    std::string_view line;
    PlainNextLine(text, pos, line);
    const std::vector<std::size_t> c = PlainColumns(
        line, {"id", "name", "level", "rate", "isActive", "stage", "position", "setRate", "desc"});
    std::vector<std::string_view> cells;
    std::vector<MixedRow> rows;
    while (PlainNextLine(text, pos, line)) {
      PlainSplit(line, cells);
      if (cells.front().empty()) continue;
      rows.push_back(MixedRow{PlainNumber<int32_t>(cells[c[0]]), std::string(cells[c[1]]),
                              PlainNumber<int32_t>(cells[c[2]]), PlainNumber<float>(cells[c[3]]),
                              cells[c[4]] == "1", PlainList<int32_t>(cells[c[5]]),
                              PlainList<float>(cells[c[6]]), PlainGrid(cells[c[7]], 2),
                              std::string(cells[c[8]])});
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainLoad_Mixed)->Unit(benchmark::kMillisecond)->Arg(10);

void BM_PlainLoad_Scalar(benchmark::State& state) {
  const std::string text = MakeTable(false);
  for (auto _ : state) {
    std::size_t pos = 0;
    std::string_view line;
    PlainNextLine(text, pos, line);
    const std::vector<std::size_t> c =
        PlainColumns(line, {"id", "name", "level", "rate", "isActive", "gold", "speed", "exp", "desc"});
    std::vector<std::string_view> cells;
    std::vector<ScalarRow> rows;
    while (PlainNextLine(text, pos, line)) {
      PlainSplit(line, cells);
      if (cells.front().empty()) continue;
      rows.push_back(ScalarRow{PlainNumber<int32_t>(cells[c[0]]), std::string(cells[c[1]]),
                               PlainNumber<int32_t>(cells[c[2]]), PlainNumber<float>(cells[c[3]]),
                               cells[c[4]] == "1", PlainNumber<int32_t>(cells[c[5]]),
                               PlainNumber<float>(cells[c[6]]), PlainNumber<int32_t>(cells[c[7]]),
                               std::string(cells[c[8]])});
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainLoad_Scalar)->Unit(benchmark::kMillisecond)->Arg(10);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWithRatios(argc, argv,
                                     {{"BM_TableLoad_Mixed", "BM_PlainLoad_Mixed"},
                                      {"BM_TableLoad_Scalar", "BM_PlainLoad_Scalar"}});
}
