// Judging the factor pairs of a product: a short scan, then factoring, with
// the long prime proofs of pair sums put off and done together.
#include "factor_pairs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#ifdef __FAST_MATH__
#error "the exact division in doubles needs IEEE division: build without -ffast-math or -Ofast"
#endif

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

// Below this, division in double precision is exact (see the header).
constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 52;

// Whether d divides n, for whole numbers 0 < n < 2^52 and d > 0.
bool divides_in_double(double n, double d) {
  const double quotient = n / d;
  return quotient == static_cast<double>(static_cast<std::int64_t>(quotient));
}

struct IntegerDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return n % d == 0;
  }
};

// For dividends below 2^52 only.
struct DoubleDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return divides_in_double(static_cast<double>(static_cast<std::int64_t>(n)),
                             static_cast<double>(static_cast<std::int64_t>(d)));
  }
};

enum class Primality { composite, prime, open };

// The inverse of the odd number d modulo 2^32, by Newton's iteration (each
// step doubles the correct low bits, from 3).
constexpr std::uint32_t inverse_modulo_2_32(std::uint32_t d) {
  std::uint32_t inverse = d;
  for (int step = 0; step < 4; ++step) {
    inverse *= 2 - d * inverse;
  }
  return inverse;
}

// Whether the odd constant D divides n, by a multiplication: n is a multiple
// of D exactly when n times D's inverse modulo 2^32 is at most
// (2^32 - 1) / D, since multiplying by the inverse maps the multiples of D
// onto 0 ... (2^32 - 1) / D and everything else above.
template <std::uint32_t D>
bool is_multiple_of(std::uint32_t n) {
  static_assert(D % 2 == 1 && D * inverse_modulo_2_32(D) == 1);
  return n * inverse_modulo_2_32(D) <= UINT32_MAX / D;
}

template <std::uint32_t... Divisors>
bool has_divisor_among(std::uint32_t n) {
  return (is_multiple_of<Divisors>(n) || ...);
}

// The first divisor the long stage of a prime test tries: 6 * 9 - 1; every
// composite below its square has a prime factor of at most 47, one of the
// quick stage's divisors.
constexpr std::uint32_t kFirstLongDivisor = 53;

// The quick stage of the prime test of an odd n >= 3: the odd primes up to
// 47, a handful of constants in code, so that no division is done. It
// settles every n below 53^2 and most above.
Primality judge_quickly(std::uint32_t n) {
  if (is_multiple_of<3>(n)) {
    return n == 3 ? Primality::prime : Primality::composite;
  }
  if (n <= 49) {
    // Each composite up to 49 without a factor 3 has a factor 5 or 7.
    return (is_multiple_of<5>(n) && n > 5) || (is_multiple_of<7>(n) && n > 7) ? Primality::composite : Primality::prime;
  }
  if (has_divisor_among<5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47>(n)) {
    return Primality::composite;
  }
  return n < kFirstLongDivisor * kFirstLongDivisor ? Primality::prime : Primality::open;
}

// The trial divisors after 3 and 5: those prime to 30, base + offset for the
// bases 0, 30, 60, ...
constexpr std::array<std::uint32_t, 8> kOffsetsPrimeTo30{7, 11, 13, 17, 19, 23, 29, 31};

// Below this, division in single precision is exact (see the header).
constexpr std::uint32_t kExactInFloat = std::uint32_t{1} << 24;

// The lanes of the eight divisors of `base` that divide n, all found at
// once in the SSE2 divider of every x86-64 processor, which divides a
// 16-byte register of Reals lane by lane: bit k stands for
// base + kOffsetsPrimeTo30[k]. In doubles (two lanes) for n < 2^32, in
// floats (four lanes) for n < 2^24: n, the base and the divisors are whole
// numbers the lanes hold exactly, each quotient is below 2^31, and it
// converts to a 32-bit integer and back unchanged exactly when it is whole
// (see the header for why the division is exact).
template <typename Real>
[[gnu::always_inline]] inline std::uint32_t dividing_lanes_in(std::uint32_t n, std::uint32_t base) {
  constexpr std::size_t kLanes = 16 / sizeof(Real);
  typedef Real Reals __attribute__((vector_size(16)));
  typedef std::int32_t Integers __attribute__((vector_size(kLanes * sizeof(std::int32_t))));
  using Flags = decltype(Reals{} == Reals{});
  Reals numerator{};
  Reals start{};
  for (std::size_t k = 0; k < kLanes; ++k) {
    numerator[k] = static_cast<Real>(n);
    start[k] = static_cast<Real>(base);
  }
  Flags found{};
  for (std::size_t lane = 0; lane < kOffsetsPrimeTo30.size(); lane += kLanes) {
    Reals offsets{};
    Flags bits{};
    for (std::size_t k = 0; k < kLanes; ++k) {
      offsets[k] = static_cast<Real>(kOffsetsPrimeTo30[lane + k]);
      bits[k] = 1 << (lane + k);
    }
    const Reals quotient = numerator / (start + offsets);
    found |= (__builtin_convertvector(__builtin_convertvector(quotient, Integers), Reals) == quotient) & bits;
  }
  std::uint32_t lanes = 0;
  for (std::size_t k = 0; k < kLanes; ++k) {
    lanes |= static_cast<std::uint32_t>(found[k]);
  }
  return lanes;
}

// The dividing lanes of `base` for n < 2^32, in the widest divider that is
// exact for n.
std::uint32_t dividing_lanes(std::uint32_t n, std::uint32_t base) {
  return n < kExactInFloat ? dividing_lanes_in<float>(n, base) : dividing_lanes_in<double>(n, base);
}

// The pairs of one product test that count, and those whose a - 2 the
// quick stage left open. Those wait until every pair is known, or until
// the room is full.
struct Judgement {
  std::int64_t limit = 0;           // of the admissible sums
  std::int64_t smaller_addend = 0;  // of the split being examined
  int admissible_at_or_above = 0;
  // Rarely more than a dozen wait (33 at most for the limit 10^6); when the
  // room is full they are settled at once and it empties.
  static constexpr int kWaitingRoom = 16;
  int waiting = 0;
  std::array<std::uint32_t, kWaitingRoom> waiting_values;  // a - 2, below 2^31
  std::array<bool, kWaitingRoom> waiting_below;
};

// Counts one admissible pair; false when that fails the test.
bool count_admissible(bool below, Judgement& judgement) { return !below && ++judgement.admissible_at_or_above <= 1; }

// Settles the waiting pairs together: the eight divisors of one stretch of
// thirty for every one of them in turn, so the composites (which can decide)
// are found before the primes are proven. A pair leaves the room when its
// a - 2 is proven prime or found composite. The first stretch, from 37,
// repeats divisors of the quick stage, which divide none of them; a divisor
// beyond the root that divides a - 2 is still a proper divisor of it, since
// a - 2 >= 53^2.
// False when one of them fails the test.
bool settle_in_step(Judgement& judgement) {
  const auto leave = [&](int index) {
    --judgement.waiting;
    judgement.waiting_values[index] = judgement.waiting_values[judgement.waiting];
    judgement.waiting_below[index] = judgement.waiting_below[judgement.waiting];
  };
  static_assert(kOffsetsPrimeTo30[0] + 30 <= kFirstLongDivisor);
  for (std::uint32_t base = 30; judgement.waiting > 0; base += 30) {
    const std::uint32_t first = base + kOffsetsPrimeTo30[0];
    for (int index = 0; index < judgement.waiting;) {
      const std::uint32_t value = judgement.waiting_values[index];
      if (std::uint64_t{first} * first > value) {
        leave(index);
      } else if (dividing_lanes(value, base) != 0) {
        if (!count_admissible(judgement.waiting_below[index], judgement)) {
          return false;
        }
        leave(index);
      } else {
        ++index;
      }
    }
  }
  return true;
}

// Judges the factor pair (factor, cofactor), whose sum is odd. False when
// the product test fails on it.
[[gnu::always_inline]] inline bool admit_pair(std::int64_t factor, std::int64_t cofactor, Judgement& judgement) {
  const std::int64_t sum = factor + cofactor;
  if (sum > judgement.limit) {
    return true;
  }
  const bool below = factor < judgement.smaller_addend;
  switch (judge_quickly(static_cast<std::uint32_t>(sum - 2))) {
    case Primality::composite:
      return count_admissible(below, judgement);
    case Primality::prime:
      return true;
    case Primality::open:
      break;
  }
  if (judgement.waiting == Judgement::kWaitingRoom && !settle_in_step(judgement)) {
    return false;
  }
  judgement.waiting_values[judgement.waiting] = static_cast<std::uint32_t>(sum - 2);
  judgement.waiting_below[judgement.waiting] = below;
  ++judgement.waiting;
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
    divide_out<Division>(n, base + kOffsetsPrimeTo30[std::countr_zero(lanes)], factorization);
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
  for (Number base = 0;; base += 30) {
    const Number first = base + kOffsetsPrimeTo30[0];
    if (std::uint64_t{first} * first > n) {
      break;
    }
    std::uint32_t lanes = (1U << kOffsetsPrimeTo30.size()) - 1;
    if constexpr (sizeof(Number) == sizeof(std::uint32_t)) {
      lanes = dividing_lanes(n, base);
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
bool judge_remaining_pairs(Number product, int twos, Number next_odd, Number next_even, Judgement& judgement) {
  const auto root = static_cast<Number>(integer_square_root(static_cast<std::int64_t>(product)));
  OddFactorization<Number> factorization;
  const auto addend = static_cast<std::uint64_t>(judgement.smaller_addend);
  if (addend >= 2 && Division::divides(product, static_cast<Number>(addend))) {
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
    if (divisor >= next_odd && divisor <= root && !admit_pair(divisor, product / divisor, judgement)) {
      return false;
    }
    const Number even_factor = divisor << twos;
    if (even_factor >= next_even && even_factor <= root && !admit_pair(even_factor, product / even_factor, judgement)) {
      return false;
    }
    int index = 0;
    while (index < factorization.count && exponents[index] == factorization.powers[index]) {
      divisor /= prime_powers[index];
      exponents[index] = 0;
      ++index;
    }
    if (index == factorization.count) {
      return settle_in_step(judgement);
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
  Judgement judgement;  // the waiting room is filled as it is used
  judgement.limit = limit;
  judgement.smaller_addend = smaller_addend;
  int budget = kScanBeforeFactoring;
  for (;;) {
    const Number even_factor = odd_multiplier.value << twos;
    for (; odd_factor.value < even_factor && within_root(odd_factor.value); odd_factor.advance()) {
      if (--budget < 0) {
        return judge_remaining_pairs<Division>(product, twos, odd_factor.value, even_factor, judgement);
      }
      if (Division::divides(odd_part, odd_factor.value) &&
          !admit_pair(odd_factor.value, (odd_part / odd_factor.value) << twos, judgement)) {
        return false;
      }
    }
    if (!within_root(even_factor)) {
      return settle_in_step(judgement);
    }
    if (Division::divides(odd_part, odd_multiplier.value) &&
        !admit_pair(even_factor, odd_part / odd_multiplier.value, judgement)) {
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
