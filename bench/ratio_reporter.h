#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so a program can
// print the ratio of a measured path against its floor measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace sw::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0)
        times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  /// Prints "label: a / b = ratio (target <= max)" when both were run.
  void PrintRatio(const std::string& label, const std::string& a, const std::string& b, double max) {
    auto ia = times.find(a), ib = times.find(b);
    if (ia == times.end() || ib == times.end() || ib->second <= 0) return;
    double ratio = ia->second / ib->second;
    std::printf("%s: %.3f / %.3f = ratio %.3f (target <= %.2f) %s\n", label.c_str(), ia->second,
                ib->second, ratio, max, ratio <= max ? "ok" : "OVER TARGET");
  }
  std::map<std::string, double> times;
};

}  // namespace sw::bench
