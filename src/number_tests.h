// The two predicates of the puzzle's reasoning, by trial division.
//
// Contract:
// - is_odd_prime(x), for odd x >= 3: true when no odd d with 3 <= d <= isqrt(x)
//   divides x.
// - passes_product_test(p), for p >= 0: reads search_state.limit and
//   search_state.smaller_addend (x) once, at its entry. A factor pair (i, p div i), 2 <= i <=
//   isqrt(p), is admissible when its sum a is odd, a <= limit and a - 2 is
//   not prime. True when no admissible pair has i < x and at most one has
//   i >= x; it returns false at the first pair that breaks this.
// Both work by trial division on every call: no table of primes, no sieve,
// nothing cached, nothing allocated; the results depend only on the
// arguments and those two values. The product test saves work where that
// cannot change its result: it only visits factors whose pair has an odd sum
// within the limit, and judges the pairs in whatever order settles it
// soonest.
#pragma once

#include <cstdint>

// Exact integer square root, for 0 <= n < 2^62.
std::int64_t integer_square_root(std::int64_t n);

bool is_odd_prime(std::int32_t x);

bool passes_product_test(std::int64_t product);
