// The vector divider for the eight divisors of a stretch of the wheel.
#include "exact_division.h"

#include <cstddef>

namespace {

template <typename Real>
constexpr Real offset(std::size_t index) {
  return static_cast<Real>(kWheelOffsets[index]);
}

// The lanes of one 16-byte register for each precision: the offsets of the
// eight divisors and the bit that stands for each, as constants of the
// program, and the number that rounds a quotient to a whole number.
template <typename Real>
struct WheelLanes;

template <>
struct WheelLanes<float> {
  typedef float Reals __attribute__((vector_size(16)));
  typedef std::int32_t Flags __attribute__((vector_size(16)));
  static constexpr std::size_t kGroups = 2;
  static constexpr Reals kOffsets[kGroups] = {{offset<float>(0), offset<float>(1), offset<float>(2), offset<float>(3)},
                                              {offset<float>(4), offset<float>(5), offset<float>(6), offset<float>(7)}};
  static constexpr Flags kBits[kGroups] = {{1, 2, 4, 8}, {16, 32, 64, 128}};
  // 2^23: adding it and taking it away again rounds a float from 0 up to
  // 2^23 to a whole number. A quotient of n < 2^24 by d >= 7 is below that.
  static constexpr float kRounder = 8388608.0F;
};

template <>
struct WheelLanes<double> {
  typedef double Reals __attribute__((vector_size(16)));
  typedef std::int64_t Flags __attribute__((vector_size(16)));
  static constexpr std::size_t kGroups = 4;
  static constexpr Reals kOffsets[kGroups] = {{offset<double>(0), offset<double>(1)},
                                              {offset<double>(2), offset<double>(3)},
                                              {offset<double>(4), offset<double>(5)},
                                              {offset<double>(6), offset<double>(7)}};
  static constexpr Flags kBits[kGroups] = {{1, 2}, {4, 8}, {16, 32}, {64, 128}};
  // 2^52, the same for doubles, whose quotients of n < 2^52 are below it.
  static constexpr double kRounder = 4503599627370496.0;
};

// All eight quotients at once, lane by lane; a quotient is whole exactly
// when rounding it to a whole number leaves it as it is.
template <typename Real>
std::uint32_t dividing_lanes(Real n, Real base) {
  using Lanes = WheelLanes<Real>;
  using Reals = typename Lanes::Reals;
  static_assert(Lanes::kGroups * sizeof(Reals) / sizeof(Real) == kWheelOffsets.size());
  const Reals numerator = Reals{} + n;
  const Reals start = Reals{} + base;
  typename Lanes::Flags found{};
  for (std::size_t group = 0; group < Lanes::kGroups; ++group) {
    const Reals quotient = numerator / (start + Lanes::kOffsets[group]);
    const Reals rounded = (quotient + Lanes::kRounder) - Lanes::kRounder;
    found |= (rounded == quotient) & Lanes::kBits[group];
  }
  std::uint32_t bits = 0;
  for (std::size_t lane = 0; lane < sizeof(found) / sizeof(found[0]); ++lane) {
    bits |= static_cast<std::uint32_t>(found[lane]);
  }
  return bits;
}

std::uint32_t dividing_divisors_in_integers(std::uint32_t n, std::uint32_t base) {
  std::uint32_t bits = 0;
  for (std::size_t index = 0; index < kWheelOffsets.size(); ++index) {
    if (n % (base + kWheelOffsets[index]) == 0) {
      bits |= 1U << index;
    }
  }
  return bits;
}

}  // namespace

std::uint32_t dividing_wheel_divisors(std::uint32_t n, std::uint32_t base) {
  assert(base % kWheelStretch == 0 && base < (std::uint32_t{1} << 31));
  if constexpr (kHasVectorDivider) {
    // A base that a float cannot hold only meets an n below it: divisors
    // above n divide nothing but 0, and their quotients stay below 1 however
    // they round.
    if (n < kExactInFloat) {
      return dividing_lanes(static_cast<float>(n), static_cast<float>(base));
    }
    return dividing_lanes(static_cast<double>(n), static_cast<double>(base));
  }
  return dividing_divisors_in_integers(n, base);
}
