// Scalar square roots, quotients and whole-quotient tests of doubles in
// SSE2 registers, for the 32-bit x86 build on the processors that have
// SSE2, where exact_division.h calls them instead of the x87.
//
// Contract: where ZEMBROVIK_SSE2_SCALARS is 1 (x86) and processor_has_sse2()
// is true:
// - sse2_square_root(n), for n < 2^52, is the whole square root of n;
// - sse2_divides(n, d), for n < 2^52 and d > 0, is whether d divides n;
// - sse2_floor_quotient(n, d), for n < 2^52 and d > 0 whose quotient is
//   below 2^31, is n div d;
// - sse2_whole_double(n), for n < 2^52, is n as a double in the low lane,
//   for the vector widths' target regions too (lane_kernels.h).
// They are exact for the reasons exact_division.h gives: the numbers are
// exact in a double, the root and the quotient are correctly rounded, and
// the root is truncated, the quotient compared with its nearest whole
// number (adding and taking away 2^52), or truncated (exact_division.h's
// floor_quotient says why). Only the builds whose baseline computes in the
// x87 call them (ZEMBROVIK_X87_SCALARS: 32-bit x86), as the x87 truncates
// a double only by changing its rounding mode and back, and takes a 64-bit
// number through memory; on x86-64, whose baseline is SSE2, they are
// compiled so that its tests test them too. processor_has_sse2() reads
// what the compiler's run time found at start-up, so it holds from main()
// on.
#pragma once

#include <cstdint>

#if defined(__i386__) && defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#define ZEMBROVIK_X87_SCALARS 1
#else
#define ZEMBROVIK_X87_SCALARS 0
#endif

#if defined(__x86_64__) || ZEMBROVIK_X87_SCALARS
#define ZEMBROVIK_SSE2_SCALARS 1
#else
#define ZEMBROVIK_SSE2_SCALARS 0
#endif

#if ZEMBROVIK_SSE2_SCALARS
#include <emmintrin.h>

inline bool processor_has_sse2() { return __builtin_cpu_supports("sse2"); }

// n < 2^52 as a double in the low lane: the bits of 2^52 + n, less 2^52,
// both exact, made from n's 32-bit halves in the register itself.
[[gnu::target("sse2")]] inline __m128d sse2_whole_double(std::uint64_t n) {
  constexpr std::uint32_t kExponentOf2To52 = 0x43300000;
  const __m128i low = _mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(n)));
  const __m128i high = _mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(n >> 32) | kExponentOf2To52));
  return _mm_sub_sd(_mm_castsi128_pd(_mm_unpacklo_epi32(low, high)), _mm_set_sd(0x1p52));
}

std::uint32_t sse2_square_root(std::uint64_t n);
bool sse2_divides(std::uint64_t n, std::uint64_t d);
std::uint32_t sse2_floor_quotient(std::uint64_t n, std::uint32_t d);
#endif
