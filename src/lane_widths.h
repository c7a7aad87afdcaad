// The vector divider in each lane width: many trial divisors of one
// dividend at once. Each width is a file of its own (lane_widths_*.cpp)
// with the same two dividers; lane_divider.h chooses among them.
//
// Contract: every divider below answers exactly, for every argument in its
// domain; the lane width only changes how fast.
// - first_wheel_divisors(n, base, root), for n < 2^32, a base that is a
//   multiple of kWheelStretch and root < 2^31, searches the stretches of the
//   wheel from `base` on whose first divisor (base + 11) is at most `root`,
//   in turn (wheel.h), and returns the first stretch in which it finds a
//   divisor base + kWheelOffsets[k] of n, with bit k set for each divisor it
//   found there; lanes 0, and the base after the last stretch searched, when
//   it finds none. What a width tries differs above the root only: the
//   vector widths try all 48 divisors of each stretch, the integers only
//   those up to `root`. So every divisor of n up to `root` in the stretches
//   before the one returned is absent, and every one in the returned stretch
//   is found; a vector width may also return a stretch, even one whose first
//   divisor is at most `root` but whose divisors of n all lie above it, that
//   the integers pass over: first_wheel_divisors(381, 0, 19) is {0, the lane
//   of 127} in lanes, {210, 0} in integers. Its callers take either.
// - odd_numbers(n, base), for any n < 2^64 and an even base below 2^31: bit
//   k (0 ... 15) is set when base + 2k + 1 divides n.
// Below kExactInFloat both divide in float lanes, below kExactInDouble in
// double lanes (exact_division.h proves why that is exact, whatever the
// width: every lane is one IEEE division, and its quotient is compared with
// its own truncation or its nearest whole number); larger n divide integers.
// From kExactInFloat on, the 256- and 512-bit wheel searches divide the
// divisors above n / 2^21 in float lanes and check their remainders
// (exact_division.h).
//
// The widths: integers (every target, lane_widths_integers.cpp), 128-bit
// lanes (SSE2, 64-bit ARM's NEON; not on armhf, which has no IEEE vector
// division), and on x86 256-bit (AVX2) and 512-bit (AVX-512F) lanes. A
// vector width's file holds its primitives and compiles lane_kernels.h's
// searches over them inside its target region (ZEMBROVIK_BEGIN_TARGET), so
// that no other code needs more than the target's baseline. On 32-bit x86,
// whose baseline (Debian's i386) has no SSE, the 128-bit lanes have their
// target region too. Every lane is an SSE register there, filled with whole
// numbers in the lanes themselves (lane_kernels.h); only the float of the
// dividend for the remainder check, once a search, is converted on the x87,
// which rounds it once, as SSE would.
#pragma once

#include <array>
#include <cstdint>

#include "exact_division.h"
#include "wheel.h"

// Whether the target's baseline has a vector unit that divides IEEE
// numbers (SSE2, 64-bit ARM's NEON), decided from the compiler's own macros.
// 32-bit ARM's NEON has no vector division and is not IEEE (it flushes
// subnormals), though it defines __ARM_NEON too: armhf divides integers,
// one divisor at a time.
#if (defined(__SSE2__) && (!defined(__FLT_EVAL_METHOD__) || __FLT_EVAL_METHOD__ == 0)) || \
    (defined(__ARM_NEON) && defined(__aarch64__))
#define ZEMBROVIK_BASELINE_DIVIDES_IN_LANES 1
#else
#define ZEMBROVIK_BASELINE_DIVIDES_IN_LANES 0
#endif

// 32-bit x86 whose baseline computes in the x87 (GCC and clang;
// sse2_scalars.h tells it): the x87 has no vector division, and its excess
// precision would break the rounding of whole parts, but nearly every
// processor that runs such a build has SSE2. Its vector widths are compiled
// in their target regions and chosen where the processor has them.
#define ZEMBROVIK_X86_32_LANES ZEMBROVIK_X87_SCALARS

// Whether the build has the 128-bit lanes, and the wider ones (x86 only).
#define ZEMBROVIK_DIVIDES_IN_LANES (ZEMBROVIK_BASELINE_DIVIDES_IN_LANES || ZEMBROVIK_X86_32_LANES)
#if (defined(__x86_64__) && ZEMBROVIK_BASELINE_DIVIDES_IN_LANES) || ZEMBROVIK_X86_32_LANES
#define ZEMBROVIK_HAS_WIDE_LANES 1
#else
#define ZEMBROVIK_HAS_WIDE_LANES 0
#endif
inline constexpr bool kHasVectorLanes = ZEMBROVIK_DIVIDES_IN_LANES;

// A region of a width's file whose functions are compiled for that width's
// instructions (GCC and clang), as the target attribute would on each.
#define ZEMBROVIK_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define ZEMBROVIK_BEGIN_TARGET(name) \
  ZEMBROVIK_PRAGMA(clang attribute push(__attribute__((target(name))), apply_to = function))
#define ZEMBROVIK_END_TARGET ZEMBROVIK_PRAGMA(clang attribute pop)
#else
#define ZEMBROVIK_BEGIN_TARGET(name) ZEMBROVIK_PRAGMA(GCC push_options) ZEMBROVIK_PRAGMA(GCC target(name))
#define ZEMBROVIK_END_TARGET ZEMBROVIK_PRAGMA(GCC pop_options)
#endif

struct LaneDivider {
  const char* name;
  WheelDivisors (*first_wheel_divisors)(std::uint32_t n, std::uint32_t base, std::uint32_t root);
  std::uint32_t (*odd_numbers)(std::uint64_t n, std::uint32_t base);
};

extern const LaneDivider kIntegerLanes;
#if ZEMBROVIK_DIVIDES_IN_LANES
extern const LaneDivider k128BitLanes;
#endif
#if ZEMBROVIK_HAS_WIDE_LANES
extern const LaneDivider k256BitLanes;
extern const LaneDivider k512BitLanes;
#endif

// The integer path, which every width takes for n beyond its exact lanes.
std::uint32_t integer_odd_numbers(std::uint64_t n, std::uint32_t base);
