// The program's predicates against their plain form: any shortcut that
// changes a result fails here, in every lane width of the vector divider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lane_width_test.h"
#include "number_tests.h"
#include "plain_number_tests.h"
#include "search.h"
#include "search_state.h"

namespace {

class Differential : public LaneWidthTest {};

TEST_P(Differential, OddPrimeTestAgreesWithThePlainForm) {
  for (std::int32_t x = 3; x < 300000; x += 2) {
    ASSERT_EQ(is_odd_prime(x), plain_is_odd_prime(x)) << x;
  }
  for (std::int32_t x = 2147483647; x > 2147483647 - 20000; x -= 2) {
    ASSERT_EQ(is_odd_prime(x), plain_is_odd_prime(x)) << x;
  }
  // Products of two primes from 500 on, whose smaller prime lies on either
  // side of every edge between the stretches the trial division tries
  // together.
  std::vector<std::int32_t> primes;
  for (std::int32_t candidate = 501; candidate < 6000; candidate += 2) {
    if (plain_is_odd_prime(candidate)) {
      primes.push_back(candidate);
    }
  }
  for (std::size_t index = 0; index < primes.size(); ++index) {
    for (std::size_t other = index; other < std::min(primes.size(), index + 3); ++other) {
      const std::int32_t product = primes[index] * primes[other];
      ASSERT_FALSE(is_odd_prime(product)) << primes[index] << " * " << primes[other];
    }
  }
}

void expect_same_product_test(std::int32_t limit, std::int64_t smaller_addend, std::int64_t product) {
  search_state.limit = limit;
  search_state.smaller_addend = smaller_addend;
  ASSERT_EQ(passes_product_test(product), plain_passes_product_test<std::int64_t>(product, limit, smaller_addend))
      << "limit " << limit << ", smaller addend " << smaller_addend << ", product " << product;
}

const std::int32_t kLimits[] = {-1, 0, 4, 5, 6, 16, 17, 100, 101, 1000, 2371, 65537, 1000000, 2147483647};
const std::int32_t kSmallerAddends[] = {2, 3, 4, 5, 7, 13, 40, 200, 5000};

TEST_P(Differential, ProductTestAgreesOnEverySmallProduct) {
  for (const std::int32_t limit : kLimits) {
    for (const std::int32_t smaller_addend : kSmallerAddends) {
      for (std::int32_t product = 0; product <= 8000; ++product) {
        expect_same_product_test(limit, smaller_addend, product);
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesOnProductsWithManyDivisors) {
  // Hundreds of factor pairs each: long scans and many pairs to settle.
  for (const std::int32_t product : {720720, 1441440, 3603600, 36756720, 73513440, 735134400, 2095133040}) {
    for (const std::int32_t limit : kLimits) {
      for (const std::int32_t smaller_addend : kSmallerAddends) {
        expect_same_product_test(limit, smaller_addend, product);
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesOnTheSplitsOfLargeSums) {
  // The products the search forms, including splits whose smaller addend
  // does not divide a neighbouring product.
  for (const std::int32_t sum : {99999, 100001, 999999, 1000001, 4999999}) {
    for (std::int32_t smaller_addend = 2; smaller_addend < 400; ++smaller_addend) {
      const std::int32_t product = (sum - smaller_addend) * smaller_addend;
      for (const std::int32_t limit : {sum - 1, sum, 2 * sum}) {
        expect_same_product_test(limit, smaller_addend, product);
        expect_same_product_test(limit, smaller_addend + 1, product);
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesOnProductsOf32BitsAndMore) {
  // The splits around the first product past 2^32 of each sum, and beyond.
  for (const std::int64_t sum : {131073LL, 186913LL, 1000001LL, 4999999LL, 2147483647LL}) {
    const auto first_past = static_cast<std::int64_t>(
        (static_cast<double>(sum) -
         std::sqrt(static_cast<double>(sum) * static_cast<double>(sum) - 4.0 * 4294967296.0)) /
        2.0);
    for (std::int64_t smaller_addend = std::max<std::int64_t>(2, first_past - 40); smaller_addend < first_past + 40;
         ++smaller_addend) {
      const std::int64_t product = (sum - smaller_addend) * smaller_addend;
      for (const std::int64_t limit : {sum - 1, sum, std::min<std::int64_t>(2 * sum, 2147483647)}) {
        expect_same_product_test(static_cast<std::int32_t>(limit), smaller_addend, product);
        expect_same_product_test(static_cast<std::int32_t>(limit), smaller_addend + 1, product);
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesAroundTheEndOfExactDivisionInDoubles) {
  // Products just below 2^52 are divided in double precision, from 2^52 on
  // as integers.
  for (std::int64_t product = (std::int64_t{1} << 52) - 20; product <= (std::int64_t{1} << 52) + 20; product += 2) {
    expect_same_product_test(2147483647, 2, product);
  }
}

TEST_P(Differential, ProductTestAgreesOnProductsOfEveryOctaveUpTo2To60) {
  // Splits of sums near the largest limit whose products fall in each
  // octave, judged with the split's own addend, one below it and one above,
  // against the definition applied to the factored addends.
  constexpr std::int64_t kLimit = 2147483647;
  for (int octave = 33; octave <= 60; ++octave) {
    for (const std::int64_t sum : {kLimit, kLimit - 66, std::int64_t{1717986917}}) {
      const std::int64_t target = std::int64_t{1} << octave;
      const auto around = static_cast<std::int64_t>(
          (static_cast<double>(sum) -
           std::sqrt(static_cast<double>(sum) * static_cast<double>(sum) - 4.0 * static_cast<double>(target))) /
          2.0);
      for (std::int64_t smaller = std::max<std::int64_t>(2, around); smaller < around + 3; ++smaller) {
        const std::int64_t larger = sum - smaller;
        for (const std::int64_t addend : {smaller - 1, smaller, smaller + 1}) {
          if (addend < 2) {
            continue;
          }
          search_state.limit = static_cast<std::int32_t>(kLimit);
          search_state.smaller_addend = addend;
          ASSERT_EQ(passes_product_test(smaller * larger),
                    plain_passes_product_test_of(smaller, larger, kLimit, addend))
              << "sum " << sum << ", split " << smaller << ", addend " << addend;
        }
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesOnTheFirstSplitsOfSumsAtTheLargestLimit) {
  // The products the search itself forms at the limit 2147483647.
  constexpr std::int64_t kLimit = 2147483647;
  for (const std::int64_t sum :
       {kLimit, kLimit - 2, std::int64_t{1073741827}, std::int64_t{1000000001}, std::int64_t{536870913}}) {
    for (std::int64_t smaller = 2; smaller < 60; ++smaller) {
      search_state.limit = static_cast<std::int32_t>(kLimit);
      search_state.smaller_addend = smaller;
      ASSERT_EQ(passes_product_test(smaller * (sum - smaller)),
                plain_passes_product_test_of(smaller, sum - smaller, kLimit, smaller))
          << "sum " << sum << ", split " << smaller;
    }
  }
}

TEST_P(Differential, ProductTestAgreesAroundTheEndOfExactDivisionInFloats) {
  // Factoring and the settling of waiting sums divide in floats below 2^24
  // and in doubles from there: splits whose larger addend and pair sums
  // fall on both sides of it.
  constexpr std::int32_t kExactInFloat = 1 << 24;
  for (const std::int32_t sum : {kExactInFloat - 1, kExactInFloat + 1, kExactInFloat + 201}) {
    for (std::int32_t smaller_addend = 2; smaller_addend < 400; ++smaller_addend) {
      const std::int64_t product = std::int64_t{sum - smaller_addend} * smaller_addend;
      for (const std::int32_t limit : {sum, 2 * sum}) {
        expect_same_product_test(limit, smaller_addend, product);
      }
    }
  }
}

TEST_P(Differential, ProductTestAgreesWhereManyPairsWaitToBeSettled) {
  // Products with the most pairs whose prime test the quick stage leaves
  // open: more than the waiting room holds, so later ones are settled at once.
  struct WaitingCase {
    std::int32_t limit;
    std::int64_t smaller_addend;
    std::int64_t product;
  };
  for (const auto& [limit, smaller_addend, product] :
       {WaitingCase{200000, 2871, 445102614}, WaitingCase{200000, 2401, 225857268}, WaitingCase{200000, 2678, 76138218},
        WaitingCase{200000, 2943, 72185904}, WaitingCase{2147483647, 2, 272286787181642},
        WaitingCase{2147483647, 2, 118981337752202},
        // The most pairs left open at once at the limit 10^6: 33, 26 and 22.
        WaitingCase{1000000, 43, 14308164}, WaitingCase{1000000, 81, 14308164}, WaitingCase{1000000, 148, 13918068},
        WaitingCase{1000000, 3, 2766564}, WaitingCase{1000000, 37, 2766564}}) {
    for (const std::int64_t addend : {smaller_addend, smaller_addend + 1}) {
      expect_same_product_test(limit, addend, product);
    }
  }
}

using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;

Pairs search_pairs(void (*search)(std::int32_t, PairSink), std::int32_t limit) {
  Pairs pairs;
  search(limit, {[](void* context, std::int64_t smaller, std::int64_t larger) {
                   static_cast<Pairs*>(context)->emplace_back(smaller, larger);
                 },
                 &pairs});
  return pairs;
}

TEST_P(Differential, SearchAgreesWithThePlainSearch) {
  std::vector<std::int32_t> limits;
  for (std::int32_t limit = -3; limit <= 3000; ++limit) {
    limits.push_back(limit);
  }
  limits.insert(limits.end(), {6594, 6595, 10000, 30001, 100000});
  for (const std::int32_t limit : limits) {
    ASSERT_EQ(search_pairs(run_search, limit), search_pairs(plain_run_search, limit)) << "limit " << limit;
  }
}

std::string read_fixture(const char* name) {
  std::ifstream fixture(std::string(ZEMBROVIK_FIXTURES "/") + name, std::ios::binary);
  EXPECT_TRUE(fixture) << name << " missing";
  return {std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
}

std::string lines_of(const Pairs& pairs) {
  std::string lines;
  for (const auto& [smaller, larger] : pairs) {
    lines.append("(").append(std::to_string(smaller)).append(",").append(std::to_string(larger)).append(")\r\n");
  }
  return lines;
}

TEST(DifferentialInTheProgramsWidth, SearchToTenMillionGivesTheReferenceSearchsLines) {
  // Made by fixtures/reference_search.cpp, which applies the definition with
  // a sieve (the plain search would take days at this limit) and gives the
  // plain search's lines at 10^6. Only in the width the program chooses: the
  // search to 10^6 runs in every width, and this one takes half a minute.
  const char* emulated = std::getenv("ZEMBROVIK_UNDER_EMULATOR");
  if (emulated != nullptr && *emulated == '1') {
    GTEST_SKIP() << "under qemu this search takes about half an hour; the same code runs it natively";
  }
  EXPECT_EQ(lines_of(search_pairs(run_search, 10000000)), read_fixture("pairs_to_10000000.txt"));
}

TEST_P(Differential, SearchToAMillionGivesThePlainSearchsLines) {
  // The plain search's output at this limit (it takes a while to make), one
  // line a pair as in the results file.
  EXPECT_EQ(lines_of(search_pairs(run_search, 1000000)), read_fixture("pairs_to_1000000.txt"));
}

INSTANTIATE_LANE_WIDTHS(Differential);

}  // namespace
