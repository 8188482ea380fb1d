#pragma once
// A benchmark main that also prints, for named pairs of benchmarks run on the same bytes,
// the ratio of their throughputs (ours / peer), size by size. Absolute times drift on a
// shared machine; the ratio of two runs of one program holds.
//
// Use in a benchmark program that defines its own main:
//   int main(int argc, char** argv) {
//     return benchsupport::RunWithRatios(argc, argv, {{"BM_TolvyParse", "BM_RapidJsonDom"}});
//   }

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

/// Keeps bytes (or else items) per second of every run by its name ("BM_X/16384"), and
/// prints as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
      auto it = run.counters.find("bytes_per_second");
      if (it == run.counters.end()) it = run.counters.find("items_per_second");
      if (it == run.counters.end()) continue;
      std::string name = run.run_name.str();
      m_dSpeeds[name] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  /// Prints "ours / peer  <size>: <ratio>" for every size both have.
  void PrintRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    for (const auto& [ours, peer] : pairs) {
      for (const auto& [name, speed] : m_dSpeeds) {
        if (name.rfind(ours + "/", 0) != 0) continue;
        const std::string size = name.substr(ours.size());
        const auto other = m_dSpeeds.find(peer + size);
        if (other == m_dSpeeds.end() || other->second <= 0.0) continue;
        std::printf("ratio %s / %s %s: %.2f\n", ours.c_str(), peer.c_str(), size.c_str() + 1, speed / other->second);
      }
    }
  }

 private:
  std::map<std::string, double> m_dSpeeds;
};

inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(pairs);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchsupport
