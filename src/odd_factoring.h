// The factoring of an odd number by trial division over the wheel, up to a
// bound.
//
// Contract: factor_odd_number(n, bound, found), for odd n >= 1, hands each
// odd prime p <= bound of n with its power to `found`, in ascending order,
// as trial division finds it, and then what is left above 1 as one more
// piece with power 1: a prime where the root of what is left is within the
// bound, otherwise perhaps a product of primes all above the bound. So the
// pieces, with their powers, multiply to n. It stops, and returns false, as
// soon as `found` returns false; otherwise it returns true.
//
// The trial divisors are 3, 5, 7 and those prime to 210 (wheel.h), none
// above the bound or the root of what is left. Below 2^32 the vector divider
// (lane_divider.h) searches the wheel for the next stretch that holds a
// divisor, and only the divisors it reports are divided out; above, each
// divisor of a stretch is tried, in double division below 2^52
// (exact_division.h). Nothing is cached or allocated.
#pragma once

#include <cstdint>

// Where the primes and the piece left go: `take` is called with `context`.
struct FoundPiece {
  bool (*take)(void* context, std::uint64_t piece, int power);
  void* context;
};

bool factor_odd_number(std::uint64_t n, std::uint64_t bound, FoundPiece found);
