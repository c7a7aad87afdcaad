// The two predicates of the puzzle's reasoning, by trial division.
//
// Contract:
// - is_odd_prime(x), for odd x >= 3: true when no odd d with 3 <= d <= isqrt(x)
//   divides x.
// - passes_product_test(p), for p >= 0: reads search_state.limit and
//   search_state.smaller_addend (x) once, at its entry. A factor pair
//   (i, p div i), 2 <= i <= isqrt(p), is admissible when its sum a is odd,
//   a <= limit and a - 2 is not prime. True when no admissible pair has i < x
//   and at most one has i >= x.
// - passes_split_product_test(p, sum): the same answer, for the product
//   p = x * (sum - x) of a split of a sum that the search examines: odd,
//   below 2^31, and with sum - 2 not prime. Knowing that, it takes the pair of that sum as
//   admissible within the limit without a prime test.
// All work by trial division on every call: no table of primes, no sieve,
// nothing cached, nothing allocated; the results depend only on the
// arguments and those two values. How the product test orders its work so
// that it stays fast is factor_pairs.h's business.
#pragma once

#include <cstdint>

bool is_odd_prime(std::int32_t x);

bool passes_product_test(std::int64_t product);

bool passes_split_product_test(std::int64_t product, std::int64_t sum);
