// A plain line-by-line form of the search and its two predicates, in 32-bit
// arithmetic with a floating-point square root: the yardstick that the
// program's own predicates are checked against (same results) and measured
// against (less work). Products past 32 bits are tested in 64 bits, with the
// root made exact, so the plain search holds for every limit.
#pragma once

#include <cstdint>

#include "search.h"

bool plain_is_odd_prime(std::int32_t x);

// In 32 bits as the program was first written; in 64 bits (with the root
// made exact) for products of 2^32 and more.
template <typename Number>
bool plain_passes_product_test(Number product, Number limit, Number smaller_addend);

// The product test of p = smaller * larger by its definition, for products
// too large for the loop up to the root: both factors are factored by plain
// trial division, every divisor of p is built from them, and each pair is
// judged (its sum's primality by plain_is_odd_prime).
bool plain_passes_product_test_of(std::int64_t smaller, std::int64_t larger, std::int64_t limit,
                                  std::int64_t smaller_addend);

// Hands each solved pair to the sink, like run_search.
void plain_run_search(std::int32_t limit, PairSink sink);
