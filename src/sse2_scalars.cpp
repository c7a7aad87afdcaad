// Scalar doubles in SSE2 registers, filled from their bits without the x87.
#include "sse2_scalars.h"

#if ZEMBROVIK_X87_SCALARS

#include <emmintrin.h>

#include "exact_division.h"

ZEMBROVIK_IEEE_DIVISION_BEGIN

namespace {

// n < 2^52 as a double: the bits of 2^52 + n, less 2^52, both exact.
[[gnu::target("sse2")]] inline __m128d whole_double(std::uint64_t n) {
  constexpr std::uint32_t kExponentOf2To52 = 0x43300000;
  const __m128i low = _mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(n)));
  const __m128i high = _mm_cvtsi32_si128(static_cast<int>(static_cast<std::uint32_t>(n >> 32) | kExponentOf2To52));
  return _mm_sub_sd(_mm_castsi128_pd(_mm_unpacklo_epi32(low, high)), _mm_set_sd(0x1p52));
}

}  // namespace

[[gnu::target("sse2")]] std::uint32_t sse2_square_root(std::uint64_t n) {
  const __m128d number = whole_double(n);
  // The root is below 2^26: a 32-bit truncation holds it.
  return static_cast<std::uint32_t>(_mm_cvttsd_si32(_mm_sqrt_sd(number, number)));
}

[[gnu::target("sse2")]] bool sse2_divides(std::uint64_t n, std::uint64_t d) {
  if (d > n) {
    return n == 0;
  }
  const __m128d quotient = _mm_div_sd(whole_double(n), whole_double(d));
  const __m128d two_to_52 = _mm_set_sd(0x1p52);
  return _mm_comieq_sd(_mm_sub_sd(_mm_add_sd(quotient, two_to_52), two_to_52), quotient) != 0;
}

[[gnu::target("sse2")]] std::uint32_t sse2_floor_quotient(std::uint64_t n, std::uint32_t d) {
  return static_cast<std::uint32_t>(_mm_cvttsd_si32(_mm_div_sd(whole_double(n), whole_double(d))));
}

ZEMBROVIK_IEEE_DIVISION_END

#endif
