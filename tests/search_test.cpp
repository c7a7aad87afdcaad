#include "search.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

TEST_F(Search, StopsAtTheSecondPassingSplit) {
  // Limit 100, sum 11: x = 2 and x = 3 pass, so x = 4 is never tested.
  search_state.limit = 100;
  examine_sum(11, found.sink());
  EXPECT_EQ(found.text, "");
  EXPECT_EQ(search_state.smaller_addend, 3);
  EXPECT_EQ(search_state.recorded_addend, 2);
}

TEST_F(Search, ProductsPastThirtyTwoBitsAreExact) {
  // At this limit the sum 186913 forms 2147577586 at x = 12299, past 32 bits;
  // its second passing split lies beyond that, at x = 13184.
  search_state.limit = 7233353;
  examine_sum(186913, found.sink());
  EXPECT_EQ(found.text, "");
  EXPECT_EQ(search_state.recorded_addend, 5504);
  EXPECT_EQ(search_state.smaller_addend, 13184);
}

}  // namespace
