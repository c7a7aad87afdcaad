// The factoring of an odd number by trial division over the wheel, up to a
// bound.
//
// Contract: factor_odd_number(n, bound, found), for odd n >= 1, hands pieces
// of n with their powers to `found`, and the pieces, with their powers,
// multiply to n:
// - 3, 5 and 7, whatever the bound, and every prime p <= bound of n, each
//   with its whole power, in ascending order;
// - perhaps primes above the bound, with their whole powers, found among
//   the trial divisors of the last stretch of the wheel it tries: which
//   depends on the arithmetic (11 * 13 * 127 with the bound 11 gives 11, 13
//   and 127 in vector lanes, 11 and 1651 in integers; 13 * 211 * 4294967311
//   with the bound 13 gives 13, 211 and 4294967311 in 64 bits);
// - and last what is left above 1, with power 1, larger than every prime
//   handed before it: a prime, which may lie within the bound (143 with
//   the bound 1000 gives 11 and then 13 in integers, which try no divisor
//   above the root of 143), or a number with no prime up to the bound.
// Every piece but the last is a prime, handed once, and the last shares no
// prime with them: the pieces are pairwise coprime. It stops, and returns
// false, as soon as `found` returns false; otherwise it returns true.
//
// The trial divisors are 3, 5 and 7, tested by multiplication with their
// inverses, and the numbers prime to 210 (wheel.h) in stretches of 210
// while a stretch's first divisor is within the bound and the root of what
// is left. Below 2^32 the vector divider (lane_divider.h) searches the
// wheel for the next stretch that holds a divisor, and only the divisors it
// reports are divided out; above, each divisor of a stretch is tried, in
// double division below 2^52 (exact_division.h). A wheel divisor that is
// not prime holds primes of earlier offsets, which are divided out before
// it is tried, so it divides nothing then. Nothing is cached or allocated.
#pragma once

#include <cstdint>

// Where the primes and the piece left go: `take` is called with `context`.
struct FoundPiece {
  bool (*take)(void* context, std::uint64_t piece, int power);
  void* context;
};

bool factor_odd_number(std::uint64_t n, std::uint64_t bound, FoundPiece found);
