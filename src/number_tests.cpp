// The two predicates of the puzzle's reasoning.
#include "number_tests.h"

#include <cstdint>

#include "factor_pairs.h"
#include "lane_divider.h"
#include "quick_primality.h"
#include "search_state.h"
#include "split_witness.h"

bool is_odd_prime(std::int32_t x) {
  // The quick test settles most numbers with a few multiplications; the
  // rest are proven by trial division over the wheel.
  const auto value = static_cast<std::uint32_t>(x);
  switch (quick_primality(value)) {
    case QuickPrimality::composite:
      return false;
    case QuickPrimality::prime:
      return true;
    case QuickPrimality::undecided:
      break;
  }
  // A lone number has no others to find composites among first: the
  // divider searches the wheel up to its root in one call. A divisor it
  // reports lies below the root plus a stretch, so below the number (at
  // least 53^2): a proper one.
  return chosen_lane_divider().first_wheel_divisors(value, 0, square_root_32(value)).lanes == 0;
}

bool passes_product_test(std::int64_t product) {
  // No admissible factor pair below the smaller addend, and at most one at
  // or above it.
  return judge_factor_pairs(product, search_state.limit, search_state.smaller_addend);
}

bool passes_split_product_test(std::int64_t product, std::int64_t sum) {
  // A sum the search examines is below 2^31, and so is its smaller addend.
  const std::int64_t x = search_state.smaller_addend;
  return !split_fails_by_moved_twos(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(sum),
                                    static_cast<std::uint32_t>(search_state.limit)) &&
         judge_factor_pairs(product, search_state.limit, x, sum);
}
