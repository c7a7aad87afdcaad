/*
 * Fills a PendingPrimeTests with numbers of known primality through add_pending, then has
 * settle_pending judge them in one go. The outcome depends on each number's mark and on how many
 * unmarked composites are allowed. The last test takes the set to its capacity and checks that
 * settling makes room again.
 */
#include "pair_sum_primality.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Numbers the quick test leaves undecided, with their primality.
struct PendingNumber {
  std::uint32_t number;
  bool composite;
};
const PendingNumber kPrimes[] = {{2819, false}, {1000003, false}, {2147483647, false}};
// 53^2, the smallest; products of two primes just above 2^15 and near the
// root of 2^31, whose factor is found only in one of the last stretches.
const PendingNumber kComposites[] = {{2809, true}, {32771U * 32779U, true}, {46337U * 46327U, true}};

TEST(SettlePending, CountsTheUnmarkedCompositesAndEmptiesTheTests) {
  PendingPrimeTests tests;
  for (const PendingNumber& pending : kPrimes) {
    add_pending(tests, pending.number, false);
  }
  for (const PendingNumber& pending : kComposites) {
    add_pending(tests, pending.number, false);
  }
  // The allowance may be reached but not passed: three composites against 3 leave the result
  // undecided, and the three primes add nothing to the count.
  const SettledComposites settled = settle_pending(tests, 3);
  EXPECT_FALSE(settled.decided);
  EXPECT_EQ(settled.unmarked_composites, 3);
  EXPECT_EQ(tests.count, 0);
}

TEST(SettlePending, StopsOnAMarkedCompositeOrOneUnmarkedTooMany) {
  struct Case {
    std::vector<PendingNumber> numbers;
    // Runs parallel to numbers: marks[i] is the mark added with numbers[i], so both need the same
    // length.
    std::vector<bool> marks;
    int unmarked_allowed;
    bool decided;
  };
  const PendingNumber prime = kPrimes[2];
  const PendingNumber composite = kComposites[2];
  // Two unmarked composites decide against an allowance of 1 but not of 2, and a single one
  // decides against 0.
  for (const Case& c : {
           Case{{prime, composite}, {true, false}, 1, false},  // a marked prime leaves no trace
           Case{{prime, composite}, {false, true}, 5, true},   // a marked composite decides
           Case{{composite, composite}, {false, false}, 1, true},
           Case{{composite, composite}, {false, false}, 2, false},
           Case{{composite}, {false}, 0, true},
       }) {
    PendingPrimeTests tests;
    for (std::size_t index = 0; index < c.numbers.size(); ++index) {
      add_pending(tests, c.numbers[index].number, c.marks[index]);
    }
    EXPECT_EQ(settle_pending(tests, c.unmarked_allowed).decided, c.decided) << c.numbers.size();
  }
}

TEST(SettlePending, HoldsExactlyItsCapacity) {
  PendingPrimeTests tests;
  for (int index = 0; index < PendingPrimeTests::kCapacity; ++index) {
    EXPECT_FALSE(is_full(tests));
    // Only composites go in, the three in rotation, so the count after settling must equal the
    // capacity and a dropped entry would show.
    add_pending(tests, kComposites[index % 3].number, false);
  }
  EXPECT_TRUE(is_full(tests));
  const SettledComposites settled = settle_pending(tests, PendingPrimeTests::kCapacity);
  EXPECT_FALSE(settled.decided);
  EXPECT_EQ(settled.unmarked_composites, PendingPrimeTests::kCapacity);
  EXPECT_FALSE(is_full(tests));
}

}  // namespace
