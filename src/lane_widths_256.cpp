// The vector divider in 256-bit lanes (AVX2): eight floats or four doubles
// a division. This file holds the width's primitives; the searches are
// lane_kernels.h's, compiled here for AVX2, and run once the processor has
// been found to have it.
#include "lane_widths.h"

#if ZEMBROVIK_HAS_WIDE_LANES

#include <immintrin.h>

ZEMBROVIK_BEGIN_TARGET("avx2")

namespace {

constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

ZEMBROVIK_IEEE_DIVISION_BEGIN

struct Lanes256 {
  // A stretch of the wheel is 6 float registers, or 12 double ones.
  static constexpr bool kChecksRemainders = true;

  static __m256 splat(float value) { return _mm256_set1_ps(value); }
  static __m256d splat(double value) { return _mm256_set1_pd(value); }
  static __m256 splat_whole(std::int32_t value) { return _mm256_cvtepi32_ps(_mm256_set1_epi32(value)); }
  static __m256 load(const float* values) { return _mm256_loadu_ps(values); }
  static __m256d load(const double* values) { return _mm256_loadu_pd(values); }

  // Bit k is set where the k-th quotient n / divisor is whole: where it
  // equals its own nearest whole number.
  static std::uint32_t whole_quotients(__m256 n, __m256 divisors) {
    const __m256 quotients = n / divisors;
    return static_cast<std::uint32_t>(
        _mm256_movemask_ps(_mm256_cmp_ps(quotients, _mm256_round_ps(quotients, kNearest), _CMP_EQ_OQ)));
  }

  // The nearest whole number is converted exactly, whatever the rounding.
  static std::uint32_t divisors_by_remainder(std::uint32_t n, __m256 n_real, std::uint32_t base,
                                             const std::uint32_t* offsets) {
    const __m256i divisors = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(base)),
                                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets)));
    const __m256 quotients = n_real / _mm256_cvtepi32_ps(divisors);
    const __m256i nearest = _mm256_cvtps_epi32(_mm256_round_ps(quotients, kNearest));
    const __m256i equal =
        _mm256_cmpeq_epi32(_mm256_mullo_epi32(nearest, divisors), _mm256_set1_epi32(static_cast<int>(n)));
    return static_cast<std::uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(equal)));
  }

  static std::uint32_t whole_quotients(__m256d n, __m256d divisors) {
    const __m256d quotients = n / divisors;
    return static_cast<std::uint32_t>(
        _mm256_movemask_pd(_mm256_cmp_pd(quotients, _mm256_round_pd(quotients, kNearest), _CMP_EQ_OQ)));
  }
};

ZEMBROVIK_IEEE_DIVISION_END

}  // namespace

#include "lane_kernels.h"

const LaneDivider k256BitLanes{"256-bit lanes (AVX2)", wheel_search<Lanes256>,
                               odd_numbers_in<Lanes256, integer_odd_numbers>};

ZEMBROVIK_END_TARGET

#endif
