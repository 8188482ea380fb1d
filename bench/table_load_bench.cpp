// Table loading: a synthetic table of about 10 MB read through TableReader with column
// binding, beside a plain one-pass loader of the same bytes into the same rows (one cursor
// over the text, each cell read where it stands, numbers by std::from_chars, array cells by
// a loop over their numbers, no checks beyond from_chars' own), and a pass that only counts
// the lines (the ceiling of any reader that looks at every byte). The ratios of ours to the plain loader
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

/// A one-pass loader: one cursor walks the text once, each cell is read where it stands
/// (numbers by std::from_chars, which stops at the ';' after them; texts up to the next
/// ';' or the line's end), and nothing is split into lines or cells first. It expects the
/// columns in the order it reads them (checked once on the header) and checks no more than
/// from_chars does.
class PlainCursor {
 public:
  explicit PlainCursor(std::string_view text) : m_p(text.data()), m_end(text.data() + text.size()) {}

  /// Past the line ends and blank lines before a row; false at the end of the text.
  bool NextRow() {
    while (m_p != m_end && (*m_p == '\r' || *m_p == '\n')) ++m_p;
    return m_p != m_end;
  }
  /// The cell's text up to the next ';' or the line's end; the cursor moves past the ';'.
  std::string_view Text() {
    const char* start = m_p;
    while (m_p != m_end && *m_p != ';' && *m_p != '\r' && *m_p != '\n') ++m_p;
    const std::string_view cell(start, static_cast<std::size_t>(m_p - start));
    Separator();
    return cell;
  }
  template <typename T>
  T Number() {
    const T value = Read<T>();
    Separator();
    return value;
  }
  bool Flag() { return Text() == "1"; }
  /// "[a,b,c]": the numbers in order, read into `scratch` and copied out once.
  template <typename T>
  std::vector<T> List(std::vector<T>& scratch) {
    scratch.clear();
    ++m_p;  // '['
    while (*m_p != ']') {
      scratch.push_back(Read<T>());
      if (*m_p == ',') ++m_p;
    }
    ++m_p;  // ']'
    Separator();
    return std::vector<T>(scratch.begin(), scratch.end());
  }
  /// "[[a,b],[c,d]]": one row per inner list, `width` columns.
  IntGrid Grid(int width, std::vector<int32_t>& scratch) {
    scratch.clear();
    ++m_p;  // '['
    int rows = 0;
    while (*m_p == '[') {
      ++m_p;
      while (*m_p != ']') {
        scratch.push_back(Read<int32_t>());
        if (*m_p == ',') ++m_p;
      }
      ++m_p;  // ']'
      ++rows;
      if (*m_p == ',') ++m_p;
    }
    ++m_p;  // ']'
    Separator();
    IntGrid grid(rows, width);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < width; ++column) {
        grid.At(row, column) = scratch[static_cast<std::size_t>(row * width + column)];
      }
    }
    return grid;
  }

 private:
  template <typename T>
  T Read() {
    T value{};
    const auto [next, ec] = std::from_chars(m_p, m_end, value);
    if (ec != std::errc()) throw std::runtime_error("not a number");
    m_p = next;
    return value;
  }
  void Separator() {
    if (m_p != m_end && *m_p == ';') ++m_p;
  }

  const char* m_p;
  const char* m_end;
};

/// Reads the header row and checks that it names `names` in that order.
void PlainHeader(PlainCursor& cursor, std::initializer_list<std::string_view> names) {
  if (!cursor.NextRow()) throw std::runtime_error("no header");
  for (const std::string_view name : names) {
    if (cursor.Text() != name) throw std::runtime_error("columns out of order");
  }
}

void BM_PlainLoad_Mixed(benchmark::State& state) {
  const std::string text = MakeTable(true);
  for (auto _ : state) {
    PlainCursor cursor(text);
    PlainHeader(cursor, {"id", "name", "level", "rate", "isActive", "stage", "position", "setRate", "desc"});
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<MixedRow> rows;
    while (cursor.NextRow()) {
      MixedRow row;
      row.m_iId = cursor.Number<int32_t>();
      row.m_strName = std::string(cursor.Text());
      row.m_iLevel = cursor.Number<int32_t>();
      row.m_fRate = cursor.Number<float>();
      row.m_isActive = cursor.Flag();
      row.m_aStage = cursor.List(ints);
      row.m_aPosition = cursor.List(floats);
      row.m_aSetRate = cursor.Grid(2, ints);
      row.m_strDesc = std::string(cursor.Text());
      rows.push_back(std::move(row));
    }
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainLoad_Mixed)->Unit(benchmark::kMillisecond)->Arg(10);

void BM_PlainLoad_Scalar(benchmark::State& state) {
  const std::string text = MakeTable(false);
  for (auto _ : state) {
    PlainCursor cursor(text);
    PlainHeader(cursor, {"id", "name", "level", "rate", "isActive", "gold", "speed", "exp", "desc"});
    std::vector<ScalarRow> rows;
    while (cursor.NextRow()) {
      ScalarRow row;
      row.m_iId = cursor.Number<int32_t>();
      row.m_strName = std::string(cursor.Text());
      row.m_iLevel = cursor.Number<int32_t>();
      row.m_fRate = cursor.Number<float>();
      row.m_isActive = cursor.Flag();
      row.m_iGold = cursor.Number<int32_t>();
      row.m_fSpeed = cursor.Number<float>();
      row.m_iExp = cursor.Number<int32_t>();
      row.m_strDesc = std::string(cursor.Text());
      rows.push_back(std::move(row));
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
