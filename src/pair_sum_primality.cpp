// Settling the pending prime tests together, a window of stretches of
// divisors at a time.
#include "pair_sum_primality.h"

#include <algorithm>
#include <cassert>

#include "lane_divider.h"

void add_pending(PendingPrimeTests& tests, std::uint32_t number, bool marked) {
  assert(!is_full(tests));
  assert(number % 2 == 1 && number >= kFirstUntriedPrime * kFirstUntriedPrime);
  tests.numbers[tests.count] = number;
  tests.marks[tests.count] = marked;
  ++tests.count;
}

namespace {

// How many stretches of the wheel each pending number is tried on at a time.
constexpr std::uint32_t kSettlingWindow = 16;

void remove_pending(PendingPrimeTests& tests, int index) {
  --tests.count;
  tests.numbers[index] = tests.numbers[tests.count];
  tests.marks[index] = tests.marks[tests.count];
}

}  // namespace

SettledComposites settle_pending(PendingPrimeTests& tests, int unmarked_allowed) {
  // The first stretch, from 37, repeats divisors of the quick test, which
  // divide none of the pending numbers. Every number is tried on the same
  // window of stretches before the window moves on, so composites are found
  // before primes are proven; the window is wide enough to keep the vector
  // divider busy. A divisor the search finds is at most the number's root,
  // so it is a proper divisor.
  static_assert(kWheelOffsets[0] + kWheelStretch <= kFirstUntriedPrime);
  const LaneDivider& divider = chosen_lane_divider();
  int unmarked_composites = 0;
  for (std::uint32_t window = kWheelStretch; tests.count > 0; window += kSettlingWindow * kWheelStretch) {
    const std::uint32_t window_end = window + (kSettlingWindow - 1) * kWheelStretch + kWheelOffsets[0];
    for (int index = 0; index < tests.count;) {
      const std::uint32_t number = tests.numbers[index];
      const std::uint32_t root = square_root_32(number);
      if (divider.first_wheel_divisors(number, window, std::min(root, window_end)).lanes != 0) {
        if (tests.marks[index] || ++unmarked_composites > unmarked_allowed) {
          return {true, unmarked_composites};
        }
        remove_pending(tests, index);
      } else if (root <= window_end) {
        remove_pending(tests, index);  // prime
      } else {
        ++index;
      }
    }
  }
  return {false, unmarked_composites};
}
