// The product test's judgement of a product's factor pairs, by trial
// division, arranged so that the cheap work comes first.
//
// Contract: judge_factor_pairs(p, limit, x) is true exactly when no
// admissible factor pair (i, p div i), 2 <= i <= isqrt(p), has i < x and at
// most one has i >= x. A pair is admissible when its sum a is odd, a <= limit
// and a - 2 is not prime. It takes any p >= 0, limit < 2^31 and x >= 2.
//
// Invariant it relies on: the result fails on any admissible pair below x
// and on any second admissible pair at or above x, so the order in which the
// pairs are judged cannot change it. Pairs are therefore judged cheapest
// first: a short ascending scan (most products fail on an early pair), then
// the product's odd divisors from its factorization; a sum whose a - 2 is
// settled by a few small divisors is judged at once, and the rest wait until
// every pair is known and are then tried together, a stretch of divisors
// for all of them at a time, so that the first composite among them, which
// is what decides, is found after the fewest divisions.
//
// Bounds: only factors whose pair has an odd sum are visited (odd factors of
// an even product, and factors that hold all its factors 2), and only from
// p / limit on, at or just below the smallest factor whose pair's sum lies
// within the limit; products that reach the trial division are below
// limit^2 / 4 < 2^60.
//
// Exact division in floating point: for whole numbers 0 < d <= n < 2^52
// the quotient n / d in IEEE double is whole exactly when d divides n. A
// quotient that is not whole lies at least 1/d from every whole number,
// while its rounding error is below one unit in the last place, at most
// (n / d) * 2^-52 < 1/d. The same holds in single precision for n < 2^24:
// rounded to nearest, the quotient is off by at most half a unit in the
// last place, (n / d) * 2^-24 < 1/d. Dividends of 2^52 and more are
// divided as integers. This needs divisions as IEEE defines them, in its
// default rounding: -ffast-math, -Ofast or -freciprocal-math (which may
// divide by multiplying with a rounded reciprocal) break it, and no preset
// may use them. Where it pays, it is used: products of 2^32 up to 2^52 are
// divided in doubles; below 2^32 the scan divides 32-bit integers (faster
// there), while factoring and the settling of waiting sums try the eight
// divisors of a stretch of thirty at once, in four lanes of floats below
// 2^24 and in two lanes of doubles above.
// The quick stage's constant divisors are multiplications by their inverses
// modulo 2^32.
//
// Nothing is cached or allocated; the stack holds at most a fixed number of
// waiting pairs, whatever the limit.
#pragma once

#include <cstdint>

bool judge_factor_pairs(std::int64_t product, std::int64_t limit, std::int64_t smaller_addend);

// Exact integer square root, for 0 <= n < 2^62.
std::int64_t integer_square_root(std::int64_t n);
