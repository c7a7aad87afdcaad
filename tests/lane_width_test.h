// A test run once for every lane width of the vector divider: each divides
// through that width's own divider, chosen for the program while the test
// runs, and a width the processor lacks is skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#include "lane_divider.h"

class LaneWidthTest : public testing::TestWithParam<LaneWidth> {
 protected:
  void SetUp() override {
    if (!build_has(GetParam())) {
      GTEST_SKIP() << lane_width_name(GetParam())
                   << ": this build does not have them, not being compiled for this target";
    }
    if (!processor_has(GetParam())) {
      GTEST_SKIP() << lane_width_name(GetParam()) << ": this processor, or its operating system, does not run them";
    }
    use_lane_width(GetParam());
  }
  void TearDown() override { use_lane_width(widest_lane_width()); }

  static const LaneDivider& divider() { return chosen_lane_divider(); }
};

#define INSTANTIATE_LANE_WIDTHS(suite)                                    \
  INSTANTIATE_TEST_SUITE_P(Widths, suite, testing::ValuesIn(kLaneWidths), \
                           [](const testing::TestParamInfo<LaneWidth>& info) { return lane_width_name(info.param); })
