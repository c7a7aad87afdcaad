// The loops over candidate sums and their splits.
#include "search.h"

#include "number_tests.h"
#include "search_state.h"

void examine_sum(std::int64_t sum, PairSink sink) {
  SearchState& state = search_state;
  state.found = false;
  state.smaller_addend = 2;
  state.half = sum / 2;
  while (state.smaller_addend <= state.half) {
    const std::int64_t product = (sum - state.smaller_addend) * state.smaller_addend;
    if (passes_product_test(product)) {
      if (state.found) {
        break;
      }
      state.recorded_addend = state.smaller_addend;
      state.found = true;
    }
    ++state.smaller_addend;
  }
  if (state.found && state.smaller_addend > state.half) {
    sink.write(sink.context, state.recorded_addend, sum - state.recorded_addend);
  }
}

void run_search(std::int32_t limit, PairSink sink) {
  search_state.limit = limit;
  for (std::int64_t candidate = 3; candidate < limit; candidate += 2) {
    if (!is_odd_prime(static_cast<std::int32_t>(candidate))) {
      examine_sum(candidate + 2, sink);
    }
  }
}
