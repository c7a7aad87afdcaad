// The quick prime filter: whether an odd number is prime, decided by the
// odd primes up to 47 where they settle it, without a division. The
// odd-prime test filters its candidates with it, and the product test its
// pair sums minus 2; the search orders its splits by is_multiple_of_any().
//
// Contract: quick_primality(n), for odd n >= 3, is composite or prime when
// one of the odd primes up to 47 settles it (every n below 53^2, and most
// above), otherwise undecided. Divisibility is tested by multiplication
// with inverses (exact_division.h).
#pragma once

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
