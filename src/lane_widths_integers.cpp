// The vector divider without lanes: one integer remainder a divisor, in 32
// bits where the dividend fits them. Every target has it, and the widths
// with lanes take it for dividends beyond their exact range.
#include <array>
#include <cstddef>

#include "lane_widths.h"

namespace {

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

// Each divisor costs a division of its own here, so a stretch is only
// tried up to the root.
WheelDivisors first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  for (; base + kFirstWheelOffset <= root; base += kWheelStretch) {
    std::uint64_t lanes = 0;
    for (std::size_t index = 0; index < kWheelOffsets.size() && base + kWheelOffsets[index] <= root; ++index) {
      if (n % (base + kWheelOffsets[index]) == 0) {
        lanes |= std::uint64_t{1} << index;
      }
    }
    if (lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}

}  // namespace

std::uint32_t integer_odd_numbers(std::uint64_t n, std::uint32_t base) {
  return dividing_offsets_in_integers(n, base, kOddOffsets);
}

const LaneDivider kIntegerLanes{"integers", first_wheel_divisors, integer_odd_numbers};
