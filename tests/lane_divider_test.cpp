#include "lane_divider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "exact_division.h"
#include "lane_width_test.h"
#include "nearly_whole_dividends.h"

namespace {

// The lanes of the stretch at `base` whose divisors up to `root` divide n.
std::uint64_t wheel_divisors_by_remainder(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  std::uint64_t bits = 0;
  for (std::size_t index = 0; index < kWheelOffsets.size() && base + kWheelOffsets[index] <= root; ++index) {
    if (n % (base + kWheelOffsets[index]) == 0) {
      bits |= std::uint64_t{1} << index;
    }
  }
  return bits;
}

// The search stretch by stretch, by remainders.
WheelDivisors first_wheel_divisors_by_remainder(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  for (; base + kWheelOffsets[0] <= root; base += kWheelStretch) {
    if (const std::uint64_t lanes = wheel_divisors_by_remainder(n, base, root); lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}

// The last divisor of the stretch at `base`: a search to it tries the whole
// stretch and no other.
std::uint32_t whole_stretch(std::uint32_t base) { return base + kWheelOffsets.back(); }

// The multiple of the stretch at or below `number`.
std::uint32_t stretch_at(std::uint64_t number) {
  return static_cast<std::uint32_t>(number / kWheelStretch * kWheelStretch);
}

class LaneDividerTest : public LaneWidthTest {
 protected:
  // Whether the divider's search from `start` to `root` answers as the one
  // by remainders: the same stretch, the same lanes up to the root, and
  // above it none but those of the stretch's divisors of n.
  static testing::AssertionResult searches_as_by_remainder(std::uint32_t n, std::uint32_t start, std::uint32_t root) {
    const WheelDivisors expected = first_wheel_divisors_by_remainder(n, start, root);
    const WheelDivisors found = divider().first_wheel_divisors(n, start, root);
    const std::uint64_t up_to_root = wheel_divisors_by_remainder(n, found.base, root);
    const std::uint64_t whole = wheel_divisors_by_remainder(n, found.base, whole_stretch(found.base));
    const std::uint64_t above_root = found.lanes & ~up_to_root;
    if ((found.lanes & ~above_root) == expected.lanes && (above_root & ~whole) == 0 &&
        (expected.lanes == 0 || found.base == expected.base)) {
      return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "n " << n << " from " << start << " to " << root << ": found lanes "
                                       << found.lanes << " at " << found.base << ", expected " << expected.lanes
                                       << " at " << expected.base;
  }
};

TEST_P(LaneDividerTest, WheelDivisorsAreExactOnBothSidesOfTheEndOfFloatLanesAndAtTheTop) {
  // Small and large divisors in every lane, near where floats stop being
  // exact, near the top of the domain, and in between.
  for (const std::uint64_t around : {std::uint64_t{1} << 20, kExactInFloat, kExactInFloat + 4096,
                                     std::uint64_t{1} << 25, std::uint64_t{1} << 31, std::uint64_t{UINT32_MAX}}) {
    for (const std::uint32_t base : {0U, kWheelStretch, stretch_at(4096), stretch_at(65536), stretch_at(1U << 20),
                                     stretch_at(kExactInFloat - 256)}) {
      for (const std::uint32_t offset : kWheelOffsets) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          if (n <= UINT32_MAX) {
            ASSERT_TRUE(searches_as_by_remainder(static_cast<std::uint32_t>(n), base, whole_stretch(base)));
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
    const std::uint32_t near_bound = stretch_at(around >> kRemainderCheckShift);
    const std::uint32_t near_root = stretch_at(static_cast<std::uint64_t>(std::sqrt(static_cast<double>(around))));
    for (const std::uint32_t base :
         {near_bound, near_bound + kWheelStretch, near_root - 2 * kWheelStretch, near_root}) {
      for (const std::uint32_t offset : kWheelOffsets) {
        for (const std::uint64_t n : nearly_whole_dividends(around, base + offset)) {
          if (n < kExactInFloat || n > UINT32_MAX) {
            continue;
          }
          // From two stretches below, so that the search crosses the bound.
          const std::uint32_t start = base >= 2 * kWheelStretch ? base - 2 * kWheelStretch : 0;
          ASSERT_TRUE(searches_as_by_remainder(static_cast<std::uint32_t>(n), start, whole_stretch(base)))
              << "divisor " << base + offset;
        }
      }
    }
  }
}

TEST_P(LaneDividerTest, WheelDivisorsReportEachLaneOnItsOwn) {
  // 105 d has no factor 2, 3, 5 or 7 but d's: each lane's divisor is found
  // in its own lane, with its own divisors and nothing else.
  for (std::size_t lane = 0; lane < kWheelOffsets.size(); ++lane) {
    const std::uint32_t n = kWheelOffsets[lane] * 3 * 5 * 7;
    const std::uint64_t lanes = divider().first_wheel_divisors(n, 0, whole_stretch(0)).lanes;
    EXPECT_EQ(lanes, wheel_divisors_by_remainder(n, 0, whole_stretch(0))) << "n " << n;
    EXPECT_NE(lanes & (std::uint64_t{1} << lane), 0U) << "n " << n;
    EXPECT_EQ(divider().first_wheel_divisors(n + 2, 0, whole_stretch(0)).lanes & (std::uint64_t{1} << lane), 0U)
        << "n " << n + 2;
  }
  EXPECT_EQ(divider().first_wheel_divisors(0, kWheelStretch, whole_stretch(kWheelStretch)).lanes,
            (std::uint64_t{1} << kWheelOffsets.size()) - 1);
  EXPECT_EQ(divider().first_wheel_divisors(1, 0, whole_stretch(0)).lanes, 0U);
}

// A divisor in a stretch, just within the root or just beyond it, must be
// found or passed over exactly as stretch by stretch, and the first stretch
// that holds one within the root must be the one found.
TEST_P(LaneDividerTest, TheWheelSearchStopsAtTheFirstDivisorWithinTheRoot) {
  std::vector<std::uint32_t> dividends;
  for (const std::uint32_t small : {11U, 13U, 37U, 61U, 67U, 97U, 127U, 209U, 211U, 221U, 223U, 421U, 4093U, 4099U}) {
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
    for (const std::uint32_t start : {0U, kWheelStretch, 2 * kWheelStretch, 3 * kWheelStretch}) {
      for (std::uint32_t bound = start; bound <= std::min(root, start + 2 * kWheelStretch + 20); ++bound) {
        ASSERT_TRUE(searches_as_by_remainder(n, start, bound));
      }
      ASSERT_TRUE(searches_as_by_remainder(n, start, root));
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
  // Chosen at the first call, if none has been made yet.
  EXPECT_EQ(chosen_lane_divider().odd_numbers(15, 0), 0b10000111U) << "1, 3, 5 and 15 divide 15";
  EXPECT_EQ(&chosen_lane_divider(), &lane_divider(widest));
  for (const LaneWidth width : kLaneWidths) {
    if (static_cast<int>(width) > static_cast<int>(widest)) {
      EXPECT_FALSE(processor_has(width));
    }
  }
  EXPECT_TRUE(processor_has(LaneWidth::integers));
  // The runs as another processor say which width it has.
  if (const char* expected = std::getenv("ZEMBROVIK_EXPECTED_WIDEST_LANES"); expected != nullptr) {
    EXPECT_STREQ(lane_width_name(widest), expected);
  }
}

}  // namespace
