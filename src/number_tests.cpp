// The two predicates of the puzzle's reasoning.
#include "number_tests.h"

#include <cstdint>

#include "factor_pairs.h"
#include "search_state.h"

bool is_odd_prime(std::int32_t x) {
  // Odd divisors only, and of those only 3 and the 6k - 1, 6k + 1: every
  // other odd number is a multiple of 3.
  const auto value = static_cast<std::uint32_t>(x);
  if (value % 3 == 0) {
    return value == 3;
  }
  for (std::uint32_t divisor = 5; divisor * divisor <= value; divisor += 6) {
    if (value % divisor == 0 || value % (divisor + 2) == 0) {
      return false;
    }
  }
  return true;
}

bool passes_product_test(std::int64_t product) {
  // No admissible factor pair below the smaller addend, and at most one at
  // or above it.
  return judge_factor_pairs(product, search_state.limit, search_state.smaller_addend);
}
