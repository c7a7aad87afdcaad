// The two predicates of the puzzle's reasoning.
#include "number_tests.h"

#include <cstdint>

#include "exact_division.h"
#include "factor_pairs.h"
#include "pair_sum_primality.h"
#include "search_state.h"

bool is_odd_prime(std::int32_t x) {
  // The quick test settles most numbers with a few multiplications; the
  // rest are tried with the eight divisors of a stretch of thirty at once,
  // from 37 on, up to the root. A divisor of a stretch beyond the root that
  // divides x is still a proper divisor of it, since x is at least 53^2.
  const auto value = static_cast<std::uint32_t>(x);
  switch (quick_primality(value)) {
    case QuickPrimality::composite:
      return false;
    case QuickPrimality::prime:
      return true;
    case QuickPrimality::undecided:
      break;
  }
  for (std::uint32_t base = kWheelStretch; (base + kWheelOffsets[0]) * (base + kWheelOffsets[0]) <= value;
       base += kWheelStretch) {
    if (dividing_wheel_divisors(value, base) != 0) {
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
