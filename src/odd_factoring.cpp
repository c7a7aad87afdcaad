// Trial division of odd numbers over the wheel, in the narrowest arithmetic
// that holds them.
#include "odd_factoring.h"

#include <algorithm>

#include "exact_division.h"
#include "lane_divider.h"
#include "trailing_zeros.h"
#include "wheel.h"

namespace {

// Divides every power of `divisor` out of n; the power.
template <typename Division, typename Number>
int divide_out(Number& n, Number divisor) {
  // Here n has to be at least 1, since zero would stay divisible for ever. For 45 and 3, n goes
  // 45, 15, 5 and the power is 2.
  int power = 0;
  while (Division::divides(n, divisor)) {
    n /= divisor;
    ++power;
  }
  return power;
}

// Divides every power of D out of n and hands it to `found`; false when
// `found` does.
template <std::uint32_t D, typename Number>
bool take_small_prime(Number& n, FoundPiece found) {
  if (!divides_by_inverse<D>(n)) {
    return true;
  }
  int power = 0;
  do {
    n /= D;
    ++power;
  } while (divides_by_inverse<D>(n));
  return found.take(found.context, D, power);
}

template <typename Division, typename Number>
bool factor_in(Number n, std::uint64_t bound, FoundPiece found) {
  if (!take_small_prime<3>(n, found) || !take_small_prime<5>(n, found) || !take_small_prime<7>(n, found)) {
    return false;
  }
  const auto found_in = [&](Number base, std::uint64_t lanes) {
    for (; lanes != 0; lanes &= lanes - 1) {
      const Number divisor = base + kWheelOffsets[trailing_zeros(lanes)];
      const int power = divide_out<Division>(n, divisor);
      if (power > 0 && !found.take(found.context, divisor, power)) {
        return false;
      }
    }
    return true;
  };
  if constexpr (sizeof(Number) == sizeof(std::uint32_t)) {
    const LaneDivider& divider = chosen_lane_divider();
    const auto bound_32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(bound, UINT32_MAX));
    for (WheelDivisors next{0, 0};; next.base += kWheelStretch) {
      // Where the next stretch's first divisor lies above the bound or the
      // root of n (an addend below 121, say), nothing is left to try: told
      // by a product, without the root or a call.
      const std::uint64_t first = next.base + kFirstWheelOffset;
      if (first > bound_32 || first * first > n) {
        break;
      }
      // The bound, where its square is at most n, without the root.
      const std::uint32_t root =
          bound_32 <= 65535 && bound_32 * bound_32 <= n ? bound_32 : std::min(square_root_32(n), bound_32);
      next = divider.first_wheel_divisors(n, next.base, root);
      if (next.lanes == 0) {
        break;
      }
      if (!found_in(next.base, next.lanes)) {
        return false;
      }
    }
  } else {
    for (Number base = 0;
         std::uint64_t{base + kFirstWheelOffset} * (base + kFirstWheelOffset) <= n && base + kFirstWheelOffset <= bound;
         base += kWheelStretch) {
      if (!found_in(base, (std::uint64_t{1} << kWheelOffsets.size()) - 1)) {
        return false;
      }
    }
  }
  return n == 1 || found.take(found.context, n, 1);
}

}  // namespace

bool factor_odd_number(std::uint64_t n, std::uint64_t bound, FoundPiece found) {
  if (n <= UINT32_MAX) {
    return factor_in<IntegerDivision>(static_cast<std::uint32_t>(n), bound, found);
  }
  // Since n only shrinks, the arithmetic chosen here stays exact to the end.
  if (n < kExactInDouble) {
    return factor_in<DoubleDivision>(n, bound, found);
  }
  return factor_in<IntegerDivision>(n, bound, found);
}
