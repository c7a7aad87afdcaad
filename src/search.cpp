// The loops over candidate sums and their splits.
#include "search.h"

#include "number_tests.h"
#include "pair_sum_primality.h"
#include "search_state.h"

namespace {

// Tests the split (x, sum - x). True when the sum is settled by it: a split
// had already passed, so this one is the second.
bool is_second_passing_split(std::int64_t sum, std::int64_t x) {
  SearchState& state = search_state;
  state.smaller_addend = x;
  if (!passes_product_test((sum - x) * x)) {
    return false;
  }
  if (state.found) {
    return true;
  }
  state.recorded_addend = x;
  state.found = true;
  return false;
}

// The pass in which the split (x, sum - x) is tried. The most likely to pass
// come first: an even x whose sum - x the quick prime test does not find
// composite, and so may be prime. A power of 2 then has a product with only
// one factor pair of odd sum, the split's own; others have few.
enum class Pass { powers_of_two, other_even, rest };

Pass pass_of(std::int64_t sum, std::int64_t x) {
  if (x % 2 == 1 || quick_primality(static_cast<std::uint32_t>(sum - x)) == QuickPrimality::composite) {
    return Pass::rest;
  }
  return (x & (x - 1)) == 0 ? Pass::powers_of_two : Pass::other_even;
}

}  // namespace

void examine_sum(std::int64_t sum, PairSink sink) {
  SearchState& state = search_state;
  state.found = false;
  state.half = sum / 2;
  // Each split is tried once, in the pass pass_of() gives it, each pass in
  // ascending order of x.
  for (std::int64_t x = 2; x <= state.half; x *= 2) {
    if (pass_of(sum, x) == Pass::powers_of_two && is_second_passing_split(sum, x)) {
      return;
    }
  }
  for (std::int64_t x = 2; x <= state.half; x += 2) {
    if (pass_of(sum, x) == Pass::other_even && is_second_passing_split(sum, x)) {
      return;
    }
  }
  for (std::int64_t x = 2; x <= state.half; ++x) {
    if (pass_of(sum, x) == Pass::rest && is_second_passing_split(sum, x)) {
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
