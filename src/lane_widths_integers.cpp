// The vector divider without lanes: one integer remainder a divisor, in 32
// bits where the dividend fits them. Every target has it, and the widths
// with lanes take it for dividends beyond their exact range.
#include <array>
#include <cstddef>

#include "lane_widths.h"

namespace {

// Bit k set where the divisor base + offsets[k], up to `last`, divides n:
// each is a division of its own, so none past `last` is tried.
template <typename Number, std::size_t Count>
std::uint64_t dividing_offsets_in(Number n, Number base, const std::array<std::uint32_t, Count>& offsets, Number last) {
  std::uint64_t bits = 0;
  for (std::size_t index = 0; index < Count && base + offsets[index] <= last; ++index) {
    if (n % (base + offsets[index]) == 0) {
      bits |= std::uint64_t{1} << index;
    }
  }
  return bits;
}

// In 32-bit integers where n fits them: on a 32-bit processor a 64-bit
// remainder is a library call.
template <std::size_t Count>
std::uint32_t dividing_offsets_in_integers(std::uint64_t n, std::uint64_t base,
                                           const std::array<std::uint32_t, Count>& offsets) {
  const std::uint64_t last = base + offsets.back();
  if (n <= UINT32_MAX && last <= UINT32_MAX) {
    return static_cast<std::uint32_t>(dividing_offsets_in(
        static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(base), offsets, static_cast<std::uint32_t>(last)));
  }
  return static_cast<std::uint32_t>(dividing_offsets_in(n, base, offsets, last));
}

// A stretch's divisors up to the root, each a division of its own.
struct IntegerStretch {
  std::uint32_t n;
  std::uint32_t root;

  std::uint64_t lanes(std::uint32_t base) const { return dividing_offsets_in(n, base, kWheelOffsets, root); }
};

WheelDivisors first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  return search_stretches(IntegerStretch{n, root}, base, root);
}

}  // namespace

std::uint32_t integer_odd_numbers(std::uint64_t n, std::uint32_t base) {
  return dividing_offsets_in_integers(n, base, kOddOffsets);
}

const LaneDivider kIntegerLanes{"integers", first_wheel_divisors, integer_odd_numbers};
