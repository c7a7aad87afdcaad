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
constexpr std::uint32_t kSettlingWindow = 3;

void remove_pending(PendingPrimeTests& tests, int index) {
  --tests.count;
  tests.numbers[index] = tests.numbers[tests.count];
  tests.marks[index] = tests.marks[tests.count];
}

}  // namespace

SettledComposites settle_pending(PendingPrimeTests& tests, int unmarked_allowed) {
  // The first stretch's divisors up to 47 repeat the quick test's, which
  // divide none of the pending numbers. Every number is tried on the same
  // window of stretches before the window moves on, so composites are found
  // before primes are proven; the window is wide enough to keep the vector
  // divider busy. A divisor the search reports lies in a stretch whose first
  // divisor is at most the number's root, so it is below the root plus a
  // stretch, and so below the number (at least 53^2): a proper divisor.
  static_assert(kWheelOffsets[0] < kFirstUntriedPrime &&
                    kWheelOffsets.back() - kWheelOffsets[0] < kFirstUntriedPrime * (kFirstUntriedPrime - 1),
                "the first stretch starts within the quick test's divisors, and a stretch is shorter than the "
                "distance between a pending number and its root");
  const LaneDivider& divider = chosen_lane_divider();
  int unmarked_composites = 0;
  for (std::uint32_t window = 0; tests.count > 0; window += kSettlingWindow * kWheelStretch) {
    // The window's last divisor, so that its last stretch is tried whole.
    const std::uint32_t window_end = window + (kSettlingWindow - 1) * kWheelStretch + kWheelOffsets.back();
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
