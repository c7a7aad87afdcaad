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
//
// Contract: multiples_beyond_moved_pairs(s, 2^k, limit, most), for an odd
// s below 2^31, a power 2^k >= 2, a limit below 2^31 and most with
// most * 2^k <= s / 2, gives the odd m, 3 <= m <= most, for which both
// moved pairs of the split x = 2^k * m have sums above the limit, so that
// the witness can never fail it: the search tries those multiples first.
//
// Why they are one range. With o = s - 2^k * m, the first pair's sum
// A(m) = m + 2^k * o = 2^k * s - (4^k - 1) * m falls as m grows; the
// second's, B(m) = 2^k + m * o = 2^k + s * m - 2^k * m^2, rises while
// 2^k * m < s / 2, which holds for every m up to most. So A > limit holds
// for the m up to some last one, B > limit from some first one on, and both
// in between. Where most is below 64, each end is found by stepping from
// the other end of the multiples, where A or B is known to lie above the
// limit, so that both steps stop there at the latest. Otherwise the last
// end is a quotient in whole numbers, exact, and the first is the smallest
// odd m above the real root b of B(m) = limit, with p = 2^k: the
// quotient 2 (limit - p) / (s + r) with r the square root of the
// discriminant taken whole, or to 16 where it has 53 bits or more, is at
// least b and less than 1 above it (r is at most 32 short, and b < 2^32 / s
// where it is 16 short, s > 2^26; else 1 short, with b < 2 limit / s and
// s^2 > 4 p (limit - p) >= 4 limit), so its odd ceiling is at or one odd
// step below the first end, which one step settles. Every sum is below
// 2^63: 2^k * m <= s / 2 < 2^30, so A < 2^30 + 2^61 and B < 2^30 + 2^62.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "exact_division.h"
#include "quick_primality.h"

// Whether the quick test finds sum - 2 composite, for a pair's odd sum.
inline bool is_quick_witness(std::uint32_t sum) { return quick_primality(sum - 2) == QuickPrimality::composite; }

// With the even addend 2^k * m, m odd, and the odd addend o, the pairs
// (m, 2^k * o), unless m = o, and (2^k, m * o), where m > 1. Their sums are
// told within the limit in 32 bits, without forming a sum past it: m and
// 2^k are at most the even addend, below the limit, so
// m + 2^k * o <= limit exactly when o <= (limit - m) >> k, and
// 2^k + m * o <= limit exactly when the 64-bit product m * o, one
// multiplication of two 32-bit numbers, is at most limit - 2^k.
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
  const std::uint32_t power = std::uint32_t{1} << k;
  const std::uint64_t moved_product = std::uint64_t{m} * odd_addend;
  return (m != odd_addend && odd_addend <= (limit - m) >> k && is_quick_witness(m + (odd_addend << k))) ||
         (moved_product <= limit - power && is_quick_witness(power + static_cast<std::uint32_t>(moved_product)));
}

// Below this many multiples, stepping over them finds the range's ends
// sooner than the quotients and the square root.
inline constexpr std::uint64_t kLeastMultiplesForQuotients = 64;

// The odd m from `first` to `last`; none where first > last.
struct OddMultiples {
  std::uint32_t first;
  std::uint32_t last;
};

// The empty range the function below gives: {3, 1}, so that the odd m
// below and above it, 3 ... first - 2 and last + 2 ..., are every odd m
// from 3 on.
inline constexpr OddMultiples kNoMultiples{3, 1};

inline OddMultiples multiples_beyond_moved_pairs(std::uint32_t sum, std::uint32_t power, std::uint32_t limit,
                                                 std::uint32_t most) {
  const std::uint64_t s = sum;
  const std::uint64_t p = power;
  const auto first_pair_sum = [&](std::uint64_t m) { return m + p * (s - m * p); };
  const auto second_pair_sum = [&](std::uint64_t m) { return p + m * (s - m * p); };
  const std::uint64_t last_odd = most % 2 == 1 ? most : most - 1;
  // A is largest at m = 3, B at the last odd m: where either is within the
  // limit there, it is everywhere.
  if (most < 3 || first_pair_sum(3) <= limit || second_pair_sum(last_odd) <= limit) {
    return kNoMultiples;
  }
  if (last_odd < kLeastMultiplesForQuotients) {
    // Few enough to step over: B's end from 3 up, A's from the last down.
    std::uint64_t first = 3;
    while (second_pair_sum(first) <= limit) {
      first += 2;
    }
    std::uint64_t last = last_odd;
    while (first_pair_sum(last) <= limit) {
      last -= 2;
    }
    if (first > last) {
      return kNoMultiples;
    }
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
  }
  // A > limit exactly for m * (p^2 - 1) <= p * s - limit - 1: the
  // quotient by p - 1 and then p + 1, each below 2^31.
  const auto most_for_first_pair = floor_quotient(floor_quotient(p * s - limit - 1, power - 1), power + 1);
  std::uint64_t last = std::min<std::uint64_t>(last_odd, most_for_first_pair);
  if (last % 2 == 0) {
    --last;
  }
  // B > limit exactly for m > b, the smaller root of
  // p * m^2 - s * m + (limit - p), which B(last odd) > limit makes real:
  // b = 2 (limit - p) / (s + sqrt(s^2 - 4 p (limit - p))), without
  // cancelling. Every m qualifies where the power exceeds the limit.
  std::uint64_t first = 3;
  if (p < limit) {
    const std::uint64_t room = limit - p;
    const std::uint64_t discriminant = s * s - 4 * p * room;
    const std::uint32_t root = discriminant < kExactInDouble ? square_root_below_2_52(discriminant)
                                                             : square_root_below_2_52(discriminant >> 8) << 4;
    first = std::max<std::uint64_t>(3, floor_quotient(2 * room, sum + root) | 1);
    if (second_pair_sum(first) <= limit) {
      first += 2;
    }
  }
  if (first > last) {
    return kNoMultiples;
  }
  return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last)};
}
