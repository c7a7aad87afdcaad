#include "search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "number_tests.h"
#include "search_state.h"

namespace {

// Collects the pairs as text, through the sink's context.
struct FoundPairs {
  std::string text;

  PairSink sink() {
    return {[](void* context, std::int64_t smaller, std::int64_t larger) {
              static_cast<FoundPairs*>(context)
                  ->text.append("(")
                  .append(std::to_string(smaller))
                  .append(",")
                  .append(std::to_string(larger))
                  .append(")");
            },
            this};
  }
};

class Search : public testing::Test {
 protected:
  FoundPairs found;
};

struct LimitCase {
  std::int32_t limit;
  const char* pairs;
};

class SearchByLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(SearchByLimit, WritesTheSolvedPairsInOrderOfTheirSums) {
  FoundPairs found;
  run_search(GetParam().limit, found.sink());
  EXPECT_EQ(found.text, GetParam().pairs);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, SearchByLimit,
    testing::Values(LimitCase{-2147483647 - 1, ""}, LimitCase{0, ""}, LimitCase{3, ""}, LimitCase{36, ""},
                    LimitCase{37, "(4,13)"}, LimitCase{100, "(4,13)"}, LimitCase{500, "(4,13)(4,61)"},
                    LimitCase{1000, "(4,13)(4,61)(16,73)(32,131)"},
                    LimitCase{2371, "(4,13)(4,61)(16,73)(16,111)(64,73)(67,82)(32,131)(4,229)(32,311)(64,309)"},
                    // A larger limit admits more factor pairs and drops (67,82), then (64,309).
                    LimitCase{2749, "(4,13)(4,61)(16,73)(16,111)(64,73)(32,131)(4,229)(32,311)(64,309)"},
                    LimitCase{6594,
                              "(4,13)(4,61)(16,73)(16,111)(64,73)(32,131)(16,163)(4,181)(64,127)(4,229)"
                              "(8,239)(139,192)(149,188)(32,311)(64,309)"},
                    LimitCase{6595,
                              "(4,13)(4,61)(16,73)(16,111)(64,73)(32,131)(16,163)(4,181)(64,127)(4,229)"
                              "(8,239)(139,192)(149,188)(32,311)"}));

TEST_F(Search, AnEvenLimitAlsoExaminesTheSumAboveIt) {
  // 13 and 15 are not examined, since 11 and 13 are prime.
  run_search(15, found.sink());
  EXPECT_EQ(search_state.half, 11 / 2) << "the last sum examined is 11";
  run_search(16, found.sink());
  EXPECT_EQ(search_state.half, 17 / 2) << "the last sum examined is 17";
}

// The limit + 1 of an even limit is not admissible, so its splits pass with
// no admissible pair at all, as well as with one other than their own: at
// 16 the sum 17 passes at x = 2 (its one admissible pair is (5,6)) and at
// x = 3 (none), and at 34 the sum 35 at x = 2 ((6,11)) and x = 3.
TEST_F(Search, TheSumAboveAnEvenLimitPassesSplitsWithoutTheirOwnPair) {
  for (const auto& [limit, sum] : {std::pair{16, 17}, std::pair{34, 35}}) {
    search_state.limit = limit;
    for (const std::int64_t x : {2, 3}) {
      search_state.smaller_addend = x;
      EXPECT_TRUE(passes_product_test((sum - x) * x)) << "sum " << sum << ", x " << x;
      EXPECT_TRUE(passes_split_product_test((sum - x) * x, sum)) << "sum " << sum << ", x " << x;
    }
    found.text.clear();
    examine_sum(sum, found.sink());
    EXPECT_EQ(found.text, "") << sum;
  }
}

TEST_F(Search, ASumWithTwoPassingSplitsWritesNothing) {
  // Limit 1000, sum 95: x = 16, 31, 34 and 37 pass. At the limit 7233353
  // the sum 186913 passes at x = 5504 and 13184, and would form 2147577586,
  // past 32 bits, at x = 12299 in ascending order.
  for (const auto& [limit, sum] : {std::pair{1000, 95}, std::pair{7233353, 186913}}) {
    search_state.limit = limit;
    examine_sum(sum, found.sink());
    EXPECT_EQ(found.text, "") << sum;
  }
}

TEST_F(Search, ASumWithOnePassingSplitIsWrittenWhicheverComesFirst) {
  // Sum 17 at limit 100: only x = 4 passes. Sum 65 at limit 500: only x = 4.
  // Sum 131 + 32 = 163 at limit 1000: only x = 32.
  for (const auto& [limit, sum, pair] :
       {std::tuple{100, 17, "(4,13)"}, std::tuple{500, 65, "(4,61)"}, std::tuple{1000, 163, "(32,131)"}}) {
    found.text.clear();
    search_state.limit = limit;
    examine_sum(sum, found.sink());
    EXPECT_EQ(found.text, pair) << sum;
  }
}

// Every split the search tries, in the order it tries them, and which of
// them pass: a stand-in for the product test.
struct TriedSplits {
  inline static std::vector<std::int64_t> tried;
  inline static std::vector<std::int64_t> passing;

  static bool passes(std::int64_t /*sum*/, std::int64_t x) {
    tried.push_back(x);
    return std::find(passing.begin(), passing.end(), x) != passing.end();
  }
};

// Whatever the order, each split of a sum is tried once, none left out,
// until a second one passes: sums on both sides of powers of 2 (where the
// passes over even x change octave), below a third of the limit and above;
// at 1000 and 6000 many below a third have multiples that no moved pair
// fails, tried before the rest.
class SearchTries : public Search, public testing::WithParamInterface<std::int32_t> {};

TEST_P(SearchTries, EverySplitOnceUntilTheSecondPasses) {
  search_state.limit = GetParam();
  std::vector<std::int64_t> sums;
  for (std::int64_t sum = 5; sum <= 2101; sum += 2) {
    sums.push_back(sum);
  }
  for (std::int64_t power = 4096; power <= 1 << 16; power *= 2) {
    for (const std::int64_t sum : {2 * power - 5, 2 * power - 3, 2 * power - 1, 2 * power + 1, 2 * power + 3,
                                   2 * power + 5, 4 * power - 3, 4 * power - 1, 4 * power + 1}) {
      sums.push_back(sum);
    }
  }
  for (const std::int64_t sum : sums) {
    if (is_odd_prime(static_cast<std::int32_t>(sum - 2))) {
      continue;  // not a sum the search examines
    }
    SCOPED_TRACE(testing::Message() << "sum " << sum);
    const std::int64_t half = sum / 2;
    std::vector<std::int64_t> every_split;
    for (std::int64_t x = 2; x <= half; ++x) {
      every_split.push_back(x);
    }
    // No split passes: every one is tried, once.
    TriedSplits::tried.clear();
    TriedSplits::passing.clear();
    found.text.clear();
    examine_sum(sum, found.sink(), TriedSplits::passes);
    std::vector<std::int64_t> tried = TriedSplits::tried;
    std::sort(tried.begin(), tried.end());
    ASSERT_EQ(tried, every_split);
    EXPECT_EQ(found.text, "");
    // One passes, the largest or the smallest split: every one is tried, and
    // that one is written.
    for (const std::int64_t only : {half, std::int64_t{2}}) {
      TriedSplits::tried.clear();
      TriedSplits::passing = {only};
      found.text.clear();
      examine_sum(sum, found.sink(), TriedSplits::passes);
      EXPECT_EQ(TriedSplits::tried.size(), every_split.size());
      std::string pair = "(";
      pair.append(std::to_string(only)).append(",").append(std::to_string(sum - only)).append(")");
      EXPECT_EQ(found.text, pair);
    }
    // Two pass: the sum is dropped at the second, which ends the tries.
    if (half > 2) {
      TriedSplits::tried.clear();
      TriedSplits::passing = {2, half};
      found.text.clear();
      examine_sum(sum, found.sink(), TriedSplits::passes);
      EXPECT_EQ(found.text, "");
      const auto last = TriedSplits::tried.back();
      EXPECT_TRUE(last == 2 || last == half);
      EXPECT_EQ(std::count(TriedSplits::tried.begin(), TriedSplits::tried.end(), 2) +
                    std::count(TriedSplits::tried.begin(), TriedSplits::tried.end(), half),
                2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, SearchTries, testing::Values(2147483647, 1000, 6000));

// A sum whose sum - 2 is prime is not one to examine, which a debug build
// checks; and what the search knows of the sums it examines never reaches
// the product test, which reads only the limit and the smaller addend. At
// the limit 100 with x = 2, 18 passes: (2,9) has the admissible sum 11, and
// (3,6) the sum 9, whose 9 - 2 = 7 is prime.
TEST(SearchDeathTest, ExaminesOnlySumsWhoseSumMinus2IsNotPrimeAndTellsTheProductTestNothing) {
  search_state.limit = 100;
  FoundPairs found;
  EXPECT_DEBUG_DEATH(examine_sum(9, found.sink()), "is_odd_prime");
  search_state.smaller_addend = 2;
  EXPECT_TRUE(passes_product_test(18));
  examine_sum(17, found.sink());
  search_state.smaller_addend = 2;
  EXPECT_TRUE(passes_product_test(18));
  EXPECT_EQ(found.text, "(4,13)");
}

// The splits in plain ascending order, with the same product test: the pair
// of the sum, or "" when none or more than one split passes.
std::string pair_in_ascending_order(std::int64_t sum) {
  std::int64_t passing = 0;
  for (std::int64_t x = 2; x <= sum / 2; ++x) {
    search_state.smaller_addend = x;
    if (passes_product_test((sum - x) * x)) {
      if (passing != 0) {
        return "";
      }
      passing = x;
    }
  }
  if (passing == 0) {
    return "";
  }
  std::string pair = "(";
  pair.append(std::to_string(passing)).append(",").append(std::to_string(sum - passing)).append(")");
  return pair;
}

TEST(SearchOrder, GivesTheAscendingLoopsPairForEverySumUpToABoundAndAtTheTopOfTheRange) {
  struct Range {
    std::int32_t limit;
    std::int64_t first_sum;
    std::int64_t last_sum;
  };
  // Every sum up to 20001, the one above the even limit included; and the
  // sums closest to 2^31, at the largest limit.
  for (const auto& [limit, first_sum, last_sum] :
       {Range{20000, 5, 20001}, Range{2147483647, 2147483647 - 2000, 2147483647}}) {
    for (std::int64_t sum = first_sum | 1; sum <= last_sum; sum += 2) {
      if (is_odd_prime(static_cast<std::int32_t>(sum - 2))) {
        continue;
      }
      search_state.limit = limit;
      const std::string ascending = pair_in_ascending_order(sum);
      FoundPairs found;
      examine_sum(sum, found.sink());
      ASSERT_EQ(found.text, ascending) << "sum " << sum << " at limit " << limit;
    }
  }
}

}  // namespace
