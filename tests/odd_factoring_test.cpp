/*
 * Runs factor_odd_number and checks the pieces it hands to a callback, either against properties
 * worked out separately by plain trial division or against fixed lists. The sweep over many
 * numbers and bounds collects the pieces of each call and judges them one by one, then divides the
 * number again to see that no required prime is missing. The tests take the lane width as their
 * parameter, and one expected list depends on it.
 */
#include "odd_factoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "lane_width_test.h"

namespace {

using Pieces = std::vector<std::pair<std::uint64_t, int>>;

// The callback captures nothing and reaches the vector through the context pointer. A false result
// is recorded as a failure, but the pieces gathered so far are still returned.
Pieces pieces_of(std::uint64_t n, std::uint64_t bound) {
  Pieces pieces;
  EXPECT_TRUE(factor_odd_number(n, bound,
                                {[](void* context, std::uint64_t piece, int power) {
                                   static_cast<Pieces*>(context)->emplace_back(piece, power);
                                   return true;
                                 },
                                 &pieces}));
  return pieces;
}

bool is_prime(std::uint64_t n) {
  if (n < 2) {
    return false;
  }
  for (std::uint64_t d = 2; d * d <= n; ++d) {
    if (n % d == 0) {
      return false;
    }
  }
  return true;
}

// Checks every promise of the contract for one number and bound.
void expect_contract(std::uint64_t n, std::uint64_t bound) {
  const Pieces pieces = pieces_of(n, bound);
  std::uint64_t product = 1;
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    const auto [piece, power] = pieces[index];
    // A failed ASSERT leaves only this function, so the caller's loops go on to the next number
    // and bound.
    ASSERT_GT(piece, 1U) << n;
    ASSERT_GE(power, 1) << n;
    for (int times = 0; times < power; ++times) {
      product *= piece;
    }
    if (index > 0) {
      ASSERT_GT(piece, pieces[index - 1].first) << n << ", bound " << bound << ": not ascending";
    }
    // Ascending order alone would accept 3 followed by 15; their gcd of 3 rejects that.
    for (std::size_t other = 0; other < index; ++other) {
      ASSERT_EQ(std::gcd(piece, pieces[other].first), 1U) << n << ", bound " << bound << ": pieces share a prime";
    }
    const bool last = index + 1 == pieces.size();
    if (!last) {
      // Only the last piece may be composite, such as 143 at bound 0. It then needs power 1 and no
      // odd divisor up to the bound.
      ASSERT_TRUE(is_prime(piece)) << n << ", bound " << bound << ": piece " << piece;
    } else if (!is_prime(piece)) {
      ASSERT_EQ(power, 1) << n;
      for (std::uint64_t d = 3; d <= bound && d * d <= piece; d += 2) {
        ASSERT_NE(piece % d, 0U) << n << ", bound " << bound << ": the last piece " << piece << " holds " << d;
      }
    }
  }
  ASSERT_EQ(product, n) << "bound " << bound;
  // Every prime up to the bound, and 3, 5 and 7, with its whole power.
  std::uint64_t rest = n;
  // The root test uses the shrinking rest, but 3, 5 and 7 are tried regardless: for 15, rest is 5
  // after p = 3, and p = 5 must still be checked. A composite p never divides rest, since its
  // primes are already gone.
  for (std::uint64_t p = 3; p <= std::max<std::uint64_t>(bound, 7) && (p * p <= rest || p <= 7); p += 2) {
    if (rest % p != 0) {
      continue;
    }
    int power = 0;
    for (; rest % p == 0; rest /= p) {
      ++power;
    }
    if (p <= bound || p <= 7) {
      ASSERT_NE(std::find(pieces.begin(), pieces.end(), std::make_pair(p, power)), pieces.end())
          << n << ", bound " << bound << ": " << p << "^" << power << " not handed whole";
    }
  }
  // What remains here is prime: 143 at bound 1000 leaves 13 once 11 is divided out, and 13 * 13
  // exceeds it.
  if (rest > 1 && rest <= bound) {
    ASSERT_NE(std::find(pieces.begin(), pieces.end(), std::make_pair(rest, 1)), pieces.end())
        << n << ", bound " << bound << ": " << rest << " not handed";
  }
}

class OddFactoringIn : public LaneWidthTest {};

TEST_P(OddFactoringIn, KeepsItsContractForEveryBound) {
  // UINT32_MAX exceeds every n of the first loop, so there each prime must be handed separately.
  const std::uint64_t bounds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 33, 209, 210, 211, 1000, UINT32_MAX};
  for (std::uint64_t n = 1; n <= 20001; n += 2) {
    for (const std::uint64_t bound : bounds) {
      expect_contract(n, bound);
    }
  }
  // Past 32 bits, in doubles below 2^52 and in integers above.
  for (const std::uint64_t n :
       {std::uint64_t{13} * 211 * 4294967311, std::uint64_t{3} * 3 * 4294967311, (std::uint64_t{1} << 52) - 1,
        (std::uint64_t{1} << 52) + 1, std::uint64_t{27} * 5 * 65537 * 4294967311}) {
    // 65537 may stay inside a composite last piece at bound 1000, but not at 100000.
    for (const std::uint64_t bound : {0U, 7U, 13U, 1000U, 100000U}) {
      expect_contract(n, bound);
    }
  }
}

TEST_P(OddFactoringIn, TakesThreeFiveAndSevenWhateverTheBound) {
  // 3^2 * 5 * 7^3 * 11 * 13: the wheel starts at 11, past bounds below it.
  const std::uint64_t n = 9 * 5 * 343 * 143;
  for (std::uint64_t bound = 0; bound <= 10; ++bound) {
    EXPECT_EQ(pieces_of(n, bound), (Pieces{{3, 2}, {5, 1}, {7, 3}, {143, 1}})) << "bound " << bound;
  }
  EXPECT_EQ(pieces_of(n, 11), (Pieces{{3, 2}, {5, 1}, {7, 3}, {11, 1}, {13, 1}}));
  EXPECT_EQ(pieces_of(1, 0), Pieces{});
  EXPECT_EQ(pieces_of(243, 0), (Pieces{{3, 5}}));
}

TEST_P(OddFactoringIn, HandsWhatTheArithmeticFindsPastTheBound) {
  const bool integers = GetParam() == LaneWidth::integers;
  // The wheel's first stretch tried whole in lanes, up to the root in integers.
  EXPECT_EQ(pieces_of(11 * 13 * 127, 11),
            integers ? (Pieces{{11, 1}, {1651, 1}}) : (Pieces{{11, 1}, {13, 1}, {127, 1}}));
  EXPECT_EQ(pieces_of(std::uint64_t{13} * 211 * 4294967311, 13), (Pieces{{13, 1}, {211, 1}, {4294967311, 1}}));
  // A prime within the bound left last: 11 divides out, and 13 is past the
  // root of 143 (in lanes it is found in the stretch).
  EXPECT_EQ(pieces_of(143, 1000), (Pieces{{11, 1}, {13, 1}}));
}

TEST_P(OddFactoringIn, StopsWhenTheTakerDoes) {
  int taken = 0;
  // The callback refuses the first of five primes, so a count of 1 shows that no piece follows a
  // refusal.
  EXPECT_FALSE(factor_odd_number(3 * 5 * 7 * 11 * 13, 1000,
                                 {[](void* context, std::uint64_t, int) {
                                    ++*static_cast<int*>(context);
                                    return false;
                                  },
                                  &taken}));
  EXPECT_EQ(taken, 1);
}

INSTANTIATE_LANE_WIDTHS(OddFactoringIn);

}  // namespace
