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
       }) {
    EXPECT_EQ(split_fails_by_moved_twos(split.x, split.sum, split.limit), split.fails)
        << split.why << ": x " << split.x << ", sum " << split.sum << ", limit " << split.limit;
  }
}

}  // namespace
