/*
 * Finds, by plain trial division, the sums up to a limit that have exactly one split passing a
 * product test. The search skips t when it is prime, then walks the splits of t + 2 and passes
 * each product to a loop that lists its factor pairs. One judge rules on the pairs and keeps a
 * `found` flag for the product, so the pairs must reach it in ascending order. A second form of
 * the test builds the divisors from two known factors and feeds the same judge.
 */
#include "plain_number_tests.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Tries odd divisors only, so x must be odd: 8 would come back as true. Callers rule out even
// values first.
bool plain_is_odd_prime(std::int32_t x) {
  const auto root = static_cast<std::int32_t>(std::sqrt(static_cast<double>(x)));
  bool result = true;
  std::int32_t divisor = 3;
  while (result && divisor <= root) {
    result = x % divisor != 0;
    divisor += 2;
  }
  return result;
}

namespace {

// Judges the factor pair (i, product / i) by the rule, in ascending order of
// i: false when the test fails on it; `found` is set at the first admissible
// pair at or above the smaller addend.
template <typename Number>
bool plain_judge_pair(Number i, Number product, Number limit, Number smaller_addend, bool& found) {
  const Number sum = i + product / i;
  // A sum within the limit fits 32 bits.
  if (sum > limit || sum % 2 == 0 || plain_is_odd_prime(static_cast<std::int32_t>(sum - 2))) {
    return true;
  }
  // Take limit 100 and product 30 with smaller addend 2. The pair (2,15) sets `found`, (3,10) is
  // skipped because 11 is prime, and (5,6) fails as a second admissible pair.
  if (i < smaller_addend || found) {
    return false;
  }
  found = true;
  return true;
}

}  // namespace

template <typename Number>
bool plain_passes_product_test(Number product, Number limit, Number smaller_addend) {
  auto root = static_cast<Number>(std::sqrt(static_cast<double>(product)));
  // A double holds every 32-bit product exactly but rounds 64-bit ones past 2^53, so the root may
  // be slightly off and is corrected here.
  if constexpr (sizeof(Number) > sizeof(std::int32_t)) {
    while (root * root > product) {
      --root;
    }
    while ((root + 1) * (root + 1) <= product) {
      ++root;
    }
  }
  bool found = false;
  for (Number i = 2; i <= root; ++i) {
    if (product % i == 0 && !plain_judge_pair(i, product, limit, smaller_addend, found)) {
      return false;
    }
  }
  return true;
}

// The template's body is visible only in this file, so other files can link just these two forms.
template bool plain_passes_product_test<std::int32_t>(std::int32_t, std::int32_t, std::int32_t);
template bool plain_passes_product_test<std::int64_t>(std::int64_t, std::int64_t, std::int64_t);

namespace {

struct PlainFactors {
  std::vector<std::int64_t> primes;
  std::vector<int> powers;
};

void add_plain_factors(std::int64_t n, PlainFactors& factors) {
  for (std::int64_t divisor = 2; n > 1; ++divisor) {
    // No factor up to the root is left, so n is prime and is taken at once. For 26, 2 leaves 13,
    // and at divisor 4 the loop jumps to 13.
    if (divisor * divisor > n) {
      divisor = n;
    }
    int power = 0;
    while (n % divisor == 0) {
      n /= divisor;
      ++power;
    }
    if (power == 0) {
      continue;
    }
    // The second factor may share primes with the first. Adding the powers keeps each prime listed
    // once, so no divisor is built twice.
    const auto known = std::find(factors.primes.begin(), factors.primes.end(), divisor);
    if (known == factors.primes.end()) {
      factors.primes.push_back(divisor);
      factors.powers.push_back(power);
    } else {
      factors.powers[static_cast<std::size_t>(known - factors.primes.begin())] += power;
    }
  }
}

}  // namespace

bool plain_passes_product_test_of(std::int64_t smaller, std::int64_t larger, std::int64_t limit,
                                  std::int64_t smaller_addend) {
  const std::int64_t product = smaller * larger;
  PlainFactors factors;
  add_plain_factors(smaller, factors);
  add_plain_factors(larger, factors);
  std::vector<std::int64_t> divisors{1};
  for (std::size_t index = 0; index < factors.primes.size(); ++index) {
    // The size is fixed before the list grows, so each power multiplies only the earlier divisors.
    // For 12, {1} becomes {1,2,4} and then {1,2,4,3,6,12}.
    const std::size_t known = divisors.size();
    std::int64_t power = 1;
    for (int exponent = 1; exponent <= factors.powers[index]; ++exponent) {
      power *= factors.primes[index];
      for (std::size_t other = 0; other < known; ++other) {
        divisors.push_back(divisors[other] * power);
      }
    }
  }
  std::sort(divisors.begin(), divisors.end());
  bool found = false;
  for (const std::int64_t i : divisors) {
    if (i >= 2 && i <= product / i && !plain_judge_pair(i, product, limit, smaller_addend, found)) {
      return false;
    }
  }
  return true;
}

void plain_run_search(std::int32_t limit, PairSink sink) {
  for (std::int64_t t = 3; t < limit; t += 2) {
    if (plain_is_odd_prime(static_cast<std::int32_t>(t))) {
      continue;
    }
    const std::int64_t sum = t + 2;
    bool found = false;
    std::int64_t recorded = 0;
    std::int64_t x = 2;
    const std::int64_t half = sum / 2;
    while (x <= half) {
      const std::int64_t product = (sum - x) * x;
      const bool passes = product <= INT32_MAX
                              ? plain_passes_product_test<std::int32_t>(static_cast<std::int32_t>(product), limit,
                                                                        static_cast<std::int32_t>(x))
                              : plain_passes_product_test<std::int64_t>(product, limit, x);
      if (passes) {
        // A second passing split leaves x at or below half, which is how the check after the loop
        // tells it from a single one.
        if (found) {
          break;
        }
        recorded = x;
        found = true;
      }
      ++x;
    }
    if (found && x > half) {
      sink.write(sink.context, recorded, sum - recorded);
    }
  }
}
