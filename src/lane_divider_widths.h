// The lane widths' own dividers, for the files of the vector divider only:
// each width's file defines its divider, lane_divider.cpp chooses among
// them, and every width takes the integer path for dividends beyond its
// exact lanes.
#pragma once

#include <cstdint>

#include "lane_divider.h"

extern const LaneDivider kIntegerLanes;
#if ZEMBROVIK_DIVIDES_IN_LANES
extern const LaneDivider k128BitLanes;
#endif
#if ZEMBROVIK_HAS_WIDE_LANES
extern const LaneDivider k256BitLanes;
extern const LaneDivider k512BitLanes;
#endif

WheelDivisors integer_first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root);
std::uint32_t integer_odd_numbers(std::uint64_t n, std::uint32_t base);

// The first divisor of the stretch at `base`, as the searches compare it
// with the root.
inline constexpr std::uint32_t kFirstWheelOffset = kWheelOffsets[0];

// The end of one step of a wheel search over several stretches at once:
// `lanes` holds 8 bits for each stretch from `base`, the first stretch in
// its lowest byte. False when no stretch of the step has a divisor, and the
// search goes on; otherwise `found` is the first stretch that has one, or
// none when that stretch already lies beyond the root (and so do the later
// ones).
inline bool ends_wheel_search(std::uint64_t lanes, std::uint32_t base, std::uint32_t root, WheelDivisors& found) {
  if (lanes == 0) {
    return false;
  }
  const int stretch = __builtin_ctzll(lanes) / 8;
  const std::uint32_t at = base + kWheelStretch * static_cast<std::uint32_t>(stretch);
  found = {at, at + kFirstWheelOffset <= root ? static_cast<std::uint32_t>(lanes >> (8 * stretch)) & 0xFFU : 0U};
  return true;
}
