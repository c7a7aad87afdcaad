// The number of trailing zero bits of a nonzero number.
//
// Contract: trailing_zeros(n) is std::countr_zero(n), taken in 32-bit
// halves where a 64-bit one would be a library call (a 32-bit processor).
#pragma once

#include <bit>
#include <cstdint>

template <typename Number>
int trailing_zeros(Number n) {
  if constexpr (sizeof(Number) > sizeof(std::uint32_t) && UINTPTR_MAX == UINT32_MAX) {
    const auto low = static_cast<std::uint32_t>(n);
    return low != 0 ? std::countr_zero(low) : 32 + std::countr_zero(static_cast<std::uint32_t>(n >> 32));
  } else {
    return std::countr_zero(n);
  }
}
