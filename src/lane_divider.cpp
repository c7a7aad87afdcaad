// The integer divider, and the choice of the widest divider the processor
// runs.
#include "lane_divider.h"

#include <array>
#include <cassert>
#include <cstddef>

#include "lane_divider_widths.h"

namespace {

constexpr std::array<std::uint32_t, 16> kOddOffsets{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31};

template <typename Number, std::size_t Count>
std::uint32_t dividing_offsets_in(Number n, Number base, const std::array<std::uint32_t, Count>& offsets) {
  std::uint32_t bits = 0;
  for (std::size_t index = 0; index < Count; ++index) {
    if (n % (base + offsets[index]) == 0) {
      bits |= 1U << index;
    }
  }
  return bits;
}

// In 32-bit integers where n fits them: on a 32-bit processor a 64-bit
// remainder is a library call.
template <std::size_t Count>
std::uint32_t dividing_offsets_in_integers(std::uint64_t n, std::uint64_t base,
                                           const std::array<std::uint32_t, Count>& offsets) {
  if (n <= UINT32_MAX && base + offsets.back() <= UINT32_MAX) {
    return dividing_offsets_in(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(base), offsets);
  }
  return dividing_offsets_in(n, base, offsets);
}

}  // namespace

WheelDivisors integer_first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  for (; base + kFirstWheelOffset <= root; base += kWheelStretch) {
    const std::uint32_t lanes = dividing_offsets_in(n, base, kWheelOffsets);
    if (lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}

std::uint32_t integer_odd_numbers(std::uint64_t n, std::uint32_t base) {
  return dividing_offsets_in_integers(n, base, kOddOffsets);
}

const LaneDivider kIntegerLanes{"integers", integer_first_wheel_divisors, integer_odd_numbers};

bool processor_has(LaneWidth width) {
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
      return width == LaneWidth::lanes256 ? __builtin_cpu_supports("avx2") != 0
                                          : __builtin_cpu_supports("avx512f") != 0;
#else
      return false;
#endif
  }
  return false;
}

const LaneDivider& lane_divider(LaneWidth width) {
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

LaneWidth widest_lane_width() {
  for (const LaneWidth width : {LaneWidth::lanes512, LaneWidth::lanes256, LaneWidth::lanes128}) {
    if (processor_has(width)) {
      return width;
    }
  }
  return LaneWidth::integers;
}

const LaneDivider* chosen_divider = &lane_divider(widest_lane_width());

void use_lane_width(LaneWidth width) { chosen_divider = &lane_divider(width); }
