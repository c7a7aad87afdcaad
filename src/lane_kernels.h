// The vector divider's two searches, written once over a lane width's
// primitives, in the way simdjson writes its kernels: a width's file defines
// its primitives and includes this header inside its target region, so
// that these loops are compiled for that width's instructions and inline
// its primitives.
//
// A width W provides, for Real = float and double:
//   W::splat(Real), W::load(const Real*)
//                                   a register of Real lanes, all the same or
//                                   from memory
//   W::splat_whole(std::int32_t)    a register of float lanes, all the whole
//                                   number converted in the lanes, to nearest
//   W::whole_quotients(n, divisors) bit k set where the k-th quotient
//                                   n / divisor is whole (one IEEE division
//                                   a lane, exact below kExactInFloat and
//                                   kExactInDouble: exact_division.h)
//   W::kChecksRemainders            whether it has, and uses:
//   W::divisors_by_remainder(n, fl(n), base, offsets)
//                                   bit k set where base + offsets[k]
//                                   divides n < 2^32, for divisors above
//                                   n / 2^kRemainderCheckShift: a float
//                                   division a lane and its remainder
//                                   checked in 32-bit lanes
//                                   (exact_division.h)
// Contract: wheel_search<W>() and odd_numbers_in<W>() answer exactly as
// lane_widths.h's first_wheel_divisors() and odd_numbers() promise, the
// offsets taken from kWheelOffsets and kOddOffsets. Everything here is a
// template of the width in an unnamed namespace, so that each width's file
// has its own copy, compiled for its instructions only. A width's file
// gives odd_numbers_in() the integer path for dividends beyond its exact
// lanes, and includes the headers below before its target region, so that
// including them here adds nothing inside it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "exact_division.h"
#include "sse2_scalars.h"
#include "wheel.h"

// Unnamed on purpose: each width's file has its own copy of every kernel,
// compiled for that width's instructions, which none may share.
namespace {  // NOLINT(cert-dcl59-cpp)

// A width's register of Real lanes.
template <typename Width, typename Real>
using RegisterOf = decltype(Width::splat(Real{}));

// Offsets as Reals, in lane order.
template <typename Real, std::size_t Count>
constexpr std::array<Real, Count> offsets_as(const std::array<std::uint32_t, Count>& offsets) {
  std::array<Real, Count> reals{};
  for (std::size_t index = 0; index < Count; ++index) {
    reals[index] = static_cast<Real>(offsets[index]);
  }
  return reals;
}

// n < 2^52 in every double lane, made in the lanes themselves: the double
// whose bits are those of 2^52 with n in its mantissa is 2^52 + n exactly,
// and taking 2^52 away is exact. No scalar conversion is made, which a
// 32-bit x86 build would make on the x87, through memory. There the
// compiler would also fold the two splats' difference into one scalar
// subtraction on the x87, and move n's halves to the lanes through memory,
// which the processor cannot forward: the double is made in SSE2 registers
// from the halves (sse2_scalars.h), and then spread.
template <typename Width>
[[gnu::always_inline]] inline RegisterOf<Width, double> whole_in_double_lanes(std::uint64_t n) {
#if ZEMBROVIK_X87_SCALARS
  return Width::splat(_mm_cvtsd_f64(sse2_whole_double(n)));
#else
  constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000;
  constexpr double kTwoTo52 = 4503599627370496.0;
  return Width::splat(std::bit_cast<double>(kTwoTo52Bits | n)) - Width::splat(kTwoTo52);
#endif
}

// A whole number in every Real lane, converted in the lanes themselves, as
// static_cast would (floats to nearest, exact below 2^24; doubles exactly,
// below 2^52): a 32-bit x86 build would convert it on the x87, through
// memory, once a stretch. Floats take it below 2^31.
template <typename Width, typename Real>
[[gnu::always_inline]] inline RegisterOf<Width, Real> whole_in_lanes(std::uint64_t n) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return Width::splat_whole(static_cast<std::int32_t>(n));
  } else {
    return whole_in_double_lanes<Width>(n);
  }
}

// Bit i set where base + offsets[i] divides n, for every offset at once:
// as many registers as the offsets fill.
template <typename Width, typename Real, std::size_t Count>
[[gnu::always_inline]] inline std::uint64_t dividing_offsets(RegisterOf<Width, Real> dividend,
                                                             RegisterOf<Width, Real> start,
                                                             const std::array<Real, Count>& offsets) {
  constexpr std::size_t kLanes = sizeof(RegisterOf<Width, Real>) / sizeof(Real);
  static_assert(Count % kLanes == 0 && Count <= 64);
  std::uint64_t bits = 0;
#pragma GCC unroll 8
  for (std::size_t first = 0; first < Count; first += kLanes) {
    bits |= std::uint64_t{Width::whole_quotients(dividend, start + Width::load(offsets.data() + first))} << first;
  }
  return bits;
}

// A stretch's lanes where each quotient is exact in Real lanes.
template <typename Width, typename Real>
struct WholeQuotientStretch {
  static constexpr auto kOffsets = offsets_as<Real>(kWheelOffsets);
  RegisterOf<Width, Real> dividend;

  std::uint64_t lanes(std::uint32_t base) const {
    return dividing_offsets<Width, Real>(dividend, whole_in_lanes<Width, Real>(base), kOffsets);
  }
};

// A stretch's lanes from kExactInFloat on, for divisors above n / 2^21:
// float lanes with their remainders checked in 32-bit integer lanes.
template <typename Width>
struct RemainderStretch {
  static constexpr auto kOffsets = kWheelOffsets;
  static constexpr std::size_t kLanes = sizeof(RegisterOf<Width, float>) / sizeof(float);
  static_assert(kOffsets.size() % kLanes == 0);
  std::uint32_t n;
  RegisterOf<Width, float> dividend;

  std::uint64_t lanes(std::uint32_t base) const {
    std::uint64_t bits = 0;
#pragma GCC unroll 8
    for (std::size_t first = 0; first < kOffsets.size(); first += kLanes) {
      bits |= std::uint64_t{Width::divisors_by_remainder(n, dividend, base, kOffsets.data() + first)} << first;
    }
    return bits;
  }
};

template <typename Width, typename Real>
WheelDivisors wheel_search_in(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  return search_stretches(WholeQuotientStretch<Width, Real>{whole_in_lanes<Width, Real>(n)}, base, root);
}

// Floats below kExactInFloat, doubles above it. A width that checks
// remainders takes doubles only up to the divisors whose check would not be
// exact (at most n / 2^21), then floats with the check: a stretch whose first
// divisor lies above n / 2^21 has all its divisors there. Divisors that a
// float cannot hold (a root near 2^24, far beyond any search's) stay in
// doubles.
template <typename Width>
WheelDivisors wheel_search(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  if (n < kExactInFloat) {
    return wheel_search_in<Width, float>(n, base, root);
  }
  if constexpr (!Width::kChecksRemainders) {
    return wheel_search_in<Width, double>(n, base, root);
  } else {
    if (root >= kExactInFloat / 2) {
      return wheel_search_in<Width, double>(n, base, root);
    }
    const std::uint32_t last_in_doubles = n >> kRemainderCheckShift;
    const WheelDivisors in_doubles =
        wheel_search_in<Width, double>(n, base, root < last_in_doubles ? root : last_in_doubles);
    if (in_doubles.lanes != 0 || in_doubles.base + kFirstWheelOffset > root) {
      return in_doubles;
    }
    return search_stretches(RemainderStretch<Width>{n, Width::splat(static_cast<float>(n))}, in_doubles.base, root);
  }
}

// A base that a float cannot hold only meets an n below it: divisors above
// n divide nothing but 0, and their quotients stay below 1 however they
// round. From kExactInDouble on, n is divided by beyond_exact_lanes, the
// integer path, which answers as odd_numbers() promises.
template <typename Width, std::uint32_t (*beyond_exact_lanes)(std::uint64_t n, std::uint32_t base)>
std::uint32_t odd_numbers_in(std::uint64_t n, std::uint32_t base) {
  if (n < kExactInFloat) {
    static constexpr auto kOffsets = offsets_as<float>(kOddOffsets);
    return static_cast<std::uint32_t>(
        dividing_offsets<Width, float>(whole_in_lanes<Width, float>(n), whole_in_lanes<Width, float>(base), kOffsets));
  }
  if (n < kExactInDouble) {
    static constexpr auto kOffsets = offsets_as<double>(kOddOffsets);
    return static_cast<std::uint32_t>(dividing_offsets<Width, double>(whole_in_lanes<Width, double>(n),
                                                                      whole_in_lanes<Width, double>(base), kOffsets));
  }
  return beyond_exact_lanes(n, base);
}

}  // namespace
