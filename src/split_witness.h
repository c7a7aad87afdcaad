// A failing witness of a split, found without a division: two factor pairs
// of the split's product known from its addends, tried by the quick prime
// test of their sums. The number tests try it before the product test.
//
// Contract: split_fails_by_moved_twos(x, s, limit), for a split (x, s - x)
// of an odd sum s below 2^31 whose s - 2 is not prime, with 2 <= x <= s / 2
// and a limit below 2^31, is true only where the product
// test of p = x * (s - x) with the smaller addend x is false. It decides
// nothing (false) where it finds no witness.
//
// Why. Where s <= limit, the split's own pair (x, s - x) is admissible, with
// x its smaller factor, so the test is true only when that pair is p's one
// admissible pair: any other admissible pair fails it, below x or at or
// above it. Two other pairs are known without a division: write the even
// addend as 2^k * m with m odd, and o for the odd addend, so that
// p = 2^k * m * o; then (m, 2^k * o) and (2^k, m * o) are factor pairs of p
// with odd sums, both factors at least 2 where m > 1. The first is the
// split's own where m = o, and is then no other pair; the second never is
// (2^k is even, o odd, and 2^k * m > 2^k for m > 1). Where one of them has
// its sum within the limit and the quick prime test finds its sum - 2
// composite, it is admissible, and the test is false. Where s = limit + 1,
// the split's own pair is not admissible, and nothing is decided so.
#pragma once

#include <bit>
#include <cstdint>

#include "quick_primality.h"

// Whether a factor pair of odd sum `sum` is admissible by the quick test
// alone: its sum within the limit, and sum - 2 found composite.
inline bool is_quick_witness(std::uint64_t sum, std::uint32_t limit) {
  return sum <= limit && quick_primality(static_cast<std::uint32_t>(sum - 2)) == QuickPrimality::composite;
}

// With the even addend 2^k * m, m odd, and the odd addend o, the pairs
// (m, 2^k * o), unless m = o, and (2^k, m * o), where m > 1. Both sums fit
// 64 bits: m and o are below 2^31.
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
