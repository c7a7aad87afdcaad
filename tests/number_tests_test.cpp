#include "number_tests.h"

#include <gtest/gtest.h>

#include "search_state.h"

namespace {

TEST(OddPrimeTest, SeparatesPrimesFromComposites) {
  for (const std::int32_t prime : {3, 5, 7, 97, 2147483647}) {
    EXPECT_TRUE(is_odd_prime(prime)) << prime;
  }
  for (const std::int32_t composite : {9, 15, 21, 25, 27, 49, 91, 99, 121, 169, 2147483645}) {
    EXPECT_FALSE(is_odd_prime(composite)) << composite;
  }
}

struct ProductCase {
  std::int32_t limit;
  std::int64_t smaller_addend;
  std::int64_t product;
  bool passes;
};

class ProductTest : public testing::TestWithParam<ProductCase> {};

TEST_P(ProductTest, JudgesTheAdmissibleFactorPairs) {
  const ProductCase& c = GetParam();
  search_state.limit = c.limit;
  search_state.smaller_addend = c.smaller_addend;
  EXPECT_EQ(passes_product_test(c.product), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductTest,
                         testing::Values(
                             // (2,26) has an even sum, (4,13) the admissible sum 17.
                             ProductCase{100, 4, 52, true},
                             // (4,13) is admissible with its smaller factor below 5.
                             ProductCase{100, 5, 52, false},
                             // (2,15) and (5,6) are both admissible.
                             ProductCase{100, 2, 30, false},
                             // The sum 17 lies above the limit: only (5,6) is admissible.
                             ProductCase{16, 2, 30, true},
                             // Below 4 there is no factor pair at all.
                             ProductCase{100, 2, 3, true},
                             // Only even or too large sums: passes whatever the smaller addend.
                             ProductCase{100, 2, 64, true}, ProductCase{100, 50, 64, true},
                             ProductCase{10, 7, 1000, true},
                             // Past 32 bits: the split x = 13184 of the sum 186913 has the only
                             // admissible pair at or above x; with x one higher it lies below.
                             ProductCase{7233353, 13184, 2290443136LL, true},
                             ProductCase{7233353, 13185, 2290443136LL, false}));

}  // namespace
