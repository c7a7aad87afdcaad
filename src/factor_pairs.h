// The product test's judgement of a product's factor pairs, by trial
// division, arranged so that the cheap work comes first.
//
// Contract: judge_factor_pairs(p, limit, x) is true exactly when no
// admissible factor pair (i, p div i), 2 <= i <= isqrt(p), has i < x and at
// most one has i >= x. A pair is admissible when its sum a is odd, a <= limit
// and a - 2 is not prime. It takes any p >= 0, limit < 2^31 and x >= 2.
// judge_factor_pairs(p, limit, x, s), for the product p = x * (s - x) of a
// split of an odd sum s whose s - 2 is not prime (the search's), gives the
// same answer, and takes a pair of sum s within the limit as admissible
// without its prime test.
//
// Which pairs are visited: only those of odd sum (odd factors of an even
// product, and factors that hold all its factors 2), and only from p / limit
// on, at or just below the smallest factor whose pair's sum lies within the
// limit; products that reach the trial division are below
// limit^2 / 4 < 2^60. The pairs are handed to a tally (pair_tally.h), whose
// answer does not depend on their order, by one of three paths, chosen by
// the bound limit >> twos of the product 2^twos * N, N odd:
// - up to 256 where the divider has vector lanes, and up to 32 where it
//   divides integers one at a time, the even sides: a pair of odd sum is
//   (o, 2^twos * m) with o * m = N, and its sum is within the limit only if
//   m <= bound, so the odd m up to the bound that divide N give every such
//   pair, one each. They are tried 16 at a time, the odd numbers from the
//   bases 0, 32, ... below the bound (odd_numbers()), the last stretch cut
//   at the bound. Nothing is factored.
// - above that and below 8192, the divisor walk alone (divisor_walk.h),
//   from p / limit on: a small bound makes the factoring cheaper than two
//   stretches of divisions.
// - from 8192 on, the scan of the first stretches (factor_scan.h), then the
//   walk.
// The bounds only choose how; every path judges the same pairs.
// Divisibility is decided by exact_division.h, and in the vector divider
// (lane_divider.h, in the widest lanes the processor has) where it is exact.
// Nothing is cached or allocated; the stack holds at most a fixed number of
// pending prime tests, whatever the limit.
// even_side_bound() is that first path's largest bound for the divider in
// use: 256 or 32.
#pragma once

#include <cstdint>

std::uint32_t even_side_bound();

// `split_sum`, when not 0, is the sum s of the split whose product this is,
// product = smaller_addend * (s - smaller_addend), with s odd and s - 2 not
// prime (see above).
bool judge_factor_pairs(std::int64_t product, std::int32_t limit, std::int64_t smaller_addend,
                        std::int64_t split_sum = 0);
