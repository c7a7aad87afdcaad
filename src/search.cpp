// The loops over candidate sums and their splits.
#include "search.h"

#include "number_tests.h"
#include "quick_primality.h"
#include "search_state.h"

namespace {

// Tests the split (x, sum - x). True when the sum is settled by it: a split
// had already passed, so this one is the second.
bool is_second_passing_split(std::int64_t sum, std::int64_t x, SplitTest passes) {
  SearchState& state = search_state;
  if (!passes(sum, x)) {
    return false;
  }
  if (state.found) {
    return true;
  }
  state.recorded_addend = x;
  state.found = true;
  return false;
}

// Whether the split's larger addend, odd for an even x, may be prime: the
// quick test does not find it composite.
bool may_be_prime_larger_addend(std::int64_t sum, std::int64_t x) {
  return quick_primality(static_cast<std::uint32_t>(sum - x)) != QuickPrimality::composite;
}

}  // namespace

bool passes_product_test_of_split(std::int64_t sum, std::int64_t x) {
  search_state.smaller_addend = x;
  return passes_product_test((sum - x) * x);
}

void examine_sum(std::int64_t sum, PairSink sink, SplitTest passes) {
  SearchState& state = search_state;
  state.found = false;
  state.half = sum / 2;
  // Each split is tried once, in three passes. The most likely to pass come
  // first: an even x whose sum - x may be prime. A power of 2 then has a
  // product with only one factor pair of odd sum, the split's own, and the
  // largest power is the cheapest to test; the other even x have few.
  std::int64_t largest_power = 2;
  while (largest_power * 2 <= state.half) {
    largest_power *= 2;
  }
  for (std::int64_t x = largest_power; x >= 2; x /= 2) {
    if (may_be_prime_larger_addend(sum, x) && is_second_passing_split(sum, x, passes)) {
      return;
    }
  }
  // The other even x, octave by octave: those strictly between one power
  // of 2 and the next. Stepping over the powers costs no test of each x
  // (std::has_single_bit is a library call where the processor may lack
  // POPCNT).
  for (std::int64_t power = 4; power <= state.half; power *= 2) {
    for (std::int64_t x = power + 2; x < 2 * power && x <= state.half; x += 2) {
      if (may_be_prime_larger_addend(sum, x) && is_second_passing_split(sum, x, passes)) {
        return;
      }
    }
  }
  for (std::int64_t x = 2; x <= state.half; ++x) {
    if ((x % 2 == 1 || !may_be_prime_larger_addend(sum, x)) && is_second_passing_split(sum, x, passes)) {
      return;
    }
  }
  if (state.found) {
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
