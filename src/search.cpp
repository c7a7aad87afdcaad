// The loops over candidate sums and their splits.
#include "search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "factor_pairs.h"
#include "number_tests.h"
#include "quick_primality.h"
#include "search_state.h"
#include "split_witness.h"

namespace {

// Tests the split (x, sum - x). True when the sum is settled by it: a split
// had already passed, so this one is the second.
template <typename Test>
bool is_second_passing_split(std::int64_t sum, std::int64_t x, Test passes) {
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

// Whether the split's larger addend, odd for an even x, may be prime: no odd
// prime up to 23 divides it (3 and 5 first, which settle most; each group
// joined without a branch). Only the order of the splits depends on it.
bool may_be_prime_larger_addend(std::int64_t sum, std::int64_t x) {
  const auto n = static_cast<std::uint32_t>(sum - x);
  return n <= 23 || (!is_multiple_of_any<3, 5>(n) && !is_multiple_of_any<7, 11, 13, 17, 19, 23>(n));
}

// The product test of the split: sets the smaller addend, and tests the
// product, telling the test that the sum is one the search examines.
bool passes_product_test_of_split(std::int64_t sum, std::int64_t x) {
  search_state.smaller_addend = x;
  return passes_split_product_test((sum - x) * x, sum);
}

// Whether 3, 5 or 7 divides m and is smaller than it.
bool has_smaller_factor_3_5_or_7(std::uint32_t m) {
  return (is_multiple_of<3>(m) && m > 3) || (is_multiple_of<5>(m) && m > 5) || (is_multiple_of<7>(m) && m > 7);
}

// Takes every multiple.
struct EveryMultiple {
  bool operator()(std::uint32_t /*m*/) const { return true; }
};

// Tries the splits x = m * power for the odd m from `first` to `last` that
// `takes`, whose sum - x may be prime, in turn; true when the sum is
// settled. The caller keeps last * power within the half, below 2^30.
// Inline, as the i686 compiler would call it.
template <typename Test, typename Takes = EveryMultiple>
[[gnu::always_inline]] inline bool is_settled_by_multiples(std::int64_t sum, std::uint32_t power, std::uint32_t first,
                                                           std::uint32_t last, Test passes, Takes takes = {}) {
  for (std::uint32_t m = first; m <= last; m += 2) {
    const std::uint32_t x = m * power;
    if (takes(m) && may_be_prime_larger_addend(sum, x) && is_second_passing_split(sum, x, passes)) {
      return true;
    }
  }
  return false;
}

// Tries the splits x = 2^twos for twos from `most_twos` down to
// `least_twos` whose sum - x may be prime, in turn; true when the sum is
// settled.
template <typename Test>
[[gnu::always_inline]] inline bool is_settled_by_powers(std::int64_t sum, int most_twos, int least_twos, Test passes) {
  for (int twos = most_twos; twos >= least_twos; --twos) {
    const std::uint32_t power = 1U << twos;
    if (may_be_prime_larger_addend(sum, power) && is_second_passing_split(sum, power, passes)) {
      return true;
    }
  }
  return false;
}

// The passes over the splits, with the split test `passes`: a template, so
// that the program's own test is called directly.
template <typename Test>
void examine_sum_with(std::int64_t sum, PairSink sink, Test passes) {
  assert(sum >= 5 && sum <= INT32_MAX && sum % 2 == 1 && !is_odd_prime(static_cast<std::int32_t>(sum - 2)));
  SearchState& state = search_state;
  state.found = false;
  state.half = sum / 2;
  // Each split is tried once. The most likely to pass come first: the even
  // x = m * 2^k (m odd) whose sum - x may be prime, by their factors 2, most
  // first. The product test factors only up to limit >> k (divisor_walk.h),
  // so the splits with the most factors 2 cost least, and with a prime
  // sum - x their products have few factor pairs of odd sum: a power of 2
  // only the split's own. An m >= 3 adds the pair (2^k, m * (sum - x)): for
  // a sum above a third of the limit its sum lies above the limit as a rule,
  // and those splits pass as often as the powers; for a smaller sum it lies
  // within the limit and is admissible nearly always, failing the split, so
  // the powers of 2 come first there and the other multiples after them,
  // except those that neither moved pair fails (below). Then every other x,
  // in ascending order. The x and the powers are 32-bit: x <= half < 2^30,
  // and a step past it stays below 2^32.
  const auto half = static_cast<std::uint32_t>(state.half);
  const std::uint32_t largest_power = std::bit_floor(std::max<std::uint32_t>(half, 2));
  const bool multiples_with_powers = 3 * sum > state.limit;
  const int largest_twos = std::countr_zero(largest_power);
  // Below a third of the limit, the powers whose product test takes the
  // even sides (factor_pairs.h), the cheapest, come first, and the other
  // powers, whose tests factor, after the multiples of the first ones below.
  int factoring_twos = largest_twos;  // the most twos whose bound is past the even sides
  if (!multiples_with_powers) {
    const std::uint32_t even_sides = even_side_bound();
    while (factoring_twos >= 1 && (static_cast<std::uint32_t>(state.limit) >> factoring_twos) <= even_sides) {
      --factoring_twos;
    }
    if (is_settled_by_powers(sum, largest_twos, factoring_twos + 1, passes)) {
      return;
    }
  }
  if (multiples_with_powers) {
    for (int twos = largest_twos; twos >= 1; --twos) {
      if (is_settled_by_multiples(sum, 1U << twos, 1, half >> twos, passes)) {
        return;
      }
    }
  } else {
    // The odd multiples whose moved pairs (split_witness.h) both lie above
    // the limit, which the witness cannot fail and which pass about as often
    // as the powers, before the rest, which it fails as a rule. Among them,
    // an m with a smaller factor a of 3, 5 or 7 adds the pairs
    // (a * 2^k, m / a * (sum - x)) and (m / a * 2^k, a * (sum - x)), which
    // fail it nearly always: those come with the rest.
    const auto without_small_factor = [](std::uint32_t m) { return !has_smaller_factor_3_5_or_7(m); };
    const auto with_small_factor = [](std::uint32_t m) { return has_smaller_factor_3_5_or_7(m); };
    std::array<OddMultiples, 32> beyond{};
    for (int twos = largest_twos; twos >= 1; --twos) {
      if (twos == factoring_twos && is_settled_by_powers(sum, factoring_twos, 1, passes)) {
        return;
      }
      OddMultiples& range = beyond[twos];
      range = multiples_beyond_moved_pairs(static_cast<std::uint32_t>(sum), 1U << twos,
                                           static_cast<std::uint32_t>(state.limit), half >> twos);
      if (is_settled_by_multiples(sum, 1U << twos, range.first, range.last, passes, without_small_factor)) {
        return;
      }
    }
    for (int twos = largest_twos; twos >= 1; --twos) {
      const OddMultiples range = beyond[twos];
      const std::uint32_t most = half >> twos;
      // An empty range is kNoMultiples: the three parts are then 3 ... most.
      if (is_settled_by_multiples(sum, 1U << twos, 3, range.first - 2, passes) ||
          is_settled_by_multiples(sum, 1U << twos, range.first, range.last, passes, with_small_factor) ||
          is_settled_by_multiples(sum, 1U << twos, range.last + 2, most, passes)) {
        return;
      }
    }
  }
  for (std::uint32_t x = 2; x <= half; ++x) {
    if ((x % 2 == 1 || !may_be_prime_larger_addend(sum, x)) && is_second_passing_split(sum, x, passes)) {
      return;
    }
  }
  if (state.found) {
    sink.write(sink.context, state.recorded_addend, sum - state.recorded_addend);
  }
}

}  // namespace

void examine_sum(std::int64_t sum, PairSink sink) {
  examine_sum_with(sum, sink, [](std::int64_t of, std::int64_t x) { return passes_product_test_of_split(of, x); });
}

void examine_sum(std::int64_t sum, PairSink sink, SplitTest passes) { examine_sum_with(sum, sink, passes); }

void run_search(std::int32_t limit, PairSink sink) {
  search_state.limit = limit;
  for (std::int64_t candidate = 3; candidate < limit; candidate += 2) {
    if (!is_odd_prime(static_cast<std::int32_t>(candidate))) {
      examine_sum(candidate + 2, sink);
    }
  }
}
