// Whether a - 2 is prime, for the sums a of a product's factor pairs that
// the quick test (quick_primality.h) leaves undecided: trial division of
// all of them together.
//
// Contract:
// - PendingPrimeTests holds up to kCapacity undecided numbers, each with a
//   mark that the caller gives it. add_pending() needs room (is_full() is
//   false).
// - settle_pending(tests, unmarked_allowed) tries the divisors of a window
//   of stretches of the wheel on every pending number in turn, window after
//   window, so the composites are found before the primes are proven. It
//   stops at once, with decided set, on a marked composite or on the
//   (unmarked_allowed + 1)-th unmarked one; otherwise it empties the tests
//   and returns how many unmarked composites it found. Primes leave without
//   a trace.
// Trial division on every call; nothing is cached or allocated.
#pragma once

#include <array>
#include <cstdint>

#include "exact_division.h"
#include "quick_primality.h"

struct PendingPrimeTests {
  // Rarely more than a dozen wait (33 at most for the limit 10^6); when the
  // tests are full they are settled at once and empty.
  static constexpr int kCapacity = 16;
  int count = 0;
  std::array<std::uint32_t, kCapacity> numbers;  // odd, from 53^2 up to below 2^31
  std::array<bool, kCapacity> marks;
};

inline bool is_full(const PendingPrimeTests& tests) { return tests.count == PendingPrimeTests::kCapacity; }

void add_pending(PendingPrimeTests& tests, std::uint32_t number, bool marked);

struct SettledComposites {
  bool decided;             // stopped early: a marked or one unmarked composite too many
  int unmarked_composites;  // found while settling, when not decided
};

SettledComposites settle_pending(PendingPrimeTests& tests, int unmarked_allowed);
