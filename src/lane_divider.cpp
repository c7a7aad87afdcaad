// The choice of the widest lane width the processor runs.
#include "lane_divider.h"

#include <algorithm>
#include <cassert>

bool processor_has(LaneWidth width) noexcept {
  switch (width) {
    case LaneWidth::integers:
      return true;
    case LaneWidth::lanes128:
      return kDividesInLanes;
    case LaneWidth::lanes256:
    case LaneWidth::lanes512:
#if ZEMBROVIK_HAS_WIDE_LANES
      // Both the processor's features and the operating system's support
      // for their registers (XGETBV), as the compiler's run-time checks.
      __builtin_cpu_init();
      return width == LaneWidth::lanes256 ? static_cast<bool>(__builtin_cpu_supports("avx2"))
                                          : static_cast<bool>(__builtin_cpu_supports("avx512f"));
#else
      return false;
#endif
  }
  return false;
}

const LaneDivider& lane_divider(LaneWidth width) noexcept {
  assert(processor_has(width));
  switch (width) {
#if ZEMBROVIK_DIVIDES_IN_LANES
    case LaneWidth::lanes128:
      return k128BitLanes;
#endif
#if ZEMBROVIK_HAS_WIDE_LANES
    case LaneWidth::lanes256:
      return k256BitLanes;
    case LaneWidth::lanes512:
      return k512BitLanes;
#endif
    default:
      return kIntegerLanes;
  }
}

LaneWidth widest_lane_width() noexcept {
  return *std::find_if(kLaneWidths.rbegin(), kLaneWidths.rend(), processor_has);
}

const char* lane_width_name(LaneWidth width) noexcept {
  switch (width) {
    case LaneWidth::integers:
      return "integers";
    case LaneWidth::lanes128:
      return "lanes128";
    case LaneWidth::lanes256:
      return "lanes256";
    case LaneWidth::lanes512:
      return "lanes512";
  }
  return "unknown";
}

const LaneDivider* chosen_divider = &lane_divider(widest_lane_width());

void use_lane_width(LaneWidth width) { chosen_divider = &lane_divider(width); }
