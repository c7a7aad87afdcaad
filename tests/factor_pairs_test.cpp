#include "factor_pairs.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "lane_width_test.h"
#include "plain_number_tests.h"
#include "split_witness.h"

namespace {

// Every case in every lane width: the even sides, the scan and the
// factoring divide in lanes where the width has them.
class FactorPairs : public LaneWidthTest {};

TEST_P(FactorPairs, TakesEverySmallerAddendFrom2) {
  // Addends larger than the product, and larger than 32 bits, divide
  // nothing: the test then fails exactly when some pair is admissible.
  for (const std::int64_t addend : {std::int64_t{2000005}, std::int64_t{2000007}, std::int64_t{1} << 32,
                                    (std::int64_t{1} << 32) + 2, std::int64_t{3} << 32, std::int64_t{1} << 62}) {
    for (const std::int64_t product : {std::int64_t{2000006}, std::int64_t{2000004}, std::int64_t{5000000016}}) {
      EXPECT_EQ(judge_factor_pairs(product, 2147483647, addend),
                plain_passes_product_test<std::int64_t>(product, 2147483647, addend))
          << "product " << product << ", addend " << addend;
    }
  }
}

// The product 2^12 * 11 * 2011 under the limit 47067, whose bound is
// 47067 >> 12 = 11, so that its pairs are found from their even sides: its
// pairs (4096, 22121) and (2011, 45056) both have admissible sums, so it
// fails for x = 2. The second has the even side 11 * 2^12, the bound
// itself: even sides up to one less would miss it.
TEST_P(FactorPairs, FindsEvenSidesUpToTheBoundAndNoLess) {
  constexpr std::int64_t kProduct = std::int64_t{4096} * 11 * 2011;
  constexpr std::int64_t kLimit = 47067;
  static_assert(kLimit >> 12 == 11 && kProduct / kLimit + 64 < 2011);
  EXPECT_FALSE(plain_passes_product_test<std::int64_t>(kProduct, kLimit, 2));
  EXPECT_FALSE(judge_factor_pairs(kProduct, kLimit, 2));
}

// Products whose bound, limit >> twos, lies at 8 and below, or around 32,
// 64 and 256, where the even sides' stretches of 16 odd numbers end and the
// paths change (bounds 31 to 34 under 1023, 1055, 1087 and 1119, and 33
// under 4351, where 2^7 * 363 fails at x = 2 only with the pair
// (11, 33 * 2^7); 63 to 65 under 2047, 2079 and 2111; 255 to 257 under
// 8191, 8223, 8255 and 65535): every odd part up to 2001, against the
// definition.
TEST_P(FactorPairs, SmallBoundsGiveThePlainAnswers) {
  for (const std::int32_t limit :
       {1000, 1023, 1055, 1087, 1119, 4351, 2047, 2079, 2111, 8191, 8223, 8255, 65535, 1048575}) {
    for (int twos = 1; (limit >> twos) >= 2; ++twos) {
      const std::int32_t bound = limit >> twos;
      const bool near_an_end =
          (bound >= 30 && bound <= 34) || (bound >= 62 && bound <= 66) || (bound >= 254 && bound <= 258);
      if (bound > 8 && !near_an_end) {
        continue;
      }
      const std::int64_t power = std::int64_t{1} << twos;
      for (std::int64_t odd = 1; odd <= 2001; odd += 2) {
        for (const std::int64_t x : {2, 3, 5, 7, 9, 15, 64}) {
          ASSERT_EQ(judge_factor_pairs(power * odd, limit, x), plain_passes_product_test_of(power, odd, limit, x))
              << "2^" << twos << " * " << odd << ", limit " << limit << ", x " << x;
        }
      }
    }
  }
}

// Products with 31 to 59 factors 2, up to limit^2 / 4, whose bound
// limit >> twos, a shift past 32 bits, is 0, so that they have no pair
// of odd sum within the limit: under two limits, with smaller addends below,
// among and above the pairs' factors, against the definition applied to the
// power of 2 and the odd part.
TEST_P(FactorPairs, ProductsWithManyFactors2GiveThePlainAnswers) {
  for (const std::int32_t limit : {2147483647, 1 << 26}) {
    for (int twos = 31; twos <= 59; ++twos) {
      for (const std::int64_t odd : {1, 3, 15, 105, 1155}) {
        const std::int64_t power = std::int64_t{1} << twos;
        if (odd > std::int64_t{limit} * limit / 4 / power) {
          continue;  // no pair within the limit, and past 64 bits
        }
        for (const std::int64_t x : {std::int64_t{2}, std::int64_t{1000}, std::int64_t{1} << 20}) {
          ASSERT_EQ(judge_factor_pairs(power * odd, limit, x), plain_passes_product_test_of(power, odd, limit, x))
              << "2^" << twos << " * " << odd << ", limit " << limit << ", x " << x;
        }
      }
    }
  }
}

// The search hands on the sum it examines, whose sum - 2 is not prime, so
// that its pairs skip their prime test, and a failing witness decides many
// splits first: the answers must be the plain test's, and a witness found
// only for a failing split, for every split of the sums up to one above the limit, an even
// limit's sum above it (not admissible, whatever its sum - 2) included.
TEST_P(FactorPairs, ASumKnownNotTwoMoreThanAPrimeGivesThePlainAnswers) {
  EXPECT_TRUE(judge_factor_pairs(30, 16, 2, 17)) << "(5,6) is the only admissible pair; 17 is above the limit";
  for (const std::int64_t limit : {16, 100, 1000, 2372}) {
    for (std::int64_t sum = 5; sum <= limit + 1; sum += 2) {
      if (plain_is_odd_prime(static_cast<std::int32_t>(sum - 2))) {
        continue;
      }
      for (std::int64_t x = 2; x <= sum / 2; ++x) {
        const std::int64_t product = (sum - x) * x;
        const bool passes = plain_passes_product_test<std::int64_t>(product, limit, x);
        ASSERT_EQ(judge_factor_pairs(product, limit, x, sum), passes)
            << "sum " << sum << ", x " << x << ", limit " << limit;
        ASSERT_FALSE(passes && split_fails_by_moved_twos(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(sum),
                                                         static_cast<std::uint32_t>(limit)))
            << "a witness for a passing split: sum " << sum << ", x " << x << ", limit " << limit;
      }
    }
  }
}

// A product p = smaller * larger at the edge of one of the test's limits,
// judged with the smaller addend x, and as the split (x, sum - x) where a
// sum is given.
struct EdgeCase {
  const char* edge;
  std::int64_t smaller;
  std::int64_t larger;
  std::int32_t limit;
  std::int64_t x;
  std::int64_t split_sum;
};

void expect_plain_answer(const EdgeCase& edge) {
  const std::int64_t product = edge.smaller * edge.larger;
  const bool plain = plain_passes_product_test_of(edge.smaller, edge.larger, edge.limit, edge.x);
  EXPECT_EQ(judge_factor_pairs(product, edge.limit, edge.x), plain)
      << edge.edge << ": " << edge.smaller << " * " << edge.larger << ", limit " << edge.limit << ", x " << edge.x;
  if (edge.split_sum != 0) {
    ASSERT_TRUE(edge.split_sum % 2 == 1 && edge.split_sum == edge.x + product / edge.x &&
                !plain_is_odd_prime(static_cast<std::int32_t>(edge.split_sum - 2)))
        << edge.edge << ": not a split the search examines";
    EXPECT_EQ(judge_factor_pairs(product, edge.limit, edge.x, edge.split_sum), plain)
        << edge.edge << ": " << edge.smaller << " * " << edge.larger << " as the split of " << edge.split_sum
        << ", limit " << edge.limit;
  }
}

// Products at the limits of each path, each of which a limit moved by one
// gets wrong in some width.
TEST_P(FactorPairs, EachPathsLimitsGiveThePlainAnswers) {
  for (const EdgeCase& edge : {
           // The walk's bound, 77823 >> 11 = 37 = the prime 37 of the odd part:
           // (277, 2^11 * 37) and (2048, 10249) are both admissible. The walk
           // takes it in integers; in lanes the even sides do.
           EdgeCase{"bound", 2048, 37 * 277, 77823, 2, 0},
           EdgeCase{"bound", 2048, 37 * 277, 77823, 11, 0},
           // The same past the even sides in lanes, 221111 >> 9 = 431, the
           // first divisor of the wheel's stretch from 420: (439, 431 * 2^9)
           // and (512, 189209) are both admissible.
           EdgeCase{"bound past the even sides", 512, 431 * 439, 221111, 2, 0},
           // The walk's 32-bit divisor products, which must saturate, not wrap.
           EdgeCase{"32-bit products", 92962816, 143653009, 268353536, 92962816, 236615825},
           EdgeCase{"32-bit products", 301175513, 1484538112, 2147483647, 301175513, 1785713625},
           // Even factors d * 2^twos of 2^31 or more, whose shift loses bits.
           EdgeCase{"even factors past 2^31", 815460847, 1153351680, 1968812526, 815460847, 1968812527},
           EdgeCase{"even factors past 2^31", 1558052864, 589299713, 2147352576, 1558052864, 2147352577},
           // Bounds of 33, just past the even sides in integers and into their
           // second stretch in lanes: each fails only by its pair
           // (o, 33 * 2^twos).
           EdgeCase{"bound 33", 1024, 3 * 11 * 59, 34048, 2, 0},
           EdgeCase{"bound 33", std::int64_t{1} << 25, 3 * 11 * 53, 1115684864, 2, 0},
           // The even sides' last stretch cut at a prime bound, 251 (8037 >> 5)
           // and 31 (251 >> 3): each fails only by its pair (o, bound * 2^twos)
           // and (2^twos, odd part).
           EdgeCase{"last stretch cut at the bound", 32, 5 * 251, 8037, 2, 0},
           EdgeCase{"last stretch cut at the bound", 8, 3 * 31, 251, 2, 0},
       }) {
    expect_plain_answer(edge);
  }
}

INSTANTIATE_LANE_WIDTHS(FactorPairs);

}  // namespace
