#include "lane_divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "exact_division.h"
#include "lane_width_test.h"
#include "nearly_whole_dividends.h"

namespace {

std::uint32_t wheel_divisors_by_remainder(std::uint32_t n, std::uint32_t base) {
  std::uint32_t bits = 0;
  for (std::size_t index = 0; index < kWheelOffsets.size(); ++index) {
    if (n % (base + kWheelOffsets[index]) == 0) {
      bits |= 1U << index;
    }
  }
  return bits;
}

// The search stretch by stretch, by remainders.
WheelDivisors first_wheel_divisors_by_remainder(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  for (; base + kWheelOffsets[0] <= root; base += kWheelStretch) {
    if (const std::uint32_t lanes = wheel_divisors_by_remainder(n, base); lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}

class LaneDividerTest : public LaneWidthTest {
 protected:
  // The lanes of the one stretch at `base`.
  std::uint32_t stretch_lanes(std::uint32_t n, std::uint32_t base) const {
    const WheelDivisors found = divider().first_wheel_divisors(n, base, base + kWheelOffsets[0]);
    EXPECT_TRUE(found.lanes == 0 || found.base == base);
    return found.lanes;
  }
};

TEST_P(LaneDividerTest, WheelDivisorsAreExactOnBothSidesOfTheEndOfFloatLanesAndAtTheTop) {
  // Small and large divisors in every lane, near where floats stop being
  // exact, near the top of the domain, and in between.
  for (const std::uint64_t around : {std::uint64_t{1} << 20, kExactInFloat, kExactInFloat + 4096,
                                     std::uint64_t{1} << 25, std::uint64_t{1} << 31, std::uint64_t{UINT32_MAX}}) {
    for (const std::uint32_t base : {0U, 30U, 4080U, 65520U, 1048560U, 16777200U}) {
      for (const std::uint32_t offset : kWheelOffsets) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          if (n <= UINT32_MAX) {
            const auto value = static_cast<std::uint32_t>(n);
            ASSERT_EQ(stretch_lanes(value, base), wheel_divisors_by_remainder(value, base))
                << "n " << n << ", base " << base;
          }
        }
      }
    }
  }
}

// From 2^24 on, divisors up to n / 2^21 divide in doubles and larger ones
// in floats with their remainder checked: dividends near 2^24, near 2^31
// and at the top of 32 bits, divided by divisors on both sides of n / 2^21
// and near the root, in searches that cross from one to the other.
TEST_P(LaneDividerTest, TheWheelSearchIsExactOnBothSidesOfTheRemainderCheck) {
  for (const std::uint64_t around : {kExactInFloat, kExactInFloat + 123457, std::uint64_t{1} << 31,
                                     std::uint64_t{UINT32_MAX} - 4096, std::uint64_t{UINT32_MAX}}) {
    const auto bound = static_cast<std::uint32_t>(around >> kRemainderCheckShift);
    const std::uint32_t near_bound = bound / kWheelStretch * kWheelStretch;
    const std::uint32_t near_root =
        static_cast<std::uint32_t>(std::sqrt(static_cast<double>(around))) / kWheelStretch * kWheelStretch;
    for (const std::uint32_t base : {near_bound, near_bound + 30, near_root - 60, near_root}) {
      for (const std::uint32_t offset : kWheelOffsets) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          if (n < kExactInFloat || n > UINT32_MAX) {
            continue;
          }
          const auto value = static_cast<std::uint32_t>(n);
          // From two steps below, so that the search crosses the bound.
          const std::uint32_t start = base >= 240 ? base - 240 : 0;
          const std::uint32_t root = base + 7 + 240;
          const WheelDivisors expected = first_wheel_divisors_by_remainder(value, start, root);
          const WheelDivisors found = divider().first_wheel_divisors(value, start, root);
          ASSERT_EQ(found.lanes, expected.lanes) << "n " << n << ", divisor " << base + offset;
          if (expected.lanes != 0) {
            ASSERT_EQ(found.base, expected.base) << "n " << n << ", divisor " << base + offset;
          }
        }
      }
    }
  }
}

TEST_P(LaneDividerTest, WheelDivisorsReportEachLaneOnItsOwn) {
  // The eight divisors from 7 are primes: 15 d has only d among them.
  for (std::size_t lane = 0; lane < kWheelOffsets.size(); ++lane) {
    const std::uint32_t n = kWheelOffsets[lane] * 3 * 5;
    EXPECT_EQ(stretch_lanes(n, 0), 1U << lane) << "n " << n;
    EXPECT_EQ(stretch_lanes(n + 2, 0) & (1U << lane), 0U) << "n " << n + 2;
  }
  EXPECT_EQ(stretch_lanes(0, 30), 0xFFU);
  EXPECT_EQ(stretch_lanes(1, 0), 0U);
}

// The search goes several stretches a step in the wide lanes: a divisor in
// any stretch of a step, just within the root or just beyond it, must be
// found or passed over exactly as stretch by stretch.
TEST_P(LaneDividerTest, TheWheelSearchStopsAtTheFirstDivisorWithinTheRoot) {
  std::vector<std::uint32_t> dividends;
  for (const std::uint32_t small : {7U, 11U, 31U, 37U, 61U, 67U, 97U, 127U, 211U, 241U, 4093U, 4099U}) {
    for (const std::uint32_t large : {4093U, 65521U, 1048573U, 16777213U}) {
      if (std::uint64_t{small} * large <= UINT32_MAX) {
        dividends.push_back(small * large);
      }
    }
  }
  for (const std::uint32_t prime : {49999991U, 16777213U, 2147483647U, 4294967291U}) {
    dividends.push_back(prime);
  }
  for (const std::uint32_t n : dividends) {
    const auto root = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(n)));
    for (const std::uint32_t start : {0U, 30U, 60U, 90U, 120U}) {
      for (std::uint32_t bound = start; bound <= std::min(root, start + 300); ++bound) {
        const WheelDivisors expected = first_wheel_divisors_by_remainder(n, start, bound);
        const WheelDivisors found = divider().first_wheel_divisors(n, start, bound);
        ASSERT_EQ(found.lanes, expected.lanes) << "n " << n << ", from " << start << " to " << bound;
        if (expected.lanes != 0) {
          ASSERT_EQ(found.base, expected.base) << "n " << n << ", from " << start << " to " << bound;
        }
      }
      const WheelDivisors whole = divider().first_wheel_divisors(n, start, root);
      const WheelDivisors expected = first_wheel_divisors_by_remainder(n, start, root);
      ASSERT_EQ(whole.lanes, expected.lanes) << "n " << n << ", from " << start;
      ASSERT_EQ(whole.lanes == 0 || whole.base == expected.base, true) << "n " << n << ", from " << start;
    }
  }
}

TEST_P(LaneDividerTest, OddNumbersAreExactOnBothSidesOfTheEndOfFloatAndDoubleLanes) {
  for (const std::uint64_t around : {kExactInFloat, std::uint64_t{1} << 32, kExactInDouble, std::uint64_t{1} << 53,
                                     std::uint64_t{1} << 60, std::uint64_t{1} << 63}) {
    for (const std::uint32_t base : {0U, 32U, 4096U, 1048576U, 16777184U, 1073741792U}) {
      for (std::uint32_t offset = 1; offset < 32; offset += 2) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          std::uint32_t expected = 0;
          for (std::uint32_t lane = 0; lane < 16; ++lane) {
            expected |= n % (base + 2 * lane + 1) == 0 ? 1U << lane : 0U;
          }
          ASSERT_EQ(divider().odd_numbers(n, base), expected) << "n " << n << ", base " << base;
        }
      }
    }
  }
}

INSTANTIATE_LANE_WIDTHS(LaneDividerTest);

TEST(LaneDividerChoice, TheProgramDividesInTheWidestWidthTheProcessorHas) {
  const LaneWidth widest = widest_lane_width();
  EXPECT_TRUE(processor_has(widest));
  // Chosen at the first division, if none has been made yet.
  EXPECT_EQ(chosen_lane_divider().odd_numbers(15, 0), 0b10000111U) << "1, 3, 5 and 15 divide 15";
  EXPECT_EQ(&chosen_lane_divider(), &lane_divider(widest));
  for (const LaneWidth width : kLaneWidths) {
    if (static_cast<int>(width) > static_cast<int>(widest)) {
      EXPECT_FALSE(processor_has(width));
    }
  }
  EXPECT_TRUE(processor_has(LaneWidth::integers));
  EXPECT_EQ(processor_has(LaneWidth::lanes128), kDividesInLanes);
}

}  // namespace
