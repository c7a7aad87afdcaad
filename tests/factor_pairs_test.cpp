#include "factor_pairs.h"

#include <gtest/gtest.h>

namespace {

TEST(IntegerSquareRoot, IsExactAroundSquares) {
  for (const std::int64_t root : {0LL, 1LL, 2LL, 46340LL, 46341LL, 94906265LL, 1073741823LL, 2147483647LL}) {
    const std::int64_t square = root * root;
    EXPECT_EQ(integer_square_root(square), root);
    if (square > 0) {
      EXPECT_EQ(integer_square_root(square - 1), root - 1);
    }
    EXPECT_EQ(integer_square_root(square + 2 * root), root);
  }
}

TEST(FactorPairs, JudgesAProductPast32Bits) {
  // Past 32 bits: the split x = 13184 of the sum 186913 has the only
  // admissible pair at or above x.
  EXPECT_TRUE(judge_factor_pairs(2290443136LL, 7233353, 13184));
  EXPECT_FALSE(judge_factor_pairs(2290443136LL, 7233353, 13185));
}

}  // namespace
