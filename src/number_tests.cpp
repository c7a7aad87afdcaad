// Trial-division predicates.
#include "number_tests.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "search_state.h"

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

// Trial division of an odd x, not a multiple of 3, by d = 6k - 1 and 6k + 1
// for k from `from_k` on, up to the root: true when one of them divides x.
bool has_divisor_from(std::uint32_t x, std::uint32_t from_k, std::uint32_t root) {
  for (std::uint32_t divisor = 6 * from_k - 1; divisor <= root; divisor += 6) {
    if (x % divisor == 0 || (divisor + 2 <= root && x % (divisor + 2) == 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_odd_prime(std::int32_t x) {
  const auto value = static_cast<std::uint32_t>(x);
  if (value % 3 == 0) {
    return value == 3;
  }
  return !has_divisor_from(value, 1, static_cast<std::uint32_t>(integer_square_root(x)));
}

namespace {

// A prime test in two stages: the small divisors first, which settle most
// odd numbers; the rest of the trial division only when it is needed.
constexpr std::uint32_t kQuickStages = 8;  // divisors up to 6 * 8 + 1 = 49

enum class SumVerdict { admissible, not_admissible, unsettled };

// An unsettled verdict leaves `root` at the root of sum - 2, for the rest of
// the trial division.
SumVerdict judge_sum_quickly(std::int64_t sum, std::int64_t limit, std::uint32_t& root) {
  if (sum > limit) {
    return SumVerdict::not_admissible;
  }
  const auto value = static_cast<std::uint32_t>(sum - 2);
  if (value % 3 == 0) {
    return value == 3 ? SumVerdict::not_admissible : SumVerdict::admissible;
  }
  root = static_cast<std::uint32_t>(integer_square_root(value));
  if (has_divisor_from(value, 1, std::min(root, 6 * kQuickStages + 1))) {
    return SumVerdict::admissible;
  }
  return root <= 6 * kQuickStages + 1 ? SumVerdict::not_admissible : SumVerdict::unsettled;
}

// Settles a sum that judge_sum_quickly left unsettled, given that root.
bool is_admissible_after_all(std::int64_t sum, std::uint32_t root) {
  return has_divisor_from(static_cast<std::uint32_t>(sum - 2), kQuickStages + 1, root);
}

// The pairs met by the scan. The test fails on an admissible pair whose
// smaller factor lies below the smaller addend and on a second admissible
// pair; the order in which pairs are settled does not matter. So a pair
// whose sum the quick stage leaves unsettled waits here, and the long trial
// divisions are only done when no cheaply settled pair decides the test.
struct ScanVerdicts {
  std::int64_t limit = 0;           // of the admissible sums
  std::int64_t smaller_addend = 0;  // of the split being examined
  // Rarely more than a dozen pairs wait; more than this are settled at once.
  static constexpr int kWaitingRoom = 16;
  std::array<std::int64_t, kWaitingRoom> waiting_sums;
  std::array<bool, kWaitingRoom> waiting_below;
  int waiting = 0;
  int admissible_at_or_above = 0;
};

// Counts one admissible pair; false when that fails the test.
bool count_admissible(bool below, ScanVerdicts& verdicts) { return !below && ++verdicts.admissible_at_or_above <= 1; }

// Settles the waiting pairs; false when one of them fails the test.
bool settle_waiting(ScanVerdicts& verdicts) {
  for (int index = 0; index < verdicts.waiting; ++index) {
    const std::int64_t sum = verdicts.waiting_sums[index];
    if (is_admissible_after_all(sum, static_cast<std::uint32_t>(integer_square_root(sum - 2))) &&
        !count_admissible(verdicts.waiting_below[index], verdicts)) {
      return false;
    }
  }
  return true;
}

// Judges the factor pair (factor, cofactor), whose sum is odd, with
// `scan_left` candidates still to come. False when the product test fails on
// it. An unsettled pair is settled at once when that costs less than the
// rest of the scan would (both are trial divisions up to a root), or when
// the waiting room is full.
bool admit_pair(std::int64_t factor, std::int64_t cofactor, std::int64_t scan_left, ScanVerdicts& verdicts) {
  const std::int64_t sum = factor + cofactor;
  const bool below = factor < verdicts.smaller_addend;
  std::uint32_t root = 0;
  switch (judge_sum_quickly(sum, verdicts.limit, root)) {
    case SumVerdict::admissible:
      return count_admissible(below, verdicts);
    case SumVerdict::not_admissible:
      return true;
    case SumVerdict::unsettled:
      break;
  }
  if (verdicts.waiting == ScanVerdicts::kWaitingRoom || root <= scan_left) {
    return !is_admissible_after_all(sum, root) || count_admissible(below, verdicts);
  }
  verdicts.waiting_sums[verdicts.waiting] = sum;
  verdicts.waiting_below[verdicts.waiting] = below;
  ++verdicts.waiting;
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

// Adds the odd primes of n (n odd) to the factorization.
template <typename Number>
void factor_odd_number(Number n, OddFactorization<Number>& factorization) {
  const auto divide_out = [&](Number divisor) {
    int power = 0;
    while (n % divisor == 0) {
      n /= divisor;
      ++power;
    }
    if (power > 0) {
      record_prime(factorization, divisor, power);
    }
  };
  divide_out(3);
  for (Number divisor = 5; std::uint64_t{divisor} * divisor <= n; divisor += 6) {
    divide_out(divisor);
    divide_out(divisor + 2);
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
template <typename Number>
bool judge_remaining_pairs(Number product, int twos, Number root, Number next_odd, Number next_even,
                           ScanVerdicts& verdicts) {
  OddFactorization<Number> factorization;
  const auto addend = static_cast<std::uint64_t>(verdicts.smaller_addend);
  if (addend >= 2 && product % addend == 0) {
    const auto part = static_cast<Number>(addend);
    factor_odd_number<Number>(part >> std::countr_zero(part), factorization);
    const Number rest = product / part;
    factor_odd_number<Number>(rest >> std::countr_zero(rest), factorization);
  } else {
    factor_odd_number<Number>(product >> twos, factorization);
  }
  std::array<int, 16> exponents{};
  std::array<Number, 16> prime_powers{};
  Number divisor = 1;
  for (;;) {
    if (divisor >= next_odd && divisor <= root && !admit_pair(divisor, product / divisor, 0, verdicts)) {
      return false;
    }
    const Number even_factor = divisor << twos;
    if (even_factor >= next_even && even_factor <= root &&
        !admit_pair(even_factor, product / even_factor, 0, verdicts)) {
      return false;
    }
    int index = 0;
    while (index < factorization.count && exponents[index] == factorization.powers[index]) {
      divisor /= prime_powers[index];
      exponents[index] = 0;
      ++index;
    }
    if (index == factorization.count) {
      return settle_waiting(verdicts);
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

// The divisor scan over [first, root], in ascending order. The outcome does
// not depend on the order of the pairs (it fails on any admissible pair below
// the smaller addend and on a second admissible pair), but small factors fail
// it soonest. Only the two kinds of factor whose pair can have an odd sum are
// visited: odd factors, whose cofactor holds every factor 2 of the product,
// and factors that hold them all, power_of_two * odd_multiplier. Narrow
// types make the divisions cheaper where they suffice.
template <typename Number>
bool scan_factor_pairs(Number product, Number first, Number root, std::int64_t limit, std::int64_t smaller_addend) {
  const int twos = std::countr_zero(product);
  const Number odd_part = product >> twos;
  const bool skip_threes = odd_part % 3 != 0;
  OddCandidates<Number> odd_factor(std::max<Number>(3, first), skip_threes);
  OddCandidates<Number> odd_multiplier((first + (Number{1} << twos) - 1) >> twos, skip_threes);
  ScanVerdicts verdicts;  // the waiting room is filled as it is used
  verdicts.limit = limit;
  verdicts.smaller_addend = smaller_addend;
  int budget = kScanBeforeFactoring;
  for (;;) {
    const Number even_factor = odd_multiplier.value << twos;
    const Number odd_end = std::min(root, even_factor - 1);
    for (; odd_factor.value <= odd_end; odd_factor.advance()) {
      if (--budget < 0) {
        return judge_remaining_pairs(product, twos, root, odd_factor.value, even_factor, verdicts);
      }
      if (odd_part % odd_factor.value == 0 &&
          !admit_pair(odd_factor.value, product / odd_factor.value, root - odd_factor.value, verdicts)) {
        return false;
      }
    }
    if (even_factor > root) {
      return settle_waiting(verdicts);
    }
    if (odd_part % odd_multiplier.value == 0 &&
        !admit_pair(even_factor, odd_part / odd_multiplier.value, root - even_factor, verdicts)) {
      return false;
    }
    odd_multiplier.advance();
  }
}

}  // namespace

bool passes_product_test(std::int64_t product) {
  // Pairs have sums of at least 4, odd ones at least 5. An odd product has
  // only pairs of odd factors, whose sums are even.
  const std::int64_t limit = search_state.limit;
  const std::int64_t smaller_addend = search_state.smaller_addend;
  if (limit < 5 || product < 4 || product % 2 != 0 || product > limit * limit / 4) {
    return true;
  }
  // A pair's sum i + p/i falls as i grows towards the root, and stays within
  // the limit from the real root of i^2 - limit*i + p on; `first` lies at or
  // below that root, which lies at or below the square root of p.
  const std::int64_t root = integer_square_root(product);
  const std::int64_t first =
      std::max<std::int64_t>(2, (limit - integer_square_root(limit * limit - 4 * product) - 1) / 2);
  if (product <= UINT32_MAX) {
    return scan_factor_pairs<std::uint32_t>(static_cast<std::uint32_t>(product), static_cast<std::uint32_t>(first),
                                            static_cast<std::uint32_t>(root), limit, smaller_addend);
  }
  return scan_factor_pairs<std::uint64_t>(static_cast<std::uint64_t>(product), static_cast<std::uint64_t>(first),
                                          static_cast<std::uint64_t>(root), limit, smaller_addend);
}
