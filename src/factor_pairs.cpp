// Judging the factor pairs of a product: the path its bound chooses, from
// its even sides, by the divisor walk, or by the scan and then the walk.
#include "factor_pairs.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "divisor_walk.h"
#include "exact_division.h"
#include "factor_scan.h"
#include "lane_divider.h"
#include "pair_tally.h"
#include "trailing_zeros.h"
#include "wheel.h"

namespace {

// The bounds limit >> twos that choose the path (factor_pairs.h), choices
// of speed, as every path judges the same pairs: up to the even sides'
// bound, 256 where the divider has vector lanes and 32 where it divides
// integers one at a time, the pairs are found from their even sides; the
// walk takes every bound above it, and below kScanlessBound the product is
// factored without the scan.
constexpr std::uint32_t kEvenSideBoundInLanes = 256;
constexpr std::uint32_t kEvenSideBoundInIntegers = 32;
constexpr std::uint32_t kScanlessBound = 8192;
static_assert(kLeastWalkBound == std::min(kEvenSideBoundInLanes, kEvenSideBoundInIntegers) + 1 &&
              kScanlessBound > kEvenSideBoundInLanes + 1);

// The even sides' largest bound for the divider.
std::uint32_t even_side_bound_of(const LaneDivider& divider) {
  return divides_in_lanes(divider) ? kEvenSideBoundInLanes : kEvenSideBoundInIntegers;
}

// Judges every pair of odd sum within the limit of a product from its even
// side, whatever its bound, limit >> twos: the pairs (odd_part / m,
// 2^twos * m) for the odd m up to the bound that divide the odd part,
// whichever of the two is the smaller factor, tried 16 at a time from the
// bases 0, 32, ... below the bound, the last stretch cut at the bound. A
// pair whose odd side would take its sum past the limit is passed over
// before the division, as judge_pair_of_divisor does, and (1, p) is no
// factor pair.
template <typename Division, typename Number>
bool judge_pairs_by_even_side(Number odd_part, int twos, std::uint32_t bound, const LaneDivider& divider,
                              PairTally& tally) {
  for (std::uint32_t base = 0; base < bound; base += kOddNumbersStretch) {
    std::uint32_t lanes = 0;
    if (divides_in_lanes(divider)) {
      lanes = divider.odd_numbers(odd_part, base);
    } else {
      for (std::uint32_t m = base + 1; m <= bound && m < base + kOddNumbersStretch; m += 2) {
        lanes |= static_cast<std::uint32_t>(Division::divides(odd_part, static_cast<Number>(m))) << (m - base) / 2;
      }
    }
    // The lanes of the odd m = base + 2k + 1 up to the bound.
    if (bound - base < kOddNumbersStretch) {
      lanes &= (2U << ((bound - base - 1) / 2)) - 1;
    }
    for (; lanes != 0; lanes &= lanes - 1) {
      const std::uint32_t m = base + 2 * static_cast<std::uint32_t>(std::countr_zero(lanes)) + 1;
      const std::uint32_t even_side = m << twos;
      if (odd_part > std::uint64_t{tally.limit - even_side} * m) {
        continue;  // the odd side takes the sum past the limit
      }
      const std::uint32_t odd_side = exact_quotient_32(odd_part, m);
      if (odd_side == 1) {
        continue;  // the pair (1, p)
      }
      const bool odd_is_smaller = odd_side < even_side;
      if (!judge_pair(odd_is_smaller ? odd_side : even_side, odd_is_smaller ? even_side : odd_side, tally)) {
        return false;
      }
    }
  }
  return settle_pending_pairs(tally);
}

// Chooses the path by the product's bound (factor_pairs.h).
template <typename Division, typename Number>
bool judge_pairs_of(Number product, PairTally& tally) {
  const int twos = trailing_zeros(product);
  const Number odd_part = product >> twos;
  // A 64-bit shift: a product has up to 59 factors 2.
  const std::uint32_t bound = static_cast<std::uint32_t>(std::uint64_t{tally.limit} >> twos);
  const LaneDivider& divider = chosen_lane_divider();
  if (bound <= even_side_bound_of(divider)) {
    return judge_pairs_by_even_side<Division>(odd_part, twos, bound, divider, tally);
  }
  // Where the scan and the walk start. A pair's sum i + p/i falls as i grows towards the root, and stays within
  // the limit from the smaller root r of i^2 - limit*i + p on. As
  // r = 2p / (limit + sqrt(limit^2 - 4p)), r >= p / limit, which lies within
  // one divisor or so of r for the products most tests see (r exceeds it by
  // about p^2 / limit^3) and needs one division instead of a square root,
  // whose latency the whole scan would wait for; a division of the product's
  // own width, as on a 32-bit processor a 64-bit division is a library call.
  // The product is at most limit^2 / 4, so p / limit and the root are at
  // most limit / 2, below 2^31.
  const auto first = std::max<std::uint32_t>(2, static_cast<std::uint32_t>(floor_quotient(product, tally.limit)));
  const std::uint32_t lowest_odd = std::max<std::uint32_t>(3, first);
  const auto lowest_multiplier =
      static_cast<std::uint32_t>((std::uint64_t{first} + (std::uint64_t{1} << twos) - 1) >> twos);
  // Each kind of factor starts at its lowest multiplier (rounded down to
  // even), as the pair that fails a test lies within a few numbers of it
  // most of the time.
  const std::uint32_t first_odd_base = lowest_odd & ~1U;
  const std::uint32_t first_even_base = lowest_multiplier & ~1U;
  if (bound < kScanlessBound) {
    return judge_remaining_pairs<Division>(product, twos, first_odd_base + 1, std::uint64_t{first_even_base} << twos,
                                           tally);
  }
  return judge_scanned_pairs<Division>(product, twos, first_odd_base, first_even_base, tally);
}

}  // namespace

std::uint32_t even_side_bound() { return even_side_bound_of(chosen_lane_divider()); }

bool judge_factor_pairs(std::int64_t product, std::int32_t limit, std::int64_t smaller_addend, std::int64_t split_sum) {
  assert(split_sum == 0 || (split_sum % 2 == 1 && product == smaller_addend * (split_sum - smaller_addend)));
  // Pairs have sums of at least 4, odd ones at least 5. An odd product has
  // only pairs of odd factors, whose sums are even; a product above
  // limit^2 / 4 has no pair with a sum within the limit.
  if (limit < 5 || product < 4 || product % 2 != 0) {
    return true;
  }
  const auto limit_32 = static_cast<std::uint32_t>(limit);
  if (static_cast<std::uint64_t>(product) > std::uint64_t{limit_32} * limit_32 / 4) {
    return true;
  }
  PairTally tally;  // the pending tests are filled as they are used
  tally.limit = limit_32;
  tally.smaller_addend = static_cast<std::uint32_t>(std::min<std::int64_t>(smaller_addend, UINT32_MAX));
  tally.split_sum = static_cast<std::uint32_t>(split_sum);
  if (product <= UINT32_MAX) {
    return judge_pairs_of<IntegerDivision>(static_cast<std::uint32_t>(product), tally);
  }
  if (static_cast<std::uint64_t>(product) < kExactInDouble) {
    return judge_pairs_of<DoubleDivision>(static_cast<std::uint64_t>(product), tally);
  }
  return judge_pairs_of<IntegerDivision>(static_cast<std::uint64_t>(product), tally);
}
