// Judging the factor pairs of a product: a short scan, then factoring, with
// the long prime proofs of pair sums put off and done together.
#include "factor_pairs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "exact_division.h"
#include "pair_sum_primality.h"

std::int64_t integer_square_root(std::int64_t n) {
  // The floating-point root is within one of the exact root for every n in
  // range; the corrections make it exact.
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) {
    --root;
  }
  while ((root + 1) * (root + 1) <= n) {
    ++root;
  }
  return root;
}

namespace {

struct IntegerDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return n % d == 0;
  }
};

struct DoubleDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return divides_in_double(n, d);
  }
};

// The tally of one product test: the admissible pairs at or above the
// smaller addend so far, and the pairs whose a - 2 is still to be proven.
// A pending test is marked when its pair lies below the smaller addend.
struct PairTally {
  std::int64_t limit = 0;           // of the admissible sums
  std::int64_t smaller_addend = 0;  // of the split being examined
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

// Judges the factor pair (factor, cofactor), whose sum is odd. False when
// the product test fails on it.
[[gnu::always_inline]] inline bool judge_pair(std::int64_t factor, std::int64_t cofactor, PairTally& tally) {
  const std::int64_t sum = factor + cofactor;
  if (sum > tally.limit) {
    return true;
  }
  const bool below = factor < tally.smaller_addend;
  switch (quick_primality(static_cast<std::uint32_t>(sum - 2))) {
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
  add_pending(tally.pending, static_cast<std::uint32_t>(sum - 2), below);
  return true;
}

// Odd candidates in ascending order; without the multiples of 3 when the
// product has no factor 3, since none of them can divide it then.
template <typename Number>
struct OddCandidates {
  OddCandidates(Number from, bool skip_threes) : value(from | 1U), skip(skip_threes) {
    if (skip && value % 3 == 0) {
      value += 2;
    }
    step = skip && value % 3 == 1 ? 4 : 2;
  }
  void advance() {
    value += step;
    if (skip) {
      step = 6 - step;
    }
  }
  Number value;
  bool skip;
  Number step;
};

// The distinct odd primes of a number and their powers, found by trial
// division. Products that reach this are below 2^60, and the product of the
// 15 smallest odd primes already exceeds that, so 14 places are used at most.
template <typename Number>
struct OddFactorization {
  std::array<Number, 16> primes;
  std::array<int, 16> powers;
  int count = 0;
};

template <typename Number>
void record_prime(OddFactorization<Number>& factorization, Number prime, int power) {
  for (int index = 0; index < factorization.count; ++index) {
    if (factorization.primes[index] == prime) {
      factorization.powers[index] += power;
      return;
    }
  }
  assert(factorization.count < static_cast<int>(factorization.primes.size()));
  factorization.primes[factorization.count] = prime;
  factorization.powers[factorization.count] = power;
  ++factorization.count;
}

// Divides every power of `divisor` out of n, recording it.
template <typename Division, typename Number>
void divide_out(Number& n, Number divisor, OddFactorization<Number>& factorization) {
  int power = 0;
  while (Division::divides(n, divisor)) {
    n /= divisor;
    ++power;
  }
  if (power > 0) {
    record_prime(factorization, divisor, power);
  }
}

// Divides out the divisors of one base whose bits are set in `lanes`, in
// order.
template <typename Division, typename Number>
void divide_out_lanes(Number& n, Number base, std::uint32_t lanes, OddFactorization<Number>& factorization) {
  for (; lanes != 0; lanes &= lanes - 1) {
    divide_out<Division>(n, base + kWheelOffsets[std::countr_zero(lanes)], factorization);
  }
}

// Adds the odd primes of n (n odd) to the factorization. The trial divisors
// are 3, 5 and those prime to 30: eight in every thirty numbers. Below 2^32
// the eight of a base are tried together in the vector divider, and only
// those that divide are divided out; above, each is tried in turn.
template <typename Division, typename Number>
void factor_odd_number(Number n, OddFactorization<Number>& factorization) {
  divide_out<Division>(n, Number{3}, factorization);
  divide_out<Division>(n, Number{5}, factorization);
  for (Number base = 0;; base += kWheelStretch) {
    const Number first = base + kWheelOffsets[0];
    if (std::uint64_t{first} * first > n) {
      break;
    }
    std::uint32_t lanes = (1U << kWheelOffsets.size()) - 1;
    if constexpr (sizeof(Number) == sizeof(std::uint32_t)) {
      lanes = dividing_wheel_divisors(n, base);
    }
    divide_out_lanes<Division>(n, base, lanes, factorization);
  }
  if (n > 1) {
    record_prime(factorization, n, 1);
  }
}

// The factor pairs whose smaller factor is an odd factor from `next_odd` on,
// or a multiple of the product's power of two from `next_even` on, up to the
// root: taken from the odd divisors of the product, built from its odd
// primes. The product is factored through the current smaller addend where
// that divides it, since its two parts are smaller.
template <typename Division, typename Number>
bool judge_remaining_pairs(Number product, int twos, Number next_odd, Number next_even, PairTally& tally) {
  const auto root = static_cast<Number>(integer_square_root(static_cast<std::int64_t>(product)));
  OddFactorization<Number> factorization;
  // An addend above the product divides nothing; it could not even be held
  // in a narrow Number.
  const auto addend = static_cast<std::uint64_t>(tally.smaller_addend);
  if (addend >= 2 && addend <= product && Division::divides(product, static_cast<Number>(addend))) {
    const auto part = static_cast<Number>(addend);
    factor_odd_number<Division>(part >> std::countr_zero(part), factorization);
    const Number rest = product / part;
    factor_odd_number<Division>(rest >> std::countr_zero(rest), factorization);
  } else {
    factor_odd_number<Division>(product >> twos, factorization);
  }
  std::array<int, 16> exponents{};
  std::array<Number, 16> prime_powers{};
  Number divisor = 1;
  for (;;) {
    if (divisor >= next_odd && divisor <= root && !judge_pair(divisor, product / divisor, tally)) {
      return false;
    }
    const Number even_factor = divisor << twos;
    if (even_factor >= next_even && even_factor <= root && !judge_pair(even_factor, product / even_factor, tally)) {
      return false;
    }
    int index = 0;
    while (index < factorization.count && exponents[index] == factorization.powers[index]) {
      divisor /= prime_powers[index];
      exponents[index] = 0;
      ++index;
    }
    if (index == factorization.count) {
      return settle_pending_pairs(tally);
    }
    ++exponents[index];
    prime_powers[index] =
        exponents[index] == 1 ? factorization.primes[index] : prime_powers[index] * factorization.primes[index];
    divisor *= factorization.primes[index];
  }
}

// How many odd candidates the scan tries before it factors the product:
// most tests fail on one of the first pairs, and a scan that gets that far
// is likely to run to the root.
constexpr int kScanBeforeFactoring = 16;

// The divisor scan from `first` up to the root of the product (compared as
// squares, so that no root is taken unless factoring needs it), in
// ascending order. The outcome does not depend on the order of the pairs
// (it fails on any admissible pair below the smaller addend and on a second
// admissible pair), but small factors fail it soonest. Only the two kinds
// of factor whose pair can have an odd sum are visited: odd factors, whose
// cofactor holds every factor 2 of the product, and factors that hold them
// all, power_of_two * odd_multiplier. Narrow types and the floating-point
// divider make the divisions cheaper where they suffice.
template <typename Division, typename Number>
bool scan_factor_pairs(Number product, Number first, std::int64_t limit, std::int64_t smaller_addend) {
  const auto within_root = [product](Number factor) { return std::uint64_t{factor} * factor <= product; };
  const int twos = std::countr_zero(product);
  const Number odd_part = product >> twos;
  const bool skip_threes = odd_part % 3 != 0;
  OddCandidates<Number> odd_factor(std::max<Number>(3, first), skip_threes);
  OddCandidates<Number> odd_multiplier((first + (Number{1} << twos) - 1) >> twos, skip_threes);
  PairTally tally;  // the pending tests are filled as they are used
  tally.limit = limit;
  tally.smaller_addend = smaller_addend;
  int budget = kScanBeforeFactoring;
  for (;;) {
    const Number even_factor = odd_multiplier.value << twos;
    for (; odd_factor.value < even_factor && within_root(odd_factor.value); odd_factor.advance()) {
      if (--budget < 0) {
        return judge_remaining_pairs<Division>(product, twos, odd_factor.value, even_factor, tally);
      }
      if (Division::divides(odd_part, odd_factor.value) &&
          !judge_pair(odd_factor.value, (odd_part / odd_factor.value) << twos, tally)) {
        return false;
      }
    }
    if (!within_root(even_factor)) {
      return settle_pending_pairs(tally);
    }
    if (Division::divides(odd_part, odd_multiplier.value) &&
        !judge_pair(even_factor, odd_part / odd_multiplier.value, tally)) {
      return false;
    }
    odd_multiplier.advance();
  }
}

}  // namespace

bool judge_factor_pairs(std::int64_t product, std::int64_t limit, std::int64_t smaller_addend) {
  // Pairs have sums of at least 4, odd ones at least 5. An odd product has
  // only pairs of odd factors, whose sums are even; a product above
  // limit^2 / 4 has no pair with a sum within the limit.
  if (limit < 5 || product < 4 || product % 2 != 0 || product > limit * limit / 4) {
    return true;
  }
  // A pair's sum i + p/i falls as i grows towards the root, and stays within
  // the limit from the smaller root r of i^2 - limit*i + p on. As
  // r = 2p / (limit + sqrt(limit^2 - 4p)), r >= p / limit, which lies within
  // one divisor or so of r for the products most tests see (r exceeds it by
  // about p^2 / limit^3) and needs one division instead of a square root,
  // whose latency the whole scan would wait for. One is taken off for the
  // rounding.
  const auto first = std::max<std::int64_t>(
      2, static_cast<std::int64_t>(static_cast<double>(product) / static_cast<double>(limit)) - 1);
  if (product <= UINT32_MAX) {
    return scan_factor_pairs<IntegerDivision, std::uint32_t>(static_cast<std::uint32_t>(product),
                                                             static_cast<std::uint32_t>(first), limit, smaller_addend);
  }
  if (static_cast<std::uint64_t>(product) < kExactInDouble) {
    return scan_factor_pairs<DoubleDivision, std::uint64_t>(static_cast<std::uint64_t>(product),
                                                            static_cast<std::uint64_t>(first), limit, smaller_addend);
  }
  return scan_factor_pairs<IntegerDivision, std::uint64_t>(static_cast<std::uint64_t>(product),
                                                           static_cast<std::uint64_t>(first), limit, smaller_addend);
}
