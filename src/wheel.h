// The layouts of trial divisors that every lane width shares: the wheel of
// the trial division (after 2, 3, 5 and 7, the numbers prime to 210, in
// stretches of 210) with the search of the stretches in turn, and the odd
// numbers of a stretch of 32 that the vector divider's odd_numbers() tries.
//
// Contract: base + kOddOffsets[k] for an even base and k = 0 ... 15 are the
// 16 odd numbers of [base, base + 32), in order. The divisors
// base + kWheelOffsets[k] for the bases 0, 210, 420,
// ... and the 48 offsets from 11 to 211 are every number above 7 that is
// prime to 210, each once. search_stretches(stretch, base, root) asks
// stretch.lanes(b) for the stretches b = base, base + 210, ... in turn, while
// a stretch's first divisor b + 11 is at most `root`, and returns the first
// whose lanes are not 0; lanes 0, with the base after the last stretch
// asked, when none has any. A lane width writes only its stretch's lanes
// (lane_kernels.h, lane_widths_integers.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The offsets 11 to 211 prime to 210: 48 in every 210 numbers, where the
// numbers prime to 30 are 56.
inline constexpr std::uint32_t kWheelStretch = 210;
inline constexpr std::array<std::uint32_t, 48> kWheelOffsets = [] {
  std::array<std::uint32_t, 48> offsets{};
  std::size_t count = 0;
  for (std::uint32_t offset = 11; offset <= kWheelStretch + 1; ++offset) {
    if (offset % 2 != 0 && offset % 3 != 0 && offset % 5 != 0 && offset % 7 != 0) {
      offsets.at(count++) = offset;
    }
  }
  return offsets;
}();
static_assert(kWheelOffsets.back() == kWheelStretch + 1, "every offset prime to 210 is there");

// The offsets of odd_numbers(): the 16 odd numbers from an even base, of
// its stretch of 32.
inline constexpr std::array<std::uint32_t, 16> kOddOffsets{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31};
inline constexpr std::uint32_t kOddNumbersStretch = 32;
static_assert(kOddOffsets.size() * 2 == kOddNumbersStretch && kOddOffsets.front() == 1 &&
                  kOddOffsets.back() == kOddNumbersStretch - 1,
              "the odd offsets are every odd number of a stretch, in order");

// The first divisor of the stretch at `base`, as the searches compare it
// with the root.
inline constexpr std::uint32_t kFirstWheelOffset = kWheelOffsets[0];

struct WheelDivisors {
  std::uint32_t base;   // of the stretch found
  std::uint64_t lanes;  // bit k: base + kWheelOffsets[k] divides n; 0 when none was found
};
static_assert(kWheelOffsets.size() <= 64, "a stretch's lanes fit WheelDivisors::lanes");

// The wheel search stretch by stretch, from `base` while a stretch's first
// divisor is at most `root`. Stretch::lanes(base) gives a stretch's lanes.
// Always inlined: defined outside a lane width's target region, it would
// otherwise be compiled for the baseline, and could not inline the lanes of
// a width compiled for more.
template <typename Stretch>
[[gnu::always_inline]] inline WheelDivisors search_stretches(const Stretch& stretch, std::uint32_t base,
                                                             std::uint32_t root) {
  for (; base + kFirstWheelOffset <= root; base += kWheelStretch) {
    if (const std::uint64_t lanes = stretch.lanes(base); lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}
