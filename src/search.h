// The solution search and the program-wide search state it owns.
//
// Contract: run_search() examines every odd sum s = t + 2 for the odd
// candidates t = 3, 5, ... below the limit whose t is not prime, tests the
// splits x = 2 ... s div 2 with the product test, and calls `write_pair` with
// (x, s - x) when exactly one split passes, in ascending order of the sums. A
// sum is dropped at its second passing split. Sums and products are 64-bit,
// so no product wraps for any 32-bit limit.
#pragma once

#include <cstdint>

// Read by the product test: the limit and the current smaller addend.
struct SearchState {
  std::int32_t limit = 0;
  std::int64_t smaller_addend = 0;
  std::int64_t half = 0;
  bool found = false;
  std::int64_t recorded_addend = 0;
};

extern SearchState search_state;

using PairWriter = void (*)(std::int64_t smaller, std::int64_t larger);

// Examines one odd sum against search_state.limit: calls `write_pair` when
// exactly one of its splits passes the product test.
void examine_sum(std::int64_t sum, PairWriter write_pair);

void run_search(std::int32_t limit, PairWriter write_pair);
