// Scalar doubles in SSE2 registers, filled from their bits without the x87.
#include "sse2_scalars.h"

#if ZEMBROVIK_SSE2_SCALARS

#include "ieee_division.h"

ZEMBROVIK_IEEE_DIVISION_BEGIN

[[gnu::target("sse2")]] std::uint32_t sse2_square_root(std::uint64_t n) {
  const __m128d number = sse2_whole_double(n);
  // The root is below 2^26: a 32-bit truncation holds it.
  return static_cast<std::uint32_t>(_mm_cvttsd_si32(_mm_sqrt_sd(number, number)));
}

[[gnu::target("sse2")]] bool sse2_divides(std::uint64_t n, std::uint64_t d) {
  if (d > n) {
    return n == 0;
  }
  const __m128d quotient = _mm_div_sd(sse2_whole_double(n), sse2_whole_double(d));
  const __m128d two_to_52 = _mm_set_sd(0x1p52);
  return _mm_comieq_sd(_mm_sub_sd(_mm_add_sd(quotient, two_to_52), two_to_52), quotient) != 0;
}

[[gnu::target("sse2")]] std::uint32_t sse2_floor_quotient(std::uint64_t n, std::uint32_t d) {
  return static_cast<std::uint32_t>(_mm_cvttsd_si32(_mm_div_sd(sse2_whole_double(n), sse2_whole_double(d))));
}

ZEMBROVIK_IEEE_DIVISION_END

#endif
