// The vector divider in 128-bit lanes (SSE2, 64-bit ARM's NEON): four
// floats or two doubles a division, written with the compiler's vector
// types. This file holds the width's primitives; the searches are
// lane_kernels.h's, compiled for the target's own baseline, or on 32-bit
// x86 for SSE2, and run there once the processor has been found to have it.
#include <cstring>

#include "lane_widths.h"

// SSE2's own instructions, in the baseline or in the target region.
#if defined(__SSE2__) || ZEMBROVIK_X86_32_LANES
#define ZEMBROVIK_SSE2_LANES 1
#include <emmintrin.h>
#else
#define ZEMBROVIK_SSE2_LANES 0
#endif

#if ZEMBROVIK_DIVIDES_IN_LANES

#if ZEMBROVIK_X86_32_LANES
ZEMBROVIK_BEGIN_TARGET("sse2")
#endif

namespace {

typedef float Floats __attribute__((vector_size(16)));
typedef std::int32_t FloatFlags __attribute__((vector_size(16)));
typedef double Doubles __attribute__((vector_size(16)));
typedef std::int64_t DoubleFlags __attribute__((vector_size(16)));

// Bit k for each lane k whose flag is set (all ones).
std::uint32_t lane_bits(FloatFlags flags) {
#if ZEMBROVIK_SSE2_LANES
  return static_cast<std::uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(flags)));
#else
  return static_cast<std::uint32_t>((flags[0] & 1) | (flags[1] & 2) | (flags[2] & 4) | (flags[3] & 8));
#endif
}

std::uint32_t lane_bits(DoubleFlags flags) {
#if ZEMBROVIK_SSE2_LANES
  return static_cast<std::uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(flags)));
#else
  return static_cast<std::uint32_t>((flags[0] & 1) | (flags[1] & 2));
#endif
}

ZEMBROVIK_IEEE_DIVISION_BEGIN

struct Lanes128 {
  // A stretch of the wheel is 12 float registers, or 24 double ones.
  // Doubles from 2^24 on: a remainder check in float lanes measured a third
  // slower with SSE2, which has no 32-bit lane multiply.
  static constexpr bool kChecksRemainders = false;

  static Floats splat(float value) { return Floats{} + value; }
  static Doubles splat(double value) { return Doubles{} + value; }
  static Floats splat_whole(std::int32_t value) { return __builtin_convertvector(FloatFlags{} + value, Floats); }
  static Floats load(const float* values) {
    Floats lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
  }
  static Doubles load(const double* values) {
    Doubles lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
  }

  // A quotient is whole exactly when it equals a whole number made from it.
  // Floats are truncated through 32-bit integers, which hold every quotient
  // of n < 2^24 (2.75 becomes 2). Doubles are rounded to nearest by adding
  // 2^52 and taking it away again, exact for quotients below 2^52.
  static std::uint32_t whole_quotients(Floats n, Floats divisors) {
    const Floats quotients = n / divisors;
    return lane_bits(reinterpret_cast<FloatFlags>(
        __builtin_convertvector(__builtin_convertvector(quotients, FloatFlags), Floats) == quotients));
  }

  static std::uint32_t whole_quotients(Doubles n, Doubles divisors) {
    constexpr double kTwoTo52 = 4503599627370496.0;
    const Doubles quotients = n / divisors;
    return lane_bits(reinterpret_cast<DoubleFlags>(((quotients + kTwoTo52) - kTwoTo52) == quotients));
  }
};

ZEMBROVIK_IEEE_DIVISION_END

}  // namespace

#include "lane_kernels.h"

const LaneDivider k128BitLanes{"128-bit lanes", wheel_search<Lanes128>, odd_numbers_in<Lanes128, integer_odd_numbers>};

#if ZEMBROVIK_X86_32_LANES
ZEMBROVIK_END_TARGET
#endif

#endif
