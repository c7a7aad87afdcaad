// Times the whole search against its plain form at the limits 10^3 to 10^6
// and prints how many times faster the search is. Each benchmark reports
// the number of pairs it found, so the two can be seen to agree. A last case
// estimates a whole run at the largest limit from a sample of sums. The
// search at 10^6 and the estimate are timed again in every lane width of the
// vector divider that this processor has, so that a user sees what each
// processor gets; the plain search and the search at the smaller limits run
// in the width the program chooses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "lane_divider.h"
#include "number_tests.h"
#include "plain_number_tests.h"
#include "search.h"
#include "search_state.h"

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

// Runs `time` with the vector divider in `width`, then in the program's own.
template <void (*Time)(benchmark::State&)>
void in_lane_width(benchmark::State& state, LaneWidth width) {
  use_lane_width(width);
  Time(state);
  use_lane_width(widest_lane_width());
}
BENCHMARK(BM_PlainSearch)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond);

// A whole run at the limit 2147483647 tests every odd candidate t < 2^31
// with the odd-prime test and examines the sum s = t + 2 of every t that is
// not prime. Each octave [2^k, 2^(k+1)) is sampled with the same fixed
// candidates and sums every time: the mean time of the odd-prime test over
// its candidates, times the odd numbers there, and the mean time of
// examining its sums, times the sums the run examines there (the odd
// numbers less the primes, by the prime number theorem), are the octave's
// share of the estimate.
constexpr std::int32_t kLargestLimit = 2147483647;
constexpr int kSumsPerOctave = 256;

double sums_examined_in_octave(int octave) {
  const double low = std::ldexp(1.0, octave);
  const double high = std::ldexp(1.0, octave + 1);
  const double odd_numbers = (high - low) / 2;
  const double primes = (high - low) / std::log((low + high) / 2);
  return odd_numbers - primes;
}

void BM_WholeRangeEstimate(benchmark::State& state) {
  search_state.limit = kLargestLimit;
  std::int64_t pairs_found = 0;
  double estimated_seconds = 0;
  for (auto _ : state) {
    estimated_seconds = 0;
    std::uint64_t random = 88172645463325252ULL;  // the same sample every run
    for (int octave = 3; octave <= 30; ++octave) {
      const auto odd_in_octave = [&] {
        random ^= random << 13;
        random ^= random >> 7;
        random ^= random << 17;
        return ((std::int64_t{1} << octave) + static_cast<std::int64_t>(random % (1ULL << octave))) | 1;
      };
      std::vector<std::int32_t> candidates;
      while (candidates.size() < kSumsPerOctave) {
        // The candidates run up to 2^31 - 3, the sums up to 2^31 - 1.
        const std::int64_t candidate = odd_in_octave();
        if (candidate >= 3 && candidate < kLargestLimit) {
          candidates.push_back(static_cast<std::int32_t>(candidate));
        }
      }
      std::vector<std::int64_t> sums;
      while (sums.size() < kSumsPerOctave) {
        const std::int64_t sum = odd_in_octave();
        if (sum >= 5 && !is_odd_prime(static_cast<std::int32_t>(sum - 2))) {
          sums.push_back(sum);
        }
      }
      // Processor time, which a busy machine disturbs less than wall time.
      std::clock_t start = std::clock();
      int primes = 0;
      for (const std::int32_t candidate : candidates) {
        primes += is_odd_prime(candidate) ? 1 : 0;
      }
      benchmark::DoNotOptimize(primes);
      const double testing = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      start = std::clock();
      for (const std::int64_t sum : sums) {
        examine_sum(sum, {count_pair, &pairs_found});
      }
      const double examining = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      estimated_seconds += testing / kSumsPerOctave * std::ldexp(1.0, octave - 1) +
                           examining / kSumsPerOctave * sums_examined_in_octave(octave);
    }
  }
  state.counters["estimate_hours"] = estimated_seconds / 3600;
  std::printf("whole run at the limit %d in %s: estimated %.2f hours\n", kLargestLimit, chosen_lane_divider().name,
              estimated_seconds / 3600);
}

BENCHMARK(BM_WholeRangeEstimate)->Iterations(1)->Unit(benchmark::kSecond);

void register_lane_width_benchmarks() {
  for (const LaneWidth width : kLaneWidths) {
    if (!processor_has(width)) {
      std::printf("%s: not on this processor, not timed\n", lane_width_name(width));
      continue;
    }
    const std::string name = lane_width_name(width);
    benchmark::RegisterBenchmark(("BM_SearchIn/" + name).c_str(), in_lane_width<BM_Search>, width)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_WholeRangeEstimateIn/" + name).c_str(), in_lane_width<BM_WholeRangeEstimate>,
                                 width)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
}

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
  std::printf("the program divides in %s\n", chosen_lane_divider().name);
  register_lane_width_benchmarks();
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
