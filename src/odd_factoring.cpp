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

template <typename Division, typename Number>
bool factor_in(Number n, std::uint64_t bound, FoundPiece found) {
  for (const Number small : {Number{3}, Number{5}, Number{7}}) {
    const int power = divide_out<Division>(n, small);
    if (power > 0 && !found.take(found.context, small, power)) {
      return false;
    }
  }
  const auto found_in = [&](Number base, std::uint64_t lanes) {
    // Clearing the lowest set bit each time takes the divisors in ascending order, so a composite
    // one comes after its prime factors are gone and gets power 0: with n = 15367, 11 is taken
    // twice and leaves 127, which 121 no longer divides.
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
    // The search resumes one stretch after the one it returned, whose divisors are already divided
    // out; the root is taken afresh because n has shrunk.
    for (WheelDivisors next{0, 0};; next.base += kWheelStretch) {
      // Checked here too, so that a number too small for the next stretch
      // (an addend below 121, say) makes no call.
      const std::uint32_t root = std::min(square_root_32(n), bound_32);
      if (next.base + kFirstWheelOffset > root) {
        break;
      }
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
      // All 48 bits are set, as no search has narrowed them. The lambda shrinks n by reference,
      // which can end the loop sooner.
      if (!found_in(base, (std::uint64_t{1} << kWheelOffsets.size()) - 1)) {
        return false;
      }
    }
  }
  // At 1 nothing is left to hand over.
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
