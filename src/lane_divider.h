// The vector divider: many trial divisors of one dividend at once, in the
// widest lanes of IEEE division the processor has, chosen once.
//
// Contract: every divider below answers exactly, for every argument in its
// domain; the lane width only changes how fast.
// - first_wheel_divisors(n, base, root), for n < 2^32, a base that is a
//   multiple of 30 and root < 2^31: among the stretches of the wheel from
//   `base` on whose first divisor (base + 7) is at most `root`, the first in
//   which some of the eight divisors base + kWheelOffsets[k] divide n, with
//   bit k set for each; lanes 0 when none has one.
// - odd_numbers(n, base), for any n < 2^64 and an even base below 2^31: bit
//   k (0 ... 15) is set when base + 2k + 1 divides n.
// Below kExactInFloat both divide in float lanes, below kExactInDouble in
// double lanes (exact_division.h proves why that is exact, whatever the
// width: every lane is one IEEE division, and its quotient is compared with
// its own nearest whole number); larger n, and targets without IEEE vector
// division, divide integers.
//
// The widths: integers (every target), 128-bit lanes (SSE2, NEON), and on
// x86-64 256-bit (AVX2) and 512-bit (AVX-512F) lanes, each in a file of its
// own, compiled for its instruction set in its own functions only, so no
// code that runs before the choice needs more than the target's baseline.
// The program uses chosen_lane_divider(): the widest width that the
// processor reports and the operating system saves the registers of,
// chosen when the program starts, before main() runs (nothing the program
// calls before main() divides). Tests and the benchmark may choose another
// that the processor has with use_lane_width().
#pragma once

#include <cstdint>

#include "exact_division.h"

// Whether the target has a vector unit that divides IEEE numbers (SSE2,
// NEON), decided from the compiler's own macros. The x87 has none, and its
// excess precision would break the rounding of whole parts, so it divides
// integers, one divisor at a time.
#if (defined(__SSE2__) && (!defined(__FLT_EVAL_METHOD__) || __FLT_EVAL_METHOD__ == 0)) || defined(__ARM_NEON)
#define ZEMBROVIK_DIVIDES_IN_LANES 1
#else
#define ZEMBROVIK_DIVIDES_IN_LANES 0
#endif
inline constexpr bool kDividesInLanes = ZEMBROVIK_DIVIDES_IN_LANES != 0;

// The wider lanes, compiled only for x86-64 (GCC and clang).
#if defined(__x86_64__) && ZEMBROVIK_DIVIDES_IN_LANES
#define ZEMBROVIK_HAS_WIDE_LANES 1
#else
#define ZEMBROVIK_HAS_WIDE_LANES 0
#endif

struct WheelDivisors {
  std::uint32_t base;   // of the stretch found
  std::uint32_t lanes;  // bit k: base + kWheelOffsets[k] divides n; 0 when none was found
};

struct LaneDivider {
  const char* name;
  WheelDivisors (*first_wheel_divisors)(std::uint32_t n, std::uint32_t base, std::uint32_t root);
  std::uint32_t (*odd_numbers)(std::uint64_t n, std::uint32_t base);
};

enum class LaneWidth { integers, lanes128, lanes256, lanes512 };

// Whether this build has the width and this processor and its operating
// system can run it.
bool processor_has(LaneWidth width);

// The divider of a width; only for a width the processor has.
const LaneDivider& lane_divider(LaneWidth width);

// The widest width the processor has.
LaneWidth widest_lane_width();

// The divider the program uses; set before main() runs.
extern const LaneDivider* chosen_divider;

inline const LaneDivider& chosen_lane_divider() { return *chosen_divider; }

// Makes every later call of chosen_lane_divider() divide in `width`, which
// the processor must have: for tests and the benchmark.
void use_lane_width(LaneWidth width);
