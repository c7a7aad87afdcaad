// Dividends for the tests of exact division by floating point.
#pragma once

#include <cstdint>
#include <vector>

// The dividends most likely to fool a floating-point test near `around`:
// multiples m of d on both sides of it, and m - 1, m + 1. Those with m a
// multiple of 4d come first: once the dividend leaves the exact range of
// the precision, m + 1 rounds to m there.
inline std::vector<std::uint64_t> nearly_whole_dividends(std::uint64_t around, std::uint64_t d) {
  std::vector<std::uint64_t> dividends;
  const std::uint64_t step = 4 * d;
  const std::uint64_t below = around / step * step;
  for (const std::uint64_t multiple : {below - step, below, below + step, below + 2 * step, below + d, below + 3 * d}) {
    for (const std::uint64_t n : {multiple - 1, multiple, multiple + 1}) {
      dividends.push_back(n);
    }
  }
  return dividends;
}
