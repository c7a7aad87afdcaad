// The vector divider in 256-bit lanes (AVX2): eight floats or four doubles
// a division. Only these functions are compiled for AVX2; they run once the
// processor has been found to have it.
#include "lane_widths.h"

#if ZEMBROVIK_HAS_WIDE_LANES

#include <immintrin.h>

#define ZEMBROVIK_AVX2 __attribute__((target("avx2")))

namespace {

constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

ZEMBROVIK_IEEE_DIVISION_BEGIN

// Bit k is set where the k-th quotient n / divisor is whole: where it
// equals its own nearest whole number.
ZEMBROVIK_AVX2 inline std::uint32_t whole_quotients(__m256 n, __m256 divisors) {
  const __m256 quotients = n / divisors;
  return static_cast<std::uint32_t>(
      _mm256_movemask_ps(_mm256_cmp_ps(quotients, _mm256_round_ps(quotients, kNearest), _CMP_EQ_OQ)));
}

ZEMBROVIK_AVX2 inline std::uint32_t whole_quotients(__m256d n, __m256d divisors) {
  const __m256d quotients = n / divisors;
  return static_cast<std::uint32_t>(
      _mm256_movemask_pd(_mm256_cmp_pd(quotients, _mm256_round_pd(quotients, kNearest), _CMP_EQ_OQ)));
}

ZEMBROVIK_IEEE_DIVISION_END

// Two stretches a step: one float register each, or two double registers.
ZEMBROVIK_AVX2 WheelDivisors first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  WheelDivisors found{base, 0};
  if (n < kExactInFloat) {
    const __m256 dividend = _mm256_set1_ps(static_cast<float>(n));
    const __m256 offsets = _mm256_setr_ps(7, 11, 13, 17, 19, 23, 29, 31);
    for (; base + kFirstWheelOffset <= root; base += 2 * kWheelStretch) {
      const __m256 first = _mm256_set1_ps(static_cast<float>(base)) + offsets;
      const std::uint64_t lanes =
          whole_quotients(dividend, first) | std::uint64_t{whole_quotients(dividend, first + _mm256_set1_ps(30))} << 8;
      if (ends_wheel_search(lanes, base, root, found)) {
        return found;
      }
    }
    return {base, 0};
  }
  const __m256d dividend = _mm256_set1_pd(static_cast<double>(n));
  const __m256d low = _mm256_setr_pd(7, 11, 13, 17);
  const __m256d high = _mm256_setr_pd(19, 23, 29, 31);
  const __m256d next = _mm256_set1_pd(30);
  for (; base + kFirstWheelOffset <= root; base += 2 * kWheelStretch) {
    const __m256d start = _mm256_set1_pd(static_cast<double>(base));
    const std::uint64_t lanes = whole_quotients(dividend, start + low) | whole_quotients(dividend, start + high) << 4 |
                                std::uint64_t{whole_quotients(dividend, start + next + low)} << 8 |
                                std::uint64_t{whole_quotients(dividend, start + next + high)} << 12;
    if (ends_wheel_search(lanes, base, root, found)) {
      return found;
    }
  }
  return {base, 0};
}

// The 16 odd numbers from base: two float registers, or four double ones.
ZEMBROVIK_AVX2 std::uint32_t odd_numbers(std::uint64_t n, std::uint32_t base) {
  if (n < kExactInFloat) {
    const __m256 dividend = _mm256_set1_ps(static_cast<float>(n));
    const __m256 first = _mm256_set1_ps(static_cast<float>(base)) + _mm256_setr_ps(1, 3, 5, 7, 9, 11, 13, 15);
    return whole_quotients(dividend, first) | whole_quotients(dividend, first + _mm256_set1_ps(16)) << 8;
  }
  if (n < kExactInDouble) {
    const __m256d dividend = _mm256_set1_pd(static_cast<double>(static_cast<std::int64_t>(n)));
    const __m256d first = _mm256_set1_pd(static_cast<double>(base)) + _mm256_setr_pd(1, 3, 5, 7);
    const __m256d eight = _mm256_set1_pd(8);
    return whole_quotients(dividend, first) | whole_quotients(dividend, first + eight) << 4 |
           whole_quotients(dividend, first + 2 * eight) << 8 | whole_quotients(dividend, first + 3 * eight) << 12;
  }
  return integer_odd_numbers(n, base);
}

}  // namespace

const LaneDivider k256BitLanes{"256-bit lanes (AVX2)", first_wheel_divisors, odd_numbers};

#endif
