// The program-wide search state.
//
// Contract: the search (search.cpp) writes every field; the product test
// (number_tests.cpp) reads the limit and the smaller addend, once at its
// entry, and changes nothing; nothing else reads a field. Sums and addends
// are 64-bit, so no product of two of them wraps for any 32-bit limit.
#pragma once

#include <cstdint>

struct SearchState {
  std::int32_t limit = 0;
  std::int64_t smaller_addend = 0;   // the split being examined
  std::int64_t half = 0;             // the current sum div 2
  bool found = false;                // a split of the current sum has passed
  std::int64_t recorded_addend = 0;  // the first split that passed
};

inline SearchState search_state;
