// Times the whole search against its plain form at growing limits. Each
// benchmark reports the number of pairs found, so both must agree.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "plain_number_tests.h"
#include "search.h"

namespace {

std::int64_t pairs_found = 0;

void count_pair(std::int64_t, std::int64_t) { ++pairs_found; }

void BM_Search(benchmark::State& state) {
  const auto limit = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    pairs_found = 0;
    run_search(limit, count_pair);
    benchmark::DoNotOptimize(pairs_found);
  }
  state.counters["pairs"] = static_cast<double>(pairs_found);
}

void BM_PlainSearch(benchmark::State& state) {
  const auto limit = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    pairs_found = 0;
    plain_run_search(limit, count_pair);
    benchmark::DoNotOptimize(pairs_found);
  }
  state.counters["pairs"] = static_cast<double>(pairs_found);
}

}  // namespace

BENCHMARK(BM_Search)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
