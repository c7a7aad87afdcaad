// The tally of one product test: the admissible factor pairs counted as
// they are judged, with the long prime proofs of their sums put off.
// Included by factor_pairs.cpp and the rooms it is made of, and by their
// tests: one translation unit, so that all of it inlines.
//
// Contract: a tally is started for a limit below 2^31 and a smaller addend
// x, and with the split's sum where the product is a known split's
// (factor_pairs.h). It is handed every factor pair of odd sum within the
// limit that the caller finds, in any order, each at most once:
// - judge_pair(factor, cofactor, tally), for factor <= cofactor, judges one
//   such pair; judge_pair_of_divisor() first checks the sum against the
//   limit, then divides the cofactor out;
// - settle_pending_pairs(tally) settles the pairs whose prime test waits.
// Each returns false as soon as the pairs seen so far fail the test: an
// admissible pair below x, or a second one at or above it. The order cannot
// change the answer, which depends only on which pairs are admissible; so
// when every pair of odd sum within the limit has been handed on and
// settled without a false, the test passes.
//
// A pair is admissible when a - 2 is not prime for its sum a; where a is the
// known split's sum, s - 2 is known not to be prime, and no test is made.
// The quick prime test (quick_primality.h) settles most sums at once; the
// rest wait in the tally as pending prime tests (pair_sum_primality.h), a
// pending test marked when its pair lies below x, and are settled together
// when the tally is full or the caller settles it.
//
// Everything the tally holds is below 2^32, as every pair it judges has a
// sum within the limit: 32-bit arithmetic, which a 32-bit processor does in
// one instruction. Nothing is allocated.
#pragma once

#include <cassert>
#include <cstdint>

#include "exact_division.h"
#include "pair_sum_primality.h"
#include "quick_primality.h"

struct PairTally {
  std::uint32_t limit = 0;           // of the admissible sums
  std::uint32_t smaller_addend = 0;  // of the split being examined, at most 2^32 - 1
  // Of the split whose product this is, 0 where that is not known: odd, and
  // its sum - 2 is not prime, so a pair of this sum is admissible.
  std::uint32_t split_sum = 0;
  int admissible_at_or_above = 0;
  PendingPrimeTests pending;
};

// Counts one admissible pair; false when that fails the test.
static inline bool count_admissible_pair(bool below, PairTally& tally) {
  return !below && ++tally.admissible_at_or_above <= 1;
}

// Settles the pending prime tests; false when one of their pairs fails the
// test.
static inline bool settle_pending_pairs(PairTally& tally) {
  if (tally.pending.count == 0) {
    return true;  // most tests leave none, and need no call
  }
  const SettledComposites settled = settle_pending(tally.pending, 1 - tally.admissible_at_or_above);
  tally.admissible_at_or_above += settled.unmarked_composites;
  return !settled.decided;
}

// Judges the factor pair (factor, cofactor), whose sum is odd and within
// the limit (so a sum equal to the split's lies within it too). False when
// the product test fails on it.
[[gnu::always_inline]] static inline bool judge_pair(std::uint32_t factor, std::uint32_t cofactor, PairTally& tally) {
  const std::uint32_t sum = factor + cofactor;
  const bool below = factor < tally.smaller_addend;
  if (sum == tally.split_sum) {
    return count_admissible_pair(below, tally);
  }
  switch (quick_primality(sum - 2)) {
    case QuickPrimality::composite:
      return count_admissible_pair(below, tally);
    case QuickPrimality::prime:
      return true;
    case QuickPrimality::undecided:
      break;
  }
  if (is_full(tally.pending) && !settle_pending_pairs(tally)) {
    return false;
  }
  add_pending(tally.pending, sum - 2, below);
  return true;
}

// Judges the pair of the odd divisor d of the product's odd part in one of
// its two kinds, (d, odd_part / d * 2^twos) or (d * 2^twos, odd_part / d):
// `factor` is d or d * 2^twos, at most the root, and `cofactor_shift` the
// power of 2 the cofactor holds, 0 or the product's twos. A pair whose sum
// exceeds the limit is passed over before its cofactor is divided out: the
// sum is within the limit exactly when
// odd_part / d <= (limit - factor) >> cofactor_shift, and as d divides
// odd_part, exactly when odd_part <= that bound times d, a product of two
// 32-bit numbers. The cofactor of a pair within the limit is then below
// 2^31 (exact_quotient_32). The factor is at most the root, and the root of
// a product up to limit^2 / 4 at most limit / 2, so the bound does not
// wrap. The shift is below 32: the callers pass twos only for a product
// whose bound limit >> twos is above 32 (factor_pairs.h), so twos <= 25.
template <typename Number>
[[gnu::always_inline]] static inline bool judge_pair_of_divisor(Number odd_part, std::uint32_t d, std::uint32_t factor,
                                                                int cofactor_shift, PairTally& tally) {
  assert(cofactor_shift >= 0 && cofactor_shift <= 25);
  const std::uint32_t largest_quotient = (tally.limit - factor) >> cofactor_shift;
  if (odd_part > std::uint64_t{largest_quotient} * d) {
    return true;
  }
  return judge_pair(factor, exact_quotient_32(odd_part, d) << cofactor_shift, tally);
}
