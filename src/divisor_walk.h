// The divisor walk: a product's factor pairs of odd sum judged from its odd
// divisors as its factorization grows. Part of factor_pairs.cpp's
// translation unit (pair_tally.h), and of its tests.
//
// Contract: judge_remaining_pairs<Division>(p, twos, next_odd, next_even,
// tally), for a product p = 2^twos * N with N odd, p below 2^60, a tally
// whose bound limit >> twos is at least kLeastWalkBound and next_odd >= 3
// (the pair (1, p) is none), hands the tally every factor pair of p of odd
// sum within the limit whose smaller factor is an odd factor from next_odd
// on or a multiple of 2^twos from next_even on, then settles it; false as
// soon as the tally fails. The walk stands alone too: start_walk() begins
// it, and add_prime() hands it one piece of N with its power, judging the
// divisors that piece adds, so that a test can give it a factorization of
// its own.
//
// Its bound. The walk is entered only where the bound is above 32, and
// above 256 in vector lanes (factor_pairs.h, where the even sides take the
// rest), so twos <= 25: limit < 2^31 = 32 * 2^26. That keeps every shift
// below 32: the even factor d * 2^twos of an odd divisor d is formed only
// where the shift loses no bit (d >> (31 - twos) == 0), and a cofactor's
// shift is at most 25 (pair_tally.h).
//
// Why trial division may stop at the bound, limit >> twos. A pair of odd sum
// is (o, 2^twos * m) in some order, with o * m = N, and its sum is within the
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
// pairs then have a side above the limit, and are passed over. A bound one
// less loses a pair: 2^11 * 37 * 277 under the limit 77823 (bound 37) has
// the admissible pair (277, 37 * 2^11), which only the prime 37 forms.
//
// Why its divisor products may be 32-bit. Each divisor is formed as a
// product of the known primes' powers, and only divisors up to the root,
// below 2^31, are judged. The products saturate at 2^32 - 1
// (saturated_product): a product that stands for one of 2^32 or more is
// above the root, as the one it stands for, so no divisor within the root
// is lost and none above it is judged. Wrapped instead, 2^15 * 2837 *
// (17 * 23 * 47 * 7817) under the limit 268353536 would judge a false
// divisor.
//
// The order. Each divisor's pairs are judged as soon as the primes found so
// far make it, so a failing test stops before the rest is factored; the
// outcome does not depend on the order (pair_tally.h). Nothing is cached or
// allocated.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

#include "exact_division.h"
#include "odd_factoring.h"
#include "pair_tally.h"
#include "trailing_zeros.h"

// The least bound limit >> twos for which the walk is entered.
inline constexpr std::uint32_t kLeastWalkBound = 33;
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
static bool is_within_root(const PairWalk<Number>& walk, std::uint64_t factor) {
  const auto narrow = static_cast<std::uint32_t>(factor);
  return factor == narrow && std::uint64_t{narrow} * narrow <= walk.product;
}

// Judges the pairs of the odd divisor `divisor` and of divisor * 2^twos, the
// two kinds of factor whose pair can have an odd sum, where the scan has not.
// Both factors lie at or below the root, below 2^31, when judged, so they
// are 32-bit: the even one only where shifting the divisor loses no bit.
template <typename Number>
static bool judge_divisor(const PairWalk<Number>& walk, std::uint32_t divisor, PairTally& tally) {
  if (divisor >= walk.next_odd && is_within_root(walk, divisor) &&
      !judge_pair_of_divisor(walk.odd_part, divisor, divisor, walk.twos, tally)) {
    return false;
  }
  if ((divisor >> (31 - walk.twos)) != 0) {
    return true;  // the even factor is at least 2^31, above the root
  }
  const std::uint32_t even_factor = divisor << walk.twos;
  return even_factor < walk.next_even || !is_within_root(walk, even_factor) ||
         judge_pair_of_divisor(walk.odd_part, divisor, even_factor, 0, tally);
}

// a * b, or 2^32 - 1 where that is larger: one 32 x 32-bit multiplication.
static inline std::uint32_t saturated_product(std::uint32_t a, std::uint32_t b) {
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
// saturate (above).
template <typename Number>
static bool judge_new_divisors(const PairWalk<Number>& walk, int index, int old_power, PairTally& tally) {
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
static bool add_prime(PairWalk<Number>& walk, Number prime, int power, PairTally& tally) {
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
// (odd_factoring.h), up to the walk's bound, limit >> twos, which loses no
// pair (above), in the narrowest arithmetic that holds it: a part that fits
// 32 bits (the addends of the search's splits always do) is factored with
// 32-bit divisions and the vector divider.
template <typename Number>
static bool factor_into_walk(Number n, PairWalk<Number>& walk, PairTally& tally) {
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
  const Number odd_part = n >> trailing_zeros(n);
  // A power of 2 (the search's most frequent addend) has no odd piece.
  return odd_part == 1 || factor_odd_number(odd_part, bound, found);
}

// A walk over the pairs of `product`, with `twos` its factors 2, none of its
// odd primes known yet, for a tally whose bound limit >> twos is at least
// kLeastWalkBound (above).
template <typename Number>
static PairWalk<Number> start_walk(Number product, int twos, std::uint32_t next_odd, std::uint64_t next_even,
                                   [[maybe_unused]] const PairTally& tally) {
  assert((std::uint64_t{tally.limit} >> twos) >= kLeastWalkBound && next_odd >= 3);
  PairWalk<Number> walk;  // the factorization is filled as it is found
  walk.odd_part = product >> twos;
  walk.twos = twos;
  walk.next_odd = next_odd;
  walk.next_even = static_cast<std::uint32_t>(std::min<std::uint64_t>(next_even, UINT32_MAX));
  walk.product = product;
  return walk;
}

// The factor pairs whose smaller factor is an odd factor from `next_odd` on,
// or a multiple of the product's power of two from `next_even` on, up to the
// root, from the odd divisors of the product as its factorization grows. The
// product is factored through the current smaller addend where that divides
// it: its two parts are smaller, and the addend's own divisors come first.
template <typename Division, typename Number>
static bool judge_remaining_pairs(Number product, int twos, std::uint32_t next_odd, std::uint64_t next_even,
                                  PairTally& tally) {
  PairWalk<Number> walk = start_walk(product, twos, next_odd, next_even, tally);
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
