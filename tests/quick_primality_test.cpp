/*
 * Compares quick_primality with plain trial division on the odd numbers below 20000 and the top
 * 1000 odd numbers up to 2^31 - 1. A definite verdict must match. An undecided one is allowed only
 * from kFirstUntriedPrime squared upwards, and only without a small odd factor.
 */
#include "quick_primality.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "plain_number_tests.h"

namespace {

bool has_small_odd_prime_factor(std::uint32_t n) {
  for (std::uint32_t d = 3; d <= 47; d += 2) {
    // Composite d such as 9 add nothing, as 3 has already matched. A prime up to 47 is not counted
    // as its own factor.
    if (n % d == 0 && n != d) {
      return true;
    }
  }
  return false;
}

TEST(QuickPrimality, SettlesEveryNumberBelow53SquaredAndOnlyThoseWithASmallFactorAbove) {
  const auto check = [](std::uint32_t n) {
    const QuickPrimality verdict = quick_primality(n);
    const bool prime = plain_is_odd_prime(static_cast<std::int32_t>(n));
    if (verdict == QuickPrimality::undecided) {
      ASSERT_GE(n, kFirstUntriedPrime * kFirstUntriedPrime) << n;
      ASSERT_FALSE(has_small_odd_prime_factor(n)) << n;
    } else {
      ASSERT_EQ(verdict == QuickPrimality::prime, prime) << n;
    }
  };
  for (std::uint32_t n = 3; n < 20000; n += 2) {
    check(n);
  }
  for (std::uint32_t n = 2147483647; n > 2147483647 - 2000; n -= 2) {
    check(n);
  }
}

}  // namespace
