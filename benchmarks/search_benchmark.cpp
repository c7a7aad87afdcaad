// Times the whole search against its plain form at the limits 10^3 to 10^6
// and prints how many times faster the search is. Each benchmark reports
// the number of pairs it found, so the two can be seen to agree.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "plain_number_tests.h"
#include "search.h"

namespace {

void count_pair(void* context, std::int64_t /*smaller*/, std::int64_t /*larger*/) {
  ++*static_cast<std::int64_t*>(context);
}

template <void (*Search)(std::int32_t, PairSink)>
void time_search(benchmark::State& state) {
  const auto limit = static_cast<std::int32_t>(state.range(0));
  std::int64_t pairs_found = 0;
  for (auto _ : state) {
    pairs_found = 0;
    Search(limit, {count_pair, &pairs_found});
    benchmark::DoNotOptimize(pairs_found);
  }
  state.counters["pairs"] = static_cast<double>(pairs_found);
}

void BM_Search(benchmark::State& state) { time_search<run_search>(state); }
void BM_PlainSearch(benchmark::State& state) { time_search<plain_run_search>(state); }

BENCHMARK(BM_Search)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSearch)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps their times, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const long limit : {1000L, 10000L, 100000L, 1000000L}) {
    const std::string arg = std::to_string(limit);
    const auto ours = reporter.times.find(std::string("BM_Search/").append(arg));
    const auto plain = reporter.times.find(std::string("BM_PlainSearch/").append(arg));
    if (ours != reporter.times.end() && plain != reporter.times.end()) {
      std::printf("limit %7ld: the search runs %.2f times as fast as the plain search\n", limit,
                  plain->second / ours->second);
    }
  }
  benchmark::Shutdown();
  return 0;
}
