#include "split_witness.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct WitnessCase {
  const char* why;
  std::uint32_t x;
  std::uint32_t sum;
  std::uint32_t limit;
  bool fails;
};

// Each pair of a split p = 2^k * m * o, written (even addend 2^k * m, odd
// addend o), with the sums of its two moved pairs (m, 2^k * o) and
// (2^k, m * o).
TEST(SplitWitness, FindsTheMovedPairsOnlyWhereTheyAreOtherAdmissiblePairs) {
  for (const WitnessCase& split : {
           // 12 = 4 * 3, o = 5: (3, 20) has the sum 23, 21 composite.
           WitnessCase{"first pair", 5, 17, 100, true},
           // 12 = 4 * 3, o = 23: (3, 92) sum 95, 93 composite; (4, 69) 71 prime.
           WitnessCase{"first pair, x even", 12, 35, 100, true},
           // 96 = 32 * 3, o = 5: (3, 160) sum 163 past the limit; (32, 15) 45.
           WitnessCase{"second pair", 5, 101, 101, true},
           // The same split of a sum one past the limit: its own pair is not
           // admissible, so another admissible pair need not fail it.
           WitnessCase{"sum past the limit", 5, 101, 100, false},
           // 992 = 32 * 31, o = 9: (32, 279) sum 311, 309 composite.
           WitnessCase{"second pair", 9, 1001, 1001, true},
           WitnessCase{"sum past the limit", 9, 1001, 1000, false},
           // 48 = 16 * 3, o = 3: (3, 48) is the split's own pair; (16, 9) 23.
           WitnessCase{"m = o", 3, 51, 100, false},
           // 18 = 2 * 9, o = 9: (9, 18) is the split's own; (2, 81) past 34.
           WitnessCase{"m = o", 9, 27, 34, false},
           // 32 = 2^5, m = 1: no other pair is known.
           WitnessCase{"power of 2", 32, 77, 100, false},
           // 6 = 2 * 3, o = 11: (3, 22) sum 25, 23 prime; (2, 33) 35, 33 composite.
           WitnessCase{"second pair, x even", 6, 17, 100, true},
           // Each moved pair's sum at the limit, and one past it.
           WitnessCase{"first pair's sum at the limit", 5, 17, 23, true},
           WitnessCase{"first pair's sum one past the limit", 5, 17, 22, false},
           WitnessCase{"second pair's sum at the limit", 6, 17, 35, true},
           WitnessCase{"second pair's sum one past the limit", 6, 17, 34, false},
       }) {
    EXPECT_EQ(split_fails_by_moved_twos(split.x, split.sum, split.limit), split.fails)
        << split.why << ": x " << split.x << ", sum " << split.sum << ", limit " << split.limit;
  }
}

// The moved pairs' sums of x = power * m, written out.
std::uint64_t first_pair_sum(std::uint64_t sum, std::uint64_t power, std::uint64_t m) {
  return m + power * (sum - power * m);
}
std::uint64_t second_pair_sum(std::uint64_t sum, std::uint64_t power, std::uint64_t m) {
  return power + m * (sum - power * m);
}
bool both_beyond(std::uint64_t sum, std::uint64_t power, std::uint64_t m, std::uint64_t limit) {
  return first_pair_sum(sum, power, m) > limit && second_pair_sum(sum, power, m) > limit;
}

// Every odd sum up to a third of each limit (and a few above it), every
// power and every odd m: the range holds exactly the m whose moved pairs
// both lie above the limit.
TEST(MultiplesBeyondMovedPairs, HoldsExactlyTheMultiplesWhosePairsLieAboveTheLimit) {
  // Odd limits too, which a first pair's sum (odd) can equal.
  for (const std::uint32_t limit : {16U, 100U, 999U, 1000U, 6000U, 6001U}) {
    for (std::uint32_t sum = 5; sum <= limit / 3 + 40; sum += 2) {
      for (std::uint32_t power = 2; power <= sum / 2; power *= 2) {
        const std::uint32_t most = sum / 2 / power;
        const OddMultiples range = multiples_beyond_moved_pairs(sum, power, limit, most);
        for (std::uint32_t m = 3; m <= most; m += 2) {
          ASSERT_EQ(m >= range.first && m <= range.last, both_beyond(sum, power, m, limit))
              << "limit " << limit << ", sum " << sum << ", power " << power << ", m " << m;
        }
      }
    }
  }
}

// The first odd m from 3 to `last` where `holds` does, for a condition
// that, once it holds, holds for every larger m; last + 2 where it never
// does. By bisection.
template <typename Condition>
std::uint64_t first_odd_where(std::uint64_t last, Condition holds) {
  // Over the indices i of m = 2i + 1.
  std::uint64_t low = 1;
  std::uint64_t high = (last + 1) / 2;  // the index of last + 2
  while (low < high) {
    const std::uint64_t mid = (low + high) / 2;
    if (holds(2 * mid + 1)) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return 2 * low + 1;
}

// At the largest limit the ranges are too long to walk: each end is found
// by bisection instead, the first pair's sum falling and the second's
// rising in m. The sums lie on both sides of 2^26, where the root of the
// discriminant is taken to 16, up to a third of 2^31 and past it, with
// every power.
TEST(MultiplesBeyondMovedPairs, EndsAreExactAtTheLargestLimit) {
  constexpr std::uint64_t kLimit = 2147483647;
  int ranges = 0;
  for (const std::uint32_t sum : {4097U, 65537U, 1000001U, 67108865U, 100000001U, 300000001U, 46340U * 46340U + 1,
                                  715827881U, 715827883U, 1073741825U}) {
    for (std::uint32_t power = 2; power <= sum / 2; power *= 2) {
      const std::uint32_t most = sum / 2 / power;
      const std::uint64_t last_odd = most % 2 == 1 ? most : most - 1;
      const std::uint64_t first =
          first_odd_where(last_odd, [&](std::uint64_t m) { return second_pair_sum(sum, power, m) > kLimit; });
      const std::uint64_t last =
          first_odd_where(last_odd, [&](std::uint64_t m) { return first_pair_sum(sum, power, m) <= kLimit; }) - 2;
      const OddMultiples range = multiples_beyond_moved_pairs(sum, power, kLimit, most);
      SCOPED_TRACE(testing::Message() << "sum " << sum << ", power " << power);
      if (first > last) {
        EXPECT_GT(range.first, range.last);
        continue;
      }
      ++ranges;
      EXPECT_EQ(range.first, first);
      EXPECT_EQ(range.last, last);
    }
  }
  EXPECT_GT(ranges, 20);
}

}  // namespace
