// The vector divider in 512-bit lanes (AVX-512F): sixteen floats or eight
// doubles a division. This file holds the width's primitives; the searches
// are lane_kernels.h's, compiled here for AVX-512F, and run once the
// processor has been found to have it.
#include "lane_widths.h"

#if ZEMBROVIK_HAS_WIDE_LANES

#include <immintrin.h>

ZEMBROVIK_BEGIN_TARGET("avx512f")

namespace {

constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;

ZEMBROVIK_IEEE_DIVISION_BEGIN

struct Lanes512 {
  // A stretch of the wheel is 3 float registers, or 6 double ones.
  static constexpr bool kChecksRemainders = true;

  static __m512 splat(float value) { return _mm512_set1_ps(value); }
  static __m512d splat(double value) { return _mm512_set1_pd(value); }
  // (Converted in the masked form, as the checks below are.)
  static __m512 splat_whole(std::int32_t value) { return _mm512_maskz_cvtepi32_ps(0xFFFF, _mm512_set1_epi32(value)); }
  static __m512 load(const float* values) { return _mm512_loadu_ps(values); }
  static __m512d load(const double* values) { return _mm512_loadu_pd(values); }

  // Bit k is set where the k-th quotient n / divisor is whole: where it
  // equals its own nearest whole number. (Rounded in the masked form, every
  // lane kept, which GCC 12 does not take for an uninitialized read.)
  static std::uint32_t whole_quotients(__m512 n, __m512 divisors) {
    const __m512 quotients = n / divisors;
    return _mm512_cmp_ps_mask(quotients, _mm512_mask_roundscale_ps(quotients, 0xFFFF, quotients, kNearest), _CMP_EQ_OQ);
  }

  // (Converted in the masked forms too.)
  static std::uint32_t divisors_by_remainder(std::uint32_t n, __m512 n_real, std::uint32_t base,
                                             const std::uint32_t* offsets) {
    const __m512i divisors = _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(base)), _mm512_loadu_si512(offsets));
    const __m512 quotients = n_real / _mm512_maskz_cvtepi32_ps(0xFFFF, divisors);
    const __m512i nearest = _mm512_maskz_cvt_roundps_epi32(0xFFFF, quotients, kNearest);
    return _mm512_cmpeq_epi32_mask(_mm512_mullo_epi32(nearest, divisors), _mm512_set1_epi32(static_cast<int>(n)));
  }

  static std::uint32_t whole_quotients(__m512d n, __m512d divisors) {
    const __m512d quotients = n / divisors;
    return _mm512_cmp_pd_mask(quotients, _mm512_mask_roundscale_pd(quotients, 0xFF, quotients, kNearest), _CMP_EQ_OQ);
  }
};

ZEMBROVIK_IEEE_DIVISION_END

}  // namespace

#include "lane_kernels.h"

const LaneDivider k512BitLanes{"512-bit lanes (AVX-512F)", wheel_search<Lanes512>,
                               odd_numbers_in<Lanes512, integer_odd_numbers>};

ZEMBROVIK_END_TARGET

#endif
