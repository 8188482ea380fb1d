// Table loading: a synthetic table set of about 10 MB read through TableReader with
// column binding, beside a pass that only counts the lines of the same bytes (the
// ceiling of any reader that looks at every byte).
//
//   BM_TableLoad_Mixed   rows of ints, floats, flags, texts and JSON-array cells
//   BM_TableLoad_Scalar  the same rows without the JSON-array cells
//   BM_CountLines        memchr over the same bytes

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/TableReader.h"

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
BENCHMARK(BM_TableLoad_Mixed)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_TableLoad_Scalar)->Unit(benchmark::kMillisecond);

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

}  // namespace
