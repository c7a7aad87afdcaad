// Settling the pending prime tests together, a stretch of divisors at a time.
#include "pair_sum_primality.h"

#include <cassert>

void add_pending(PendingPrimeTests& tests, std::uint32_t number, bool marked) {
  assert(!is_full(tests));
  assert(number % 2 == 1 && number >= kFirstUntriedPrime * kFirstUntriedPrime);
  tests.numbers[tests.count] = number;
  tests.marks[tests.count] = marked;
  ++tests.count;
}

namespace {

void remove_pending(PendingPrimeTests& tests, int index) {
  --tests.count;
  tests.numbers[index] = tests.numbers[tests.count];
  tests.marks[index] = tests.marks[tests.count];
}

}  // namespace

SettledComposites settle_pending(PendingPrimeTests& tests, int unmarked_allowed) {
  // The first stretch, from 37, repeats divisors of the quick test, which
  // divide none of the pending numbers. A divisor beyond the root that
  // divides one is still a proper divisor of it, since it is at least 53^2.
  static_assert(kWheelOffsets[0] + kWheelStretch <= kFirstUntriedPrime);
  int unmarked_composites = 0;
  for (std::uint32_t base = kWheelStretch; tests.count > 0; base += kWheelStretch) {
    const std::uint32_t first = base + kWheelOffsets[0];
    for (int index = 0; index < tests.count;) {
      const std::uint32_t number = tests.numbers[index];
      if (std::uint64_t{first} * first > number) {
        remove_pending(tests, index);  // prime
      } else if (dividing_wheel_divisors(number, base) != 0) {
        if (tests.marks[index] || ++unmarked_composites > unmarked_allowed) {
          return {true, unmarked_composites};
        }
        remove_pending(tests, index);
      } else {
        ++index;
      }
    }
  }
  return {false, unmarked_composites};
}
