#include "exact_division.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The dividends most likely to fool a floating-point test near `around`:
// multiples m of d on both sides of it, and m - 1, m + 1. Those with m a
// multiple of 4d come first: once the dividend leaves the exact range of
// the precision, m + 1 rounds to m there.
std::vector<std::uint64_t> nearly_whole_dividends(std::uint64_t around, std::uint64_t d) {
  std::vector<std::uint64_t> dividends;
  const std::uint64_t step = 4 * d;
  const std::uint64_t below = around / step * step;
  for (const std::uint64_t multiple : {below - step, below, below + step, below + 2 * step, below + d, below + 3 * d}) {
    for (const std::uint64_t n : {multiple - 1, multiple, multiple + 1}) {
      dividends.push_back(n);
    }
  }
  return dividends;
}

std::uint32_t dividing_wheel_divisors_by_remainder(std::uint32_t n, std::uint32_t base) {
  std::uint32_t bits = 0;
  for (std::size_t index = 0; index < kWheelOffsets.size(); ++index) {
    if (n % (base + kWheelOffsets[index]) == 0) {
      bits |= 1U << index;
    }
  }
  return bits;
}

TEST(DividingWheelDivisors, IsExactOnBothSidesOfTheEndOfFloatLanesAndAtTheTop) {
  // Small and large divisors in every lane, near where floats stop being
  // exact, near the top of the domain, and in between.
  for (const std::uint64_t around : {std::uint64_t{1} << 20, kExactInFloat, kExactInFloat + 4096,
                                     std::uint64_t{1} << 25, std::uint64_t{1} << 31, std::uint64_t{UINT32_MAX}}) {
    for (const std::uint32_t base : {0U, 30U, 4080U, 65520U, 1048560U, 16777200U}) {
      for (const std::uint32_t offset : kWheelOffsets) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          if (n <= UINT32_MAX) {
            const auto value = static_cast<std::uint32_t>(n);
            ASSERT_EQ(dividing_wheel_divisors(value, base), dividing_wheel_divisors_by_remainder(value, base))
                << "n " << n << ", base " << base;
          }
        }
      }
    }
  }
}

TEST(DividingWheelDivisors, ReportsEachLaneOnItsOwn) {
  // The eight divisors from 7 are primes: 15 d has only d among them.
  for (std::size_t lane = 0; lane < kWheelOffsets.size(); ++lane) {
    const std::uint32_t n = kWheelOffsets[lane] * 3 * 5;
    EXPECT_EQ(dividing_wheel_divisors(n, 0), 1U << lane) << "n " << n;
    EXPECT_EQ(dividing_wheel_divisors(n + 2, 0) & (1U << lane), 0U) << "n " << n + 2;
  }
  EXPECT_EQ(dividing_wheel_divisors(0, 30), 0xFFU);
  EXPECT_EQ(dividing_wheel_divisors(1, 0), 0U);
}

TEST(DividingOddNumbers, IsExactOnBothSidesOfTheEndOfFloatAndDoubleLanes) {
  for (const std::uint64_t around : {kExactInFloat, std::uint64_t{1} << 32, kExactInDouble, std::uint64_t{1} << 53,
                                     std::uint64_t{1} << 60, std::uint64_t{1} << 63}) {
    for (const std::uint32_t base : {0U, 32U, 4096U, 1048576U, 16777184U, 1073741792U}) {
      for (std::uint32_t offset = 1; offset < 32; offset += 2) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          std::uint32_t expected = 0;
          for (std::uint32_t lane = 0; lane < 16; ++lane) {
            expected |= n % (base + 2 * lane + 1) == 0 ? 1U << lane : 0U;
          }
          ASSERT_EQ(dividing_odd_numbers(n, base), expected) << "n " << n << ", base " << base;
        }
      }
    }
  }
}

TEST(DividesInDouble, IsExactOnBothSidesOfTheEndOfExactDoublesAndUpTo2To64) {
  for (const std::uint64_t around :
       {std::uint64_t{1} << 40, kExactInDouble - 4096, kExactInDouble, kExactInDouble + 4096, std::uint64_t{1} << 53,
        std::uint64_t{1} << 54, std::uint64_t{1} << 56, std::uint64_t{1} << 60, std::uint64_t{1} << 63}) {
    for (const std::uint64_t d : {3ULL, 7ULL, 31ULL, 65537ULL, 67108859ULL, 1073741789ULL, 4294967291ULL}) {
      for (const std::uint64_t n : nearly_whole_dividends(around, d)) {
        ASSERT_EQ(divides_in_double(n, d), n % d == 0) << "n " << n << ", d " << d;
      }
    }
  }
  EXPECT_TRUE(divides_in_double(0, 7));
  EXPECT_TRUE(divides_in_double(UINT64_MAX, 3));
  EXPECT_FALSE(divides_in_double(UINT64_MAX - 1, 3));
}

TEST(IsMultipleOf, AgreesWithTheRemainderAtBothEndsAndAroundMultiples) {
  const auto check = [](auto divides, std::uint32_t d) {
    for (const std::uint32_t n :
         {0U, 1U, d - 1, d, d + 1, 2 * d, UINT32_MAX / d * d, UINT32_MAX / d * d + 1, UINT32_MAX - 1, UINT32_MAX}) {
      ASSERT_EQ(divides(n), n % d == 0) << "n " << n << ", d " << d;
    }
  };
  check(is_multiple_of<3>, 3);
  check(is_multiple_of<5>, 5);
  check(is_multiple_of<7>, 7);
  check(is_multiple_of<47>, 47);
}

}  // namespace
