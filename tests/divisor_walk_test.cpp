#include "divisor_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "plain_number_tests.h"

namespace {

// A factorization handed to the walk as the factoring would hand it: pieces
// of the odd part with their powers.
using Pieces = std::vector<std::pair<std::uint64_t, int>>;

struct GivenFactorization {
  const char* what;
  std::int64_t smaller;
  std::int64_t larger;
  std::int32_t limit;
  std::int64_t x;
  Pieces pieces;
};

// The walk's answer for the product smaller * larger from the given pieces,
// as judge_remaining_pairs takes them, with no pair left to the scan.
template <typename Number>
bool walk_answer(const GivenFactorization& given, const Pieces& pieces) {
  const auto product = static_cast<Number>(given.smaller * given.larger);
  PairTally tally;
  tally.limit = static_cast<std::uint32_t>(given.limit);
  tally.smaller_addend = static_cast<std::uint32_t>(given.x);
  const int twos = trailing_zeros(product);
  PairWalk<Number> walk = start_walk(product, twos, 3, 0, tally);
  if (!judge_divisor(walk, 1U, tally)) {
    return false;
  }
  for (const auto& [piece, power] : pieces) {
    if (!add_prime(walk, static_cast<Number>(piece), power, tally)) {
      return false;
    }
  }
  return settle_pending_pairs(tally);
}

// Whatever the order the pieces come in, and however the two parts' pieces
// of one prime are split, the walk gives the answer of the definition.
TEST(DivisorWalk, GivesThePlainAnswerForAGivenFactorizationInEveryOrder) {
  for (GivenFactorization given : {
           // The split (2^15 * 2837, 17 * 23 * 47 * 7817) under the limit
           // 268353536: divisor products past 32 bits, which must saturate.
           GivenFactorization{"32-bit products",
                              92962816,
                              143653009,
                              268353536,
                              92962816,
                              {{2837, 1}, {17, 1}, {23, 1}, {47, 1}, {7817, 1}}},
           // (691 * 1180117, 2^14 * 3 * 5 * 13 * 19^2) under 1968812526: even
           // factors d * 2^14 of 2^31 and more.
           GivenFactorization{"even factors past 2^31",
                              815460847,
                              1153351680,
                              1968812526,
                              815460847,
                              {{691, 1}, {1180117, 1}, {3, 1}, {5, 1}, {13, 1}, {19, 2}}},
           // 2^11 * 37 * 277 under 77823 (bound 37): the prime at the bound.
           GivenFactorization{"prime at the bound", 2048, 37 * 277, 77823, 2, {{37, 1}, {277, 1}}},
           // Two parts' pieces of one prime, the 3 of 21 and of 66, and of 51
           // and of 84, as one piece each with its powers added.
           GivenFactorization{"a prime of both parts", 21, 66, 87, 21, {{3, 1}, {7, 1}, {3, 1}, {11, 1}}},
           GivenFactorization{"a prime of both parts", 51, 84, 135, 51, {{3, 1}, {17, 1}, {3, 1}, {7, 1}}},
           // 2^10 * 53^2 * 59 under 41000 (bound 40): one part's last piece
           // 53 * 59 shares 53 with the other's, above the bound.
           GivenFactorization{"a last piece sharing a prime", 1024 * 53, 53 * 59, 41000, 53, {{53 * 59, 1}, {53, 1}}},
       }) {
    const bool plain = plain_passes_product_test_of(given.smaller, given.larger, given.limit, given.x);
    std::sort(given.pieces.begin(), given.pieces.end());
    do {
      const bool walked = given.smaller * given.larger <= UINT32_MAX ? walk_answer<std::uint32_t>(given, given.pieces)
                                                                     : walk_answer<std::uint64_t>(given, given.pieces);
      ASSERT_EQ(walked, plain) << given.what << ": " << given.smaller << " * " << given.larger << ", limit "
                               << given.limit << ", x " << given.x << ", first piece " << given.pieces[0].first;
    } while (std::next_permutation(given.pieces.begin(), given.pieces.end()));
  }
}

}  // namespace
