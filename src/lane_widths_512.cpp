// The vector divider in 512-bit lanes (AVX-512F): sixteen floats or eight
// doubles a division. Only these functions are compiled for AVX-512F; they
// run once the processor has been found to have it.
#include "lane_widths.h"

#if ZEMBROVIK_HAS_WIDE_LANES

#include <immintrin.h>

#define ZEMBROVIK_AVX512 __attribute__((target("avx512f")))

namespace {

constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

ZEMBROVIK_IEEE_DIVISION_BEGIN

// Bit k is set where the k-th quotient n / divisor is whole: where it
// equals its own nearest whole number. (Rounded in the masked form, every
// lane kept, which GCC 12 does not take for an uninitialized read.)
ZEMBROVIK_AVX512 inline std::uint32_t whole_quotients(__m512 n, __m512 divisors) {
  const __m512 quotients = n / divisors;
  return _mm512_cmp_ps_mask(quotients, _mm512_mask_roundscale_ps(quotients, 0xFFFF, quotients, kNearest), _CMP_EQ_OQ);
}

ZEMBROVIK_AVX512 inline std::uint32_t whole_quotients(__m512d n, __m512d divisors) {
  const __m512d quotients = n / divisors;
  return _mm512_cmp_pd_mask(quotients, _mm512_mask_roundscale_pd(quotients, 0xFF, quotients, kNearest), _CMP_EQ_OQ);
}

ZEMBROVIK_IEEE_DIVISION_END

// Four stretches a step: two of them in each float register, or one in
// each of four double registers.
ZEMBROVIK_AVX512 WheelDivisors first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  WheelDivisors found{base, 0};
  if (n < kExactInFloat) {
    const __m512 dividend = _mm512_set1_ps(static_cast<float>(n));
    const __m512 offsets = _mm512_setr_ps(7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 49, 53, 59, 61);
    for (; base + kFirstWheelOffset <= root; base += 4 * kWheelStretch) {
      const __m512 first = _mm512_set1_ps(static_cast<float>(base)) + offsets;
      const std::uint64_t lanes =
          whole_quotients(dividend, first) | std::uint64_t{whole_quotients(dividend, first + _mm512_set1_ps(60))} << 16;
      if (ends_wheel_search(lanes, base, root, found)) {
        return found;
      }
    }
    return {base, 0};
  }
  const __m512d dividend = _mm512_set1_pd(static_cast<double>(n));
  const __m512d offsets = _mm512_setr_pd(7, 11, 13, 17, 19, 23, 29, 31);
  const __m512d next = _mm512_set1_pd(30);
  for (; base + kFirstWheelOffset <= root; base += 4 * kWheelStretch) {
    const __m512d first = _mm512_set1_pd(static_cast<double>(base)) + offsets;
    const __m512d second = first + next;
    const __m512d third = second + next;
    const std::uint64_t lanes = whole_quotients(dividend, first) | whole_quotients(dividend, second) << 8 |
                                std::uint64_t{whole_quotients(dividend, third)} << 16 |
                                std::uint64_t{whole_quotients(dividend, third + next)} << 24;
    if (ends_wheel_search(lanes, base, root, found)) {
      return found;
    }
  }
  return {base, 0};
}

// The 16 odd numbers from base: one float register, or two double ones.
ZEMBROVIK_AVX512 std::uint32_t odd_numbers(std::uint64_t n, std::uint32_t base) {
  if (n < kExactInFloat) {
    const __m512 odd = _mm512_setr_ps(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    return whole_quotients(_mm512_set1_ps(static_cast<float>(n)), _mm512_set1_ps(static_cast<float>(base)) + odd);
  }
  if (n < kExactInDouble) {
    const __m512d dividend = _mm512_set1_pd(static_cast<double>(static_cast<std::int64_t>(n)));
    const __m512d first = _mm512_set1_pd(static_cast<double>(base)) + _mm512_setr_pd(1, 3, 5, 7, 9, 11, 13, 15);
    return whole_quotients(dividend, first) | whole_quotients(dividend, first + _mm512_set1_pd(16)) << 8;
  }
  return integer_odd_numbers(n, base);
}

}  // namespace

const LaneDivider k512BitLanes{"512-bit lanes (AVX-512F)", first_wheel_divisors, odd_numbers};

#endif
