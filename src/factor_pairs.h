// The product test's walk over a product's factor pairs, by trial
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
// first: a short scan, the 16 odd candidates from p / limit of each of the
// two kinds of factor below, divided at once (most products fail on an
// early pair), then the product's odd divisors as its
// factorization grows: the product is factored through x where x divides
// it, and each divisor's pair is judged as soon as the primes found so far
// make it, so a failing test stops before the rest is factored. A pair
// whose a - 2 the quick prime test settles is judged at once; the rest wait
// as pending prime tests until every pair is known (pair_sum_primality.h).
//
// Bounds: only factors whose pair has an odd sum are visited (odd factors of
// an even product, and factors that hold all its factors 2), and only from
// p / limit on, at or just below the smallest factor whose pair's sum lies
// within the limit; products that reach the trial division are below
// limit^2 / 4 < 2^60. Divisibility is decided by exact_division.h, and in
// the vector divider (lane_divider.h, in the widest lanes the processor has)
// where it is exact; a part of the product that fits 32 bits (x and p / x in
// the search) is factored in 32 bits, the divider searching the wheel for
// the next stretch that holds a divisor.
//
// Nothing is cached or allocated; the stack holds at most a fixed number of
// pending prime tests, whatever the limit.
#pragma once

#include <cstdint>

// `admissible_sum`, when not 0, is an odd sum whose sum - 2 the caller knows
// is not prime: a pair of that sum within the limit is counted without its
// prime test (the search's own split, whose sum it examines because sum - 2
// is not prime).
bool judge_factor_pairs(std::int64_t product, std::int32_t limit, std::int64_t smaller_addend,
                        std::int64_t admissible_sum = 0);
