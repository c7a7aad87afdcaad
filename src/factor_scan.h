// The scan of a product's first divisors: the first stretch of 16 odd
// multipliers of each of the two kinds of factor whose pair can have an odd
// sum, divided at once, before the divisor walk takes the rest. Part of
// factor_pairs.cpp's translation unit (pair_tally.h), and of its tests.
//
// Contract: judge_scanned_pairs<Division>(p, twos, first_odd_base,
// first_even_base, tally), for p = 2^twos * N below 2^60 with N odd, a tally
// whose bound limit >> twos is at least kLeastWalkBound (divisor_walk.h) and
// even bases from 2 and from 0 on, hands the tally every factor pair of p of
// odd sum within the limit whose smaller factor is an odd factor from
// first_odd_base + 1 on or 2^twos times an odd multiplier from
// first_even_base + 1 on, then settles it; false as soon as the tally fails.
//
// The two kinds are odd factors, whose cofactor holds every factor 2 of the
// product, and factors that hold them all, 2^twos * odd_multiplier. Their
// first stretches, [base, base + 32) each, are divided together (in the
// vector divider's lanes where it has them, else one at a time, each judged
// before the next is tried), up to the root, which bounds both: most tests
// fail within them, as small factors fail them soonest. Unless both kinds
// have passed the root then, the walk judges the rest from the first
// multiplier of each that the scan has not judged. Below 2^52 the truncated
// double root is exact (exact_division.h), and nothing waits for it to be
// checked. The outcome does not depend on the order of the pairs
// (pair_tally.h). Nothing is cached or allocated.
#pragma once

#include <bit>
#include <cstdint>

#include "divisor_walk.h"
#include "exact_division.h"
#include "lane_divider.h"
#include "pair_tally.h"
#include "wheel.h"

// One of the scan's two kinds of factor, odd_multiplier * 2^shift for the
// odd multipliers of a stretch [base, base + 32), tried 16 at a time.
struct ScanStream {
  std::uint32_t base;  // even
  std::uint32_t last;  // the largest multiplier whose factor is at most the root
  int shift;           // 0 for the odd factors, the product's twos for the others
  bool done;           // it has passed the root
};

// Judges the pair of a multiplier of the stream that divides the odd part.
// False when the product test fails on it.
template <typename Number>
[[gnu::always_inline]] static inline bool judge_multiplier(Number odd_part, int twos, const ScanStream& stream,
                                                           std::uint32_t multiplier, PairTally& tally) {
  return judge_pair_of_divisor(odd_part, multiplier, multiplier << stream.shift, stream.shift == 0 ? twos : 0, tally);
}

// Moves the stream on from a stretch that has been judged.
static inline void finish_stretch(ScanStream& stream) {
  stream.done = stream.base + kOddNumbersStretch - 1 > stream.last;
  stream.base += kOddNumbersStretch;
}

// Judges the pairs of the stream's stretch whose multipliers the vector
// divider found to divide the odd part (bit k: base + 2k + 1), in ascending
// order, up to the root. False when the product test fails on one. Kept
// inline: called on its own, twice a test, it cost 5 % of a whole run.
template <typename Number>
[[gnu::always_inline]] static inline bool judge_dividing_lanes(Number odd_part, int twos, ScanStream& stream,
                                                               std::uint32_t lanes, PairTally& tally) {
  if (stream.last < stream.base + kOddNumbersStretch - 1) {
    // The multipliers past the root's are not the smaller factor of a pair.
    lanes &= stream.last > stream.base ? ~(~1U << (stream.last - stream.base - 1) / 2) : 0U;
  }
  for (; lanes != 0; lanes &= lanes - 1) {
    const std::uint32_t multiplier = stream.base + 2 * static_cast<std::uint32_t>(std::countr_zero(lanes)) + 1;
    if (!judge_multiplier(odd_part, twos, stream, multiplier, tally)) {
      return false;
    }
  }
  finish_stretch(stream);
  return true;
}

// The same without a vector divider: the candidates are divided one at a
// time, each judged before the next is tried, as most tests fail on an
// early one.
template <typename Number>
static bool judge_stretch_in_turn(Number odd_part, int twos, ScanStream& stream, PairTally& tally) {
  const bool threes = odd_part % 3 == 0;
  const bool fives = odd_part % 5 == 0;
  for (std::uint32_t multiplier = stream.base + 1; multiplier < stream.base + kOddNumbersStretch; multiplier += 2) {
    if (multiplier > stream.last) {
      break;
    }
    if ((threes || multiplier % 3 != 0) && (fives || multiplier % 5 != 0) &&
        IntegerDivision::divides(odd_part, static_cast<Number>(multiplier)) &&
        !judge_multiplier(odd_part, twos, stream, multiplier, tally)) {
      return false;
    }
  }
  finish_stretch(stream);
  return true;
}

// Judges the first stretch of both streams. A vector divider divides both
// before either is judged, so that the two divisions overlap; without
// vector lanes they are divided in turn.
template <typename Number>
static bool judge_first_stretches(Number odd_part, int twos, ScanStream& odd_factors, ScanStream& even_factors,
                                  PairTally& tally) {
  const LaneDivider& divider = chosen_lane_divider();
  if (divides_in_lanes(divider)) {
    const std::uint32_t odd_lanes = divider.odd_numbers(odd_part, odd_factors.base);
    const std::uint32_t even_lanes = divider.odd_numbers(odd_part, even_factors.base);
    return judge_dividing_lanes(odd_part, twos, odd_factors, odd_lanes, tally) &&
           judge_dividing_lanes(odd_part, twos, even_factors, even_lanes, tally);
  }
  return judge_stretch_in_turn(odd_part, twos, odd_factors, tally) &&
         judge_stretch_in_turn(odd_part, twos, even_factors, tally);
}

template <typename Division, typename Number>
static bool judge_scanned_pairs(Number product, int twos, std::uint32_t first_odd_base, std::uint32_t first_even_base,
                                PairTally& tally) {
  const Number odd_part = product >> twos;
  // The root, taken while the first divisions run.
  const std::uint32_t root = product < kExactInDouble
                                 ? square_root_below_2_52(product)
                                 : static_cast<std::uint32_t>(integer_square_root(static_cast<std::int64_t>(product)));
  ScanStream odd_factors{first_odd_base, root, 0, false};
  ScanStream even_factors{first_even_base, static_cast<std::uint32_t>(std::uint64_t{root} >> twos), twos, false};
  if (!judge_first_stretches(odd_part, twos, odd_factors, even_factors, tally)) {
    return false;
  }
  if (odd_factors.done && even_factors.done) {
    return settle_pending_pairs(tally);
  }
  // The first of each kind not yet judged.
  const std::uint64_t next_even = (std::uint64_t{even_factors.base} << twos) + (std::uint64_t{1} << twos);
  return judge_remaining_pairs<Division>(product, twos, odd_factors.base + 1, next_even, tally);
}
