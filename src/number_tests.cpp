// The two predicates of the puzzle's reasoning.
#include "number_tests.h"

#include <cstdint>

#include "factor_pairs.h"
#include "pair_sum_primality.h"
#include "quick_primality.h"
#include "search_state.h"

bool is_odd_prime(std::int32_t x) {
  // The quick test settles most numbers with a few multiplications; the
  // rest are proven as a pair sum's are, by trial division, as one pending
  // test whose composite decides.
  const auto value = static_cast<std::uint32_t>(x);
  switch (quick_primality(value)) {
    case QuickPrimality::composite:
      return false;
    case QuickPrimality::prime:
      return true;
    case QuickPrimality::undecided:
      break;
  }
  PendingPrimeTests test;
  add_pending(test, value, true);
  return !settle_pending(test, 0).decided;
}

bool passes_product_test(std::int64_t product) {
  // No admissible factor pair below the smaller addend, and at most one at
  // or above it.
  return judge_factor_pairs(product, search_state.limit, search_state.smaller_addend);
}
