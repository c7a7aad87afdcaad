// The solution search over candidate sums and their splits.
//
// Contract: run_search() examines every odd sum s = t + 2 for the odd
// candidates t = 3, 5, ... below the limit whose t is not prime, tests the
// splits x = 2 ... s div 2 with the product test, and hands (x, s - x) to the
// sink when exactly one split passes, in ascending order of the sums. It
// keeps search_state (see search_state.h) up to date for the product test.
//
// The order of the splits: a sum's result depends only on how many of its
// splits pass (none, one, or more) and on which one when exactly one does,
// and each product test depends only on the product, the limit and its x,
// never on what was tested before. So the splits may be tried in any order,
// each once, and a sum is dropped as soon as a second split passes: the
// pair handed on is the same in every order. examine_sum() tries first the
// even x whose s - x no odd prime up to 23 divides (those
// pass most often), by their factors 2, most first: the product test of
// x = m * 2^k factors only up to limit >> k (divisor_walk.h), so those cost
// least; below a third of the limit the powers of 2 among them come before
// the rest, which fail as a rule there, except the multiples whose moved
// pairs (split_witness.h) both lie above the limit, which come with the
// powers. Then every other x, ascending.
#pragma once

#include <cstdint>

// Where solved pairs go: `write` is called with `context` and the pair.
struct PairSink {
  void (*write)(void* context, std::int64_t smaller, std::int64_t larger);
  void* context;
};

// Examines one odd sum, 5 <= sum < 2^31, whose sum - 2 is not prime (both
// checked in debug builds), against search_state.limit: hands the pair to
// `sink` when exactly one of its splits passes the product test. The splits
// and their larger addends are 32-bit, and so is the split test's
// arithmetic; every sum the search examines, at most limit + 1, is below
// 2^31.
void examine_sum(std::int64_t sum, PairSink sink);

// The test of one split (x, sum - x).
using SplitTest = bool (*)(std::int64_t sum, std::int64_t x);

// The same with the splits tested by `passes`, for a test that watches them.
void examine_sum(std::int64_t sum, PairSink sink, SplitTest passes);

void run_search(std::int32_t limit, PairSink sink);
