// Exact divisibility tests, quotients and whole square roots for trial
// division: in integers, in IEEE floating point where that is faster, and
// by multiplication for odd divisors; and why floating-point division is
// exact, for the vector divider too (lane_divider.h).
//
// Contract: every function below is exact for every argument in its stated
// domain; the bounds only choose how it is computed.
// - divides_in_double(n, d), for d > 0: whether d divides n, in a double
//   division below kExactInDouble, in a 64-bit integer division from there
//   on. IntegerDivision and DoubleDivision::divides(n, d) are the integer
//   and this test, for trial loops written for either.
// - floor_quotient(n, d), for d > 0: n div d.
// - square_root_below_2_52(n), for n < kExactInDouble, square_root_32(n),
//   for every 32-bit n, and integer_square_root(n), for 0 <= n < 2^62: the
//   whole square root of n, the largest r with r * r <= n.
// - inverse_modulo_2_32(d), for odd d: the i with d * i = 1 modulo 2^32.
// - quotient_by_inverse(n, d) and exact_quotient_32(n, d), for odd d, a
//   multiple n of d and a quotient below 2^32: n / d.
// - inverse_modulo_width(d), for odd d of any unsigned width: the same
//   modulo that width.
// - divides_by_inverse<D>(n), for an odd constant D and an unsigned n of any
//   width that holds D (it refuses to compile otherwise), and
//   is_multiple_of<D>(n) for a 32-bit n: whether D divides n, by a
//   multiplication with D's inverse modulo the width of n.
// On 32-bit x86 without SSE2 in its baseline, the double divisions, roots
// and quotients are taken in SSE2 registers where the processor has it
// (sse2_scalars.h), else on the x87.
//
// Why floating-point division is exact here: for whole numbers
// 0 < d <= n < 2^52 the quotient n / d in IEEE double is whole exactly when
// d divides n. A quotient that is not whole lies at least 1/d from every
// whole number, while its rounding error is below one unit in the last
// place, at most (n / d) * 2^-52 < 1/d. The same holds in single precision
// for n < 2^24: the quotient is off by at most half a unit in the last
// place, (n / d) * 2^-24 < 1/d. (Excess precision, as on the x87, only
// makes the quotient closer.) From 2^53 on n itself may round, and
// n = k * d + 1 can then divide to exactly k. Whether the quotient is whole
// is told by comparing it with a whole number made from it: its truncation
// (a conversion to integers, as divides_in_double and the 128-bit float
// lanes take it; exact for quotients below 2^63 and 2^31) or its nearest
// whole number (adding and taking away 2^52, exact for quotients below
// 2^52, or the processor's rounding instruction). A whole quotient equals
// both; one that is not whole equals neither. Nothing here depends on how
// many lanes divide at once: each lane is one such division of n by its
// own divisor.
//
// This needs divisions as IEEE defines them, in the default rounding. A
// compiler allowed to divide by multiplying with a rounded reciprocal
// (-freciprocal-math, -funsafe-math-optimizations, -ffast-math, -Ofast)
// breaks it, so the build turns those off for the program's sources, a
// compiler that says it has them on stops (ieee_division.h), and clang,
// which says nothing of -freciprocal-math or -funsafe-math-optimizations,
// is told to keep precise IEEE semantics around every division that
// decides divisibility (ZEMBROVIK_IEEE_DIVISION_BEGIN ... END), whatever
// its flags.
#pragma once

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "ieee_division.h"
#include "sse2_scalars.h"

// Below this every dividend is exact in a float, and so is the decision.
inline constexpr std::uint64_t kExactInFloat = std::uint64_t{1} << 24;

// From kExactInFloat to 2^32, a float division still decides divisibility
// by d for d > n / 2^kRemainderCheckShift, with a remainder check in 32-bit
// integers. Why: let k be the nearest whole number to q = fl(fl(n) / d).
// fl(n) = n(1 + e1) and q = (fl(n) / d)(1 + e2) with |e1|, |e2| <= 2^-24,
// so |q - n/d| <= (n/d)(2^-23 + 2^-48) < 2^21 * 2^-23 * (1 + 2^-25)
// = 1/4 + 2^-27, and |k - n/d| < 3/4 + 2^-27. So |n - k d| < d (3/4 + 2^-27)
// < d: the remainder n - k d is 0 exactly when d divides n. For d < 2^24,
// which a float holds exactly, it lies below 2^24 in size, so it is 0
// exactly when k d = n modulo 2^32, which 32-bit lanes compute exactly
// (k < 2^21 + 1 fits them). The check is integer arithmetic, which no
// reassociation changes; the division must be IEEE's, as every division
// here.
inline constexpr int kRemainderCheckShift = 21;
// Below this, the same in a double.
inline constexpr std::uint64_t kExactInDouble = std::uint64_t{1} << 52;

ZEMBROVIK_IEEE_DIVISION_BEGIN

inline bool divides_in_double(std::uint64_t n, std::uint64_t d) {
  assert(d > 0);
  if (n >= kExactInDouble) {
    return n % d == 0;
  }
#if ZEMBROVIK_X87_SCALARS
  if (processor_has_sse2()) {
    return sse2_divides(n, d);
  }
#endif
  // Both below 2^63 here (d <= n, or the quotient is below 1 and not whole
  // unless n is 0): signed conversions, a single instruction each.
  const double quotient =
      static_cast<double>(static_cast<std::int64_t>(n)) / static_cast<double>(static_cast<std::int64_t>(d));
  return quotient == static_cast<double>(static_cast<std::int64_t>(quotient));
}

ZEMBROVIK_IEEE_DIVISION_END

// n div d, for d > 0. On 32-bit x86, where a 64-bit division is a library
// call, n < kExactInDouble is divided in SSE2 where the processor has it,
// for quotients below 2^31: truncating the double quotient is exact. Why:
// write n = k d + r, 0 <= r < d. The quotient q = fl(n / d) is at least k,
// which a double holds, and lies within half a unit in the last place of
// n / d, below (n / d) * 2^-53 < 1 / (2d), of it; a remainder r > 0 leaves
// n / d at least 1 / d below k + 1, so q stays below k + 1.
template <typename Number>
Number floor_quotient(Number n, std::uint32_t d) {
#if ZEMBROVIK_X87_SCALARS
  if constexpr (sizeof(Number) > sizeof(std::uint32_t)) {
    if (n < kExactInDouble && n < std::uint64_t{d} << 31 && processor_has_sse2()) {
      return sse2_floor_quotient(n, d);
    }
  }
#endif
  return n / d;
}

// The whole square root of n < kExactInDouble: the double root is correctly
// rounded, and no root of a non-square lies within rounding of the next
// whole number (sqrt((m + 1)^2 - 1) is more than 1 / (2m + 2) below m + 1,
// more than half a unit in the last place of m + 1 < 2^26), so truncating
// it is exact. On 32-bit x86 it is taken in SSE2 where the processor has it
// (sse2_scalars.h).
inline std::uint32_t square_root_below_2_52(std::uint64_t n) {
#if ZEMBROVIK_X87_SCALARS
  if (processor_has_sse2()) {
    return sse2_square_root(n);
  }
#endif
  // n < 2^52: a signed conversion, a single instruction.
  return static_cast<std::uint32_t>(std::sqrt(static_cast<double>(static_cast<std::int64_t>(n))));
}

// The whole square root of a 32-bit number, as above. On the x87 (32-bit x86
// without SSE2) it is taken digit by digit in integers instead: truncating
// a double there changes the rounding mode twice, which cost a tenth of the
// i386 build's time at 10^6.
inline std::uint32_t square_root_32(std::uint32_t n) {
#if ZEMBROVIK_X87_SCALARS
  if (processor_has_sse2()) {
    return sse2_square_root(n);
  }
  // Each step fixes one bit of the root, from the highest: `bit` is the
  // square of that bit's value, and n keeps what the root so far leaves.
  std::uint32_t root = 0;
  for (std::uint32_t bit = std::uint32_t{1} << 30; bit != 0; bit >>= 2) {
    if (n >= root + bit) {
      n -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
#else
  return square_root_below_2_52(n);
#endif
}

// The whole square root of 0 <= n < 2^62: the double root of the double
// nearest n is within one of the whole root, and the corrections make it
// exact.
inline std::int64_t integer_square_root(std::int64_t n) {
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) {
    --root;
  }
  while ((root + 1) * (root + 1) <= n) {
    ++root;
  }
  return root;
}

// The two ways of dividing a trial loop is written for: Division::divides(n, d).
struct IntegerDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return n % d == 0;
  }
};

struct DoubleDivision {
  template <typename Number>
  static bool divides(Number n, Number d) {
    return divides_in_double(n, d);
  }
};

// Unsigned arithmetic in Number's width at least: a Number narrower than
// unsigned int would be promoted to a signed int, whose products can
// overflow; in unsigned int they wrap, and cut back to Number's width they
// are its products modulo its width.
template <typename Number>
using AtLeastUnsigned = std::conditional_t<(sizeof(Number) < sizeof(unsigned)), unsigned, Number>;

// The inverse of the odd number d modulo 2^w, w the width of Number (any
// unsigned width), by Newton's iteration: each step doubles the correct low
// bits, from the 5 that 3d XOR 2 has right (one step for 8 bits, three for
// 32, four for 64).
template <typename Number>
constexpr Number inverse_modulo_width(Number d) {
  static_assert(std::is_unsigned_v<Number>);
  using Wide = AtLeastUnsigned<Number>;
  Wide inverse = (3 * Wide{d}) ^ 2;
  for (int correct_bits = 5; correct_bits < 8 * static_cast<int>(sizeof(Number)); correct_bits *= 2) {
    inverse *= 2 - Wide{d} * inverse;
  }
  return static_cast<Number>(inverse);
}

constexpr std::uint32_t inverse_modulo_2_32(std::uint32_t d) { return inverse_modulo_width(d); }

// The quotient n / d of a multiple n of the odd number d, for a quotient
// below 2^32, by multiplying with d's inverse modulo 2^32: the quotient q
// satisfies q * d = n modulo 2^32, and only q below 2^32 does.
template <typename Number>
std::uint32_t quotient_by_inverse(Number n, std::uint32_t d) {
  return static_cast<std::uint32_t>(n) * inverse_modulo_2_32(d);
}

// The same, by the inverse where a division of Number is a library call
// (64 bits on a 32-bit processor), else by the division.
template <typename Number>
std::uint32_t exact_quotient_32(Number n, std::uint32_t d) {
  assert(d % 2 == 1 && n % d == 0 && n / d <= UINT32_MAX);
  if constexpr (sizeof(Number) > sizeof(void*)) {
    return quotient_by_inverse(n, d);
  } else {
    return static_cast<std::uint32_t>(n / d);
  }
}

// Multiplying by D's inverse modulo 2^w maps the multiples of D onto
// 0 ... (2^w - 1) / D, one to one, and every other number above.
template <std::uint32_t D, typename Number>
bool divides_by_inverse(Number n) {
  static_assert(std::is_unsigned_v<Number> && D % 2 == 1 && D <= std::numeric_limits<Number>::max(),
                "divides_by_inverse<D>(n) needs an unsigned n and an odd D that its type holds");
  using Wide = AtLeastUnsigned<Number>;
  constexpr Number inverse = inverse_modulo_width(static_cast<Number>(D));
  static_assert(static_cast<Number>(Wide{D} * inverse) == 1);
  return static_cast<Number>(Wide{n} * inverse) <= std::numeric_limits<Number>::max() / D;
}

template <std::uint32_t D>
bool is_multiple_of(std::uint32_t n) {
  return divides_by_inverse<D>(n);
}
