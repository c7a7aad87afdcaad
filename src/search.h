// The solution search over candidate sums and their splits.
//
// Contract: run_search() examines every odd sum s = t + 2 for the odd
// candidates t = 3, 5, ... below the limit whose t is not prime, tests the
// splits x = 2 ... s div 2 with the product test, and hands (x, s - x) to the
// sink when exactly one split passes, in ascending order of the sums. A sum
// is dropped at its second passing split. It keeps search_state (see
// search_state.h) up to date for the product test.
#pragma once

#include <cstdint>

// Where solved pairs go: `write` is called with `context` and the pair.
struct PairSink {
  void (*write)(void* context, std::int64_t smaller, std::int64_t larger);
  void* context;
};

// Examines one odd sum against search_state.limit: hands the pair to `sink`
// when exactly one of its splits passes the product test.
void examine_sum(std::int64_t sum, PairSink sink);

void run_search(std::int32_t limit, PairSink sink);
