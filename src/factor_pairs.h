// The product test's walk over a product's factor pairs, by trial
// division, arranged so that the cheap work comes first.
//
// Contract: judge_factor_pairs(p, limit, x) is true exactly when no
// admissible factor pair (i, p div i), 2 <= i <= isqrt(p), has i < x and at
// most one has i >= x. A pair is admissible when its sum a is odd, a <= limit
// and a - 2 is not prime. It takes any p >= 0, limit < 2^31 and x >= 2.
//
// Invariant it relies on: the result fails on any admissible pair below x
// and on any second admissible pair at or above x, so the order in which the
// pairs are judged cannot change it. Pairs are therefore judged cheapest
// first: a short scan, the 16 odd candidates from p / limit of each of the
// two kinds of factor below, divided at once (most products fail on an
// early pair), then the product's odd divisors as its
// factorization grows: the product is factored through x where x divides
// it, and each divisor's pair is judged as soon as the primes found so far
// make it, so a failing test stops before the rest is factored. A pair
// whose a - 2 the quick prime test settles is judged at once; the rest wait
// as pending prime tests until every pair is known (pair_sum_primality.h).
//
// Bounds: only factors whose pair has an odd sum are visited (odd factors of
// an even product, and factors that hold all its factors 2), and only from
// p / limit on, at or just below the smallest factor whose pair's sum lies
// within the limit; products that reach the trial division are below
// limit^2 / 4 < 2^60. Divisibility is decided by exact_division.h, and in
// the vector divider (lane_divider.h, in the widest lanes the processor has)
// where it is exact; a part of the product that fits 32 bits (x and p / x in
// the search) is factored in 32 bits, the divider searching the wheel for
// the next stretch that holds a divisor.
//
// Where the bound limit >> twos is below 8192, the scan is left out and the
// product factored at once: the same pairs are judged either way, and a
// small bound makes the factoring cheaper than two stretches of divisions.
// Where the bound is at most 32, nothing is factored: a pair of odd sum is
// (o, 2^twos * m) with o * m the odd part, and its sum is within the limit
// only if m <= bound, so every such pair has an odd m up to 31 on its even
// side, and the 16 odd numbers 1 to 31 are divided at once (odd_numbers()),
// each m that divides giving one pair. A bound of 33 would miss m = 33.
//
// The split's sum: judge_factor_pairs(p, limit, x, s), for the product
// p = x * (s - x) of a split of an odd sum s whose s - 2 is not prime (the
// search's), gives the same answer, and takes a pair of sum s within the
// limit as admissible without its prime test.
//
// A failing witness without a division: split_fails_by_moved_twos(x, s,
// limit), for such a split with s < 2^31, is true only where the test of
// its product is false. Where s <= limit, the split's own pair (x, s - x)
// is admissible, with x its smaller factor, so the test is true only when
// that pair is p's one admissible pair: any other admissible pair fails it,
// below x or at or above it. Two other pairs are known without a division:
// write the even addend as 2^k * m with m odd, and o for the odd addend, so
// that p = 2^k * m * o; then (m, 2^k * o) and (2^k, m * o) are factor pairs
// of p with odd sums, both factors at least 2 where m > 1. The first is the
// split's own where m = o, the second never (2^k is even, o odd, and
// 2^k * m > 2^k for m > 1). Where one of them has its sum within the limit
// and the quick prime test finds its sum - 2 composite, it is admissible,
// and the test is false. Where s = limit + 1, the split's own pair is not
// admissible, and nothing is decided so.
//
// Nothing is cached or allocated; the stack holds at most a fixed number of
// pending prime tests, whatever the limit.
#pragma once

#include <bit>
#include <cstdint>

#include "quick_primality.h"

// `split_sum`, when not 0, is the sum s of the split whose product this is,
// product = smaller_addend * (s - smaller_addend), with s odd and s - 2 not
// prime (see above).
bool judge_factor_pairs(std::int64_t product, std::int32_t limit, std::int64_t smaller_addend,
                        std::int64_t split_sum = 0);

// Whether a factor pair of odd sum `sum` is admissible by the quick test
// alone: its sum within the limit, and sum - 2 found composite.
inline bool is_quick_witness(std::uint64_t sum, std::uint32_t limit) {
  return sum <= limit && quick_primality(static_cast<std::uint32_t>(sum - 2)) == QuickPrimality::composite;
}

// The failing witness above: with the even addend 2^k * m, m odd, and the
// odd addend o, the pairs (m, 2^k * o), unless m = o, and (2^k, m * o),
// where m > 1. Both sums fit 64 bits: m and o are below 2^31.
inline bool split_fails_by_moved_twos(std::uint32_t x, std::uint32_t sum, std::uint32_t limit) {
  if (sum > limit) {
    return false;  // the split's own pair is not admissible
  }
  const std::uint32_t even_addend = x % 2 == 0 ? x : sum - x;
  const std::uint32_t odd_addend = sum - even_addend;
  const int k = std::countr_zero(even_addend);
  const std::uint32_t m = even_addend >> k;
  if (m == 1) {
    return false;
  }
  return (m != odd_addend && is_quick_witness(m + (std::uint64_t{odd_addend} << k), limit)) ||
         is_quick_witness((std::uint64_t{1} << k) + std::uint64_t{m} * odd_addend, limit);
}
