// Whether a - 2 is prime, for the sums a of a product's factor pairs: a
// quick test by small constant divisors, and, for the numbers it leaves
// undecided, trial division of all of them together.
//
// Contract:
// - quick_primality(n), for odd n >= 3: composite or prime when one of the
//   odd primes up to 47 settles it (every n below 53^2, and most above),
//   otherwise undecided. No division is done.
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

enum class QuickPrimality { composite, prime, undecided };

// The smallest prime the quick test does not try.
inline constexpr std::uint32_t kFirstUntriedPrime = 53;

// Whether one of the odd constants divides n. Every test is made, and their
// answers are joined without a branch: which of them settles a number is no
// pattern a processor could predict. Kept inline, as GCC would call it.
template <std::uint32_t... Divisors>
[[gnu::always_inline]] inline bool is_multiple_of_any(std::uint32_t n) {
  return (static_cast<unsigned>(is_multiple_of<Divisors>(n)) | ...) != 0;
}

inline QuickPrimality quick_primality(std::uint32_t n) {
  if (n <= 49) {
    // Each composite up to 49 has a factor 3, 5 or 7.
    return (is_multiple_of<3>(n) && n > 3) || (is_multiple_of<5>(n) && n > 5) || (is_multiple_of<7>(n) && n > 7)
               ? QuickPrimality::composite
               : QuickPrimality::prime;
  }
  if (is_multiple_of_any<3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47>(n)) {
    return QuickPrimality::composite;
  }
  return n < kFirstUntriedPrime * kFirstUntriedPrime ? QuickPrimality::prime : QuickPrimality::undecided;
}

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
