// Judging the factor pairs of a product: a short scan, then factoring, with
// the long prime proofs of pair sums put off and done together.
#include "factor_pairs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "exact_division.h"
#include "lane_divider.h"
#include "odd_factoring.h"
#include "pair_sum_primality.h"
#include "quick_primality.h"
#include "trailing_zeros.h"

namespace {

// The tally of one product test: the admissible pairs at or above the
// smaller addend so far, and the pairs whose a - 2 is still to be proven.
// A pending test is marked when its pair lies below the smaller addend.
// Everything it holds is below 2^32, as every pair it judges has a sum
// within the limit: 32-bit arithmetic, which a 32-bit processor does in one
// instruction.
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
bool count_admissible_pair(bool below, PairTally& tally) { return !below && ++tally.admissible_at_or_above <= 1; }

// Settles the pending prime tests; false when one of their pairs fails the
// test.
bool settle_pending_pairs(PairTally& tally) {
  const SettledComposites settled = settle_pending(tally.pending, 1 - tally.admissible_at_or_above);
  tally.admissible_at_or_above += settled.unmarked_composites;
  return !settled.decided;
}

// Judges the factor pair (factor, cofactor), whose sum is odd and within
// the limit (so a sum equal to the split's lies within it too). False when
// the product test fails on it.
[[gnu::always_inline]] inline bool judge_pair(std::uint32_t factor, std::uint32_t cofactor, PairTally& tally) {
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
// power of 2 the cofactor holds. A pair whose sum exceeds the limit is
// passed over before its cofactor is divided out: the sum is within the
// limit exactly when odd_part / d <= (limit - factor) >> cofactor_shift,
// and as d divides odd_part, exactly when odd_part <= that bound times d, a
// product of two 32-bit numbers. The cofactor of a pair within the limit is
// then below 2^31 (exact_quotient_32). The factor is at most the root, and
// the root of a product up to limit^2 / 4 at most limit / 2, so the bound
// does not wrap. A cofactor that holds 2^32 or more lies above the limit,
// so a shift of 32 or more passes the pair over before any shift is made:
// that holds whatever a caller passes, though the callers pass none, as an
// odd factor d is at least 3 and at least p div limit, where the scan and
// the walk start, so that its cofactor is below 2 * limit < 2^32.
template <typename Number>
[[gnu::always_inline]] inline bool judge_pair_of_divisor(Number odd_part, std::uint32_t d, std::uint32_t factor,
                                                         int cofactor_shift, PairTally& tally) {
  if (cofactor_shift >= 32) {
    return true;
  }
  const std::uint32_t largest_quotient = (tally.limit - factor) >> cofactor_shift;
  if (odd_part > std::uint64_t{largest_quotient} * d) {
    return true;
  }
  return judge_pair(factor, exact_quotient_32(odd_part, d) << cofactor_shift, tally);
}

// The distinct odd primes of a number and their powers, found by trial
// division. Products that reach this are below 2^60, and the product of the
// 15 smallest odd primes already exceeds that, so 14 places are used at most.
template <typename Number>
struct OddFactorization {
  std::array<Number, 16> primes;
  std::array<int, 16> powers;
  int count = 0;
};

// A product's factor pairs, judged as its factorization grows: every odd
// divisor of the part factored so far is a divisor of the product, so its
// pairs can be judged before the rest is factored, and a test that fails on
// them never factors the rest. Each pair is judged once, when the divisor
// that is its smaller factor becomes known.
template <typename Number>
struct PairWalk {
  Number odd_part;  // the product without its factors 2
  int twos;         // the product's factors 2
  // The odd factors the scan has not judged start here, and so do those
  // that hold every factor 2; 2^32 - 1 stands for none, as every factor
  // judged is at most the root, below 2^31.
  std::uint32_t next_odd;
  std::uint32_t next_even;
  Number product;
  OddFactorization<Number> factorization;
};

// Whether `factor` is at most the product's root, and so the smaller factor
// of its pair: told by its square, without the root.
template <typename Number>
bool is_within_root(const PairWalk<Number>& walk, std::uint64_t factor) {
  const auto narrow = static_cast<std::uint32_t>(factor);
  return factor == narrow && std::uint64_t{narrow} * narrow <= walk.product;
}

// Judges the pairs of the odd divisor `divisor` and of divisor * 2^twos, the
// two kinds of factor whose pair can have an odd sum, where the scan has not.
// Both factors lie at or below the root, below 2^31, when judged, so they
// are 32-bit: the even one only where shifting the divisor loses no bit.
template <typename Number>
bool judge_divisor(const PairWalk<Number>& walk, std::uint32_t divisor, PairTally& tally) {
  if (divisor >= walk.next_odd && is_within_root(walk, divisor) &&
      !judge_pair_of_divisor(walk.odd_part, divisor, divisor, walk.twos, tally)) {
    return false;
  }
  if (walk.twos >= 31 || (divisor >> (31 - walk.twos)) != 0) {
    return true;  // the even factor is at least 2^31, above the root
  }
  const std::uint32_t even_factor = divisor << walk.twos;
  return even_factor < walk.next_even || !is_within_root(walk, even_factor) ||
         judge_pair_of_divisor(walk.odd_part, divisor, even_factor, 0, tally);
}

// a * b, or 2^32 - 1 where that is larger: one 32 x 32-bit multiplication.
inline std::uint32_t saturated_product(std::uint32_t a, std::uint32_t b) {
  const std::uint64_t product = std::uint64_t{a} * b;
  return product > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(product);
}

// Judges the pairs of every known odd divisor whose power of the prime at
// `index` lies above `old_power`: the divisors that prime's new power adds,
// up to the root, as no larger one is the smaller factor of a pair. They
// are counted through like a number whose digits are the primes' powers,
// the lowest first, each from its least (old_power + 1 for the new prime,
// 0 for the others); partial[i] holds the product of the digits from i on,
// so a digit's step multiplies instead of dividing. Once a step makes a
// divisor above the root, every divisor up to the next step of a higher
// digit is larger still, as those only raise the lower digits or that one:
// the count moves on to the higher digit. The products are 32-bit and
// saturate (saturated_product): the root is below 2^31, so a product that
// stands for one of 2^32 or more is above it too, as the one it stands for.
template <typename Number>
bool judge_new_divisors(const PairWalk<Number>& walk, int index, int old_power, PairTally& tally) {
  const OddFactorization<Number>& factorization = walk.factorization;
  const int count = factorization.count;
  const auto prime_at = [&](int digit) {
    return static_cast<std::uint32_t>(std::min<Number>(factorization.primes[digit], UINT32_MAX));
  };
  std::uint32_t least_new_power = 1;
  for (int power = 0; power <= old_power; ++power) {
    least_new_power = saturated_product(least_new_power, prime_at(index));
  }
  std::array<int, 16> exponents;
  std::array<std::uint32_t, 17> partial;
  partial[count] = 1;
  // Sets digits count - 1 ... 0, from `below` down, to their least.
  const auto start_digits_below = [&](int below) {
    for (int digit = below - 1; digit >= 0; --digit) {
      exponents[digit] = digit == index ? old_power + 1 : 0;
      partial[digit] = digit == index ? saturated_product(partial[digit + 1], least_new_power) : partial[digit + 1];
    }
  };
  start_digits_below(count);
  // The digit whose step made the divisor: every digit, at the start.
  int stepped = count - 1;
  for (;;) {
    const std::uint32_t divisor = partial[0];
    int next = 0;
    if (!is_within_root(walk, divisor)) {
      next = stepped + 1;
    } else if (!judge_divisor(walk, divisor, tally)) {
      return false;
    }
    while (next < count && exponents[next] == factorization.powers[next]) {
      ++next;
    }
    if (next == count) {
      return true;
    }
    ++exponents[next];
    partial[next] = saturated_product(partial[next], prime_at(next));
    start_digits_below(next);
    stepped = next;
  }
}

// Records an odd prime of the product and judges the divisors it adds.
template <typename Number>
bool add_prime(PairWalk<Number>& walk, Number prime, int power, PairTally& tally) {
  OddFactorization<Number>& factorization = walk.factorization;
  int index = 0;
  while (index < factorization.count && factorization.primes[index] != prime) {
    ++index;
  }
  if (index == factorization.count) {
    assert(factorization.count < static_cast<int>(factorization.primes.size()));
    factorization.primes[index] = prime;
    factorization.powers[index] = 0;
    ++factorization.count;
  }
  const int old_power = factorization.powers[index];
  factorization.powers[index] += power;
  return judge_new_divisors(walk, index, old_power, tally);
}

// Factors the odd part of n, a divisor of the walk's product, into the walk
// (odd_factoring.h), in the narrowest arithmetic that holds it: a part that
// fits 32 bits (the addends of the search's splits always do) is factored
// with 32-bit divisions and the vector divider.
//
// Trial division stops at the walk's bound, limit >> twos. Why no pair is
// lost: write the product as 2^twos * N, N odd. A pair of odd sum is
// (o, 2^twos * m) in some order, with o * m = N, and its sum is within the
// limit only if 2^twos * m <= limit, so m <= bound. Every prime up to the
// bound is found with its power, and what is left of each part above the
// bound is taken as one piece, so the pieces multiply to N again and every
// divisor they form is a true one (odd_factoring.h). A divisor m <= bound
// holds only primes up to the bound, which are pieces of their own with
// their whole powers, so it is formed, and so is its cofactor o = N / m,
// the rest of the pieces. A divisor that is not formed splits a piece left
// over, and it and its cofactor then both hold a prime above the bound:
// both of its pairs have a side above the limit. And a divisor formed twice
// is judged twice only where that changes nothing. Each prime up to the
// bound is one piece with its whole power (the two parts' pieces of one
// prime are one piece, their powers added: add_prime), so two formations of
// a divisor d differ only in pieces above the bound (a part's last piece
// may share primes with the other part's pieces). Then d holds a prime above
// the bound, and so does N / d: were N / d made of primes up to the bound
// alone, both formations of it, and so of d, would be the same. Both of its
// pairs then have a side above the limit, and are passed over.
template <typename Number>
bool factor_into_walk(Number n, PairWalk<Number>& walk, PairTally& tally) {
  struct Context {
    PairWalk<Number>& walk;
    PairTally& tally;
  } context{walk, tally};
  const FoundPiece found{[](void* opaque, std::uint64_t piece, int power) {
                           const Context& into = *static_cast<Context*>(opaque);
                           return add_prime(into.walk, static_cast<Number>(piece), power, into.tally);
                         },
                         &context};
  const std::uint64_t bound = static_cast<std::uint64_t>(tally.limit) >> walk.twos;
  return factor_odd_number(n >> trailing_zeros(n), bound, found);
}

// The factor pairs whose smaller factor is an odd factor from `next_odd` on,
// or a multiple of the product's power of two from `next_even` on, up to the
// root, from the odd divisors of the product as its factorization grows. The
// product is factored through the current smaller addend where that divides
// it: its two parts are smaller, and the addend's own divisors come first.
template <typename Division, typename Number>
bool judge_remaining_pairs(Number product, int twos, std::uint32_t next_odd, std::uint64_t next_even,
                           PairTally& tally) {
  PairWalk<Number> walk;  // the factorization is filled as it is found
  walk.odd_part = product >> twos;
  walk.twos = twos;
  walk.next_odd = next_odd;
  walk.next_even = static_cast<std::uint32_t>(std::min<std::uint64_t>(next_even, UINT32_MAX));
  walk.product = product;
  if (!judge_divisor(walk, 1U, tally)) {
    return false;
  }
  // The product of a known split is its two addends'. An addend above the
  // product divides nothing; it could not even be held in a narrow Number.
  const auto addend = static_cast<std::uint64_t>(tally.smaller_addend);
  if (tally.split_sum != 0) {
    if (!factor_into_walk(static_cast<Number>(addend), walk, tally) ||
        !factor_into_walk(static_cast<Number>(tally.split_sum - addend), walk, tally)) {
      return false;
    }
  } else if (addend >= 2 && addend <= product && Division::divides(product, static_cast<Number>(addend))) {
    const auto part = static_cast<Number>(addend);
    // The addend is 32-bit: on a 32-bit processor its quotient is taken in
    // SSE2 where it can be (floor_quotient), not by a library call.
    if (!factor_into_walk(part, walk, tally) ||
        !factor_into_walk(floor_quotient(product, static_cast<std::uint32_t>(addend)), walk, tally)) {
      return false;
    }
  } else if (!factor_into_walk(product, walk, tally)) {
    return false;
  }
  return settle_pending_pairs(tally);
}

// The scan's stretch: the 16 odd numbers from an even base, as the vector
// divider's odd_numbers() tries them.
constexpr std::uint32_t kScanStretch = 32;
static_assert(kOddOffsets.size() * 2 == kScanStretch && kOddOffsets.front() == 1 &&
                  kOddOffsets.back() == kScanStretch - 1,
              "the scan's stretch is the odd numbers that odd_numbers() tries");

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
[[gnu::always_inline]] inline bool judge_multiplier(Number odd_part, int twos, const ScanStream& stream,
                                                    std::uint32_t multiplier, PairTally& tally) {
  return judge_pair_of_divisor(odd_part, multiplier, multiplier << stream.shift, stream.shift == 0 ? twos : 0, tally);
}

// Moves the stream on from a stretch that has been judged.
void finish_stretch(ScanStream& stream) {
  stream.done = stream.base + kScanStretch - 1 > stream.last;
  stream.base += kScanStretch;
}

// Judges the pairs of the stream's stretch whose multipliers the vector
// divider found to divide the odd part (bit k: base + 2k + 1), in ascending
// order, up to the root. False when the product test fails on one. Kept
// inline: called on its own, twice a test, it cost 5 % of a whole run.
template <typename Number>
[[gnu::always_inline]] inline bool judge_dividing_lanes(Number odd_part, int twos, ScanStream& stream,
                                                        std::uint32_t lanes, PairTally& tally) {
  if (stream.last < stream.base + kScanStretch - 1) {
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
bool judge_stretch_in_turn(Number odd_part, int twos, ScanStream& stream, PairTally& tally) {
  const bool threes = odd_part % 3 == 0;
  const bool fives = odd_part % 5 == 0;
  for (std::uint32_t multiplier = stream.base + 1; multiplier < stream.base + kScanStretch; multiplier += 2) {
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
bool judge_first_stretches(Number odd_part, int twos, ScanStream& odd_factors, ScanStream& even_factors,
                           PairTally& tally) {
  const LaneDivider& divider = chosen_lane_divider();
  if (kHasVectorLanes && &divider != &kIntegerLanes) {
    const std::uint32_t odd_lanes = divider.odd_numbers(odd_part, odd_factors.base);
    const std::uint32_t even_lanes = divider.odd_numbers(odd_part, even_factors.base);
    return judge_dividing_lanes(odd_part, twos, odd_factors, odd_lanes, tally) &&
           judge_dividing_lanes(odd_part, twos, even_factors, even_lanes, tally);
  }
  return judge_stretch_in_turn(odd_part, twos, odd_factors, tally) &&
         judge_stretch_in_turn(odd_part, twos, even_factors, tally);
}

// Below this bound the product is factored without the scan
// (factor_pairs.h): a choice of speed, as either way judges the same pairs.
constexpr std::uint32_t kScanlessBound = 8192;

// Up to this bound every pair of odd sum within the limit has the even side
// 2^twos * m for an odd m among the 16 that odd_numbers() tries from 0, 1 to
// 31 (factor_pairs.h).
constexpr std::uint32_t kEvenSideBound = 2 * kOddOffsets.size();

// Judges every pair of odd sum within the limit of a product whose bound,
// limit >> twos, is at most kEvenSideBound, from its even side: the pairs
// (odd_part / m, 2^twos * m) for the odd m up to the bound that divide the
// odd part, whichever of the two is the smaller factor. A pair whose odd
// side would take its sum past the limit is passed over before the
// division, as judge_pair_of_divisor does, and (1, p) is no factor pair.
template <typename Division, typename Number>
bool judge_pairs_by_even_side(Number odd_part, int twos, std::uint32_t bound, PairTally& tally) {
  const LaneDivider& divider = chosen_lane_divider();
  std::uint32_t lanes = 0;
  if (kHasVectorLanes && &divider != &kIntegerLanes) {
    lanes = divider.odd_numbers(odd_part, 0);
  } else {
    for (std::uint32_t m = 1; m <= bound; m += 2) {
      lanes |= static_cast<std::uint32_t>(Division::divides(odd_part, static_cast<Number>(m))) << (m / 2);
    }
  }
  // The lanes of the odd m up to the bound: m = 2k + 1 <= bound.
  lanes &= bound == 0 ? 0U : (2U << ((bound - 1) / 2)) - 1;
  for (; lanes != 0; lanes &= lanes - 1) {
    const auto m = 2 * static_cast<std::uint32_t>(std::countr_zero(lanes)) + 1;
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
  return settle_pending_pairs(tally);
}

// The divisor scan from p / limit on: the first stretch of each of the two
// kinds of factor whose pair can have an odd sum, odd factors, whose
// cofactor holds every factor 2 of the product, and factors that hold them
// all, 2^twos * odd_multiplier; then, unless both have reached the root,
// the rest from the product's factorization. The outcome does not depend on
// the order of the pairs (it fails on any admissible pair below the smaller
// addend and on a second admissible pair), but small factors fail it
// soonest, and most tests fail within the first stretches.
template <typename Division, typename Number>
bool scan_factor_pairs(Number product, PairTally& tally) {
  // A pair's sum i + p/i falls as i grows towards the root, and stays within
  // the limit from the smaller root r of i^2 - limit*i + p on. As
  // r = 2p / (limit + sqrt(limit^2 - 4p)), r >= p / limit, which lies within
  // one divisor or so of r for the products most tests see (r exceeds it by
  // about p^2 / limit^3) and needs one division instead of a square root,
  // whose latency the whole scan would wait for; a division of the product's
  // own width, as on a 32-bit processor a 64-bit division is a library call.
  // The product is at most limit^2 / 4, so p / limit and the root are at
  // most limit / 2, below 2^31.
  const auto first = std::max<std::uint32_t>(2, static_cast<std::uint32_t>(floor_quotient(product, tally.limit)));
  const int twos = trailing_zeros(product);
  const Number odd_part = product >> twos;
  // The walk's bound (factor_into_walk); a product has up to 59 factors 2.
  const std::uint32_t bound = static_cast<std::uint32_t>(std::uint64_t{tally.limit} >> twos);
  if (bound <= kEvenSideBound) {
    return judge_pairs_by_even_side<Division>(odd_part, twos, bound, tally);
  }
  const std::uint32_t lowest_odd = std::max<std::uint32_t>(3, first);
  const auto lowest_multiplier =
      static_cast<std::uint32_t>((std::uint64_t{first} + (std::uint64_t{1} << twos) - 1) >> twos);
  // Each stream's first stretch starts at its lowest multiplier (rounded down
  // to even), as the pair that fails a test lies within a few numbers of it
  // most of the time.
  const std::uint32_t first_odd_base = lowest_odd & ~1U;
  const std::uint32_t first_even_base = lowest_multiplier & ~1U;
  if (bound < kScanlessBound) {
    return judge_remaining_pairs<Division>(product, twos, first_odd_base + 1, std::uint64_t{first_even_base} << twos,
                                           tally);
  }
  // The root, taken while the first divisions run, bounds both streams.
  // Below 2^52 the truncated double root is exact, and nothing waits for it
  // to be checked.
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

}  // namespace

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
    return scan_factor_pairs<IntegerDivision>(static_cast<std::uint32_t>(product), tally);
  }
  if (static_cast<std::uint64_t>(product) < kExactInDouble) {
    return scan_factor_pairs<DoubleDivision>(static_cast<std::uint64_t>(product), tally);
  }
  return scan_factor_pairs<IntegerDivision>(static_cast<std::uint64_t>(product), tally);
}
