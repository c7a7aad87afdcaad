#include "search.h"

#include <gtest/gtest.h>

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

TEST_F(Search, TriesTheLikelySplitsFirstAndStopsAtTheSecondPassingOne) {
  // Limit 1000, sum 95: x = 16, 31, 34 and 37 pass. The even splits whose
  // larger addend may be prime come first, powers of 2 before the rest: 16
  // (95 - 16 = 79) and then 34 (61) settle the sum, so x = 31 is never
  // tested.
  search_state.limit = 1000;
  examine_sum(95, found.sink());
  EXPECT_EQ(found.text, "");
  EXPECT_EQ(search_state.recorded_addend, 16);
  EXPECT_EQ(search_state.smaller_addend, 34);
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

TEST_F(Search, ASumWhoseAscendingSplitsPassThirtyTwoBitsIsSettledExactly) {
  // At this limit the sum 186913 would form 2147577586 at x = 12299, past 32
  // bits, in ascending order; its two passing splits are 5504 and 13184.
  search_state.limit = 7233353;
  examine_sum(186913, found.sink());
  EXPECT_EQ(found.text, "");
  EXPECT_EQ(search_state.recorded_addend, 5504);
  EXPECT_EQ(search_state.smaller_addend, 13184);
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
