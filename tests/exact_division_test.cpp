#include "exact_division.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "nearly_whole_dividends.h"

namespace {

// The divisibility tests' dividends, around each of these, by each divisor.
constexpr std::uint64_t kDividendsAround[] = {std::uint64_t{1} << 40, kExactInDouble - 4096,  kExactInDouble,
                                              kExactInDouble + 4096,  std::uint64_t{1} << 53, std::uint64_t{1} << 54,
                                              std::uint64_t{1} << 56, std::uint64_t{1} << 60, std::uint64_t{1} << 63};
constexpr std::uint64_t kDivisors[] = {3, 7, 31, 65537, 67108859, 1073741789, 4294967291};

// The quotients' dividends, just below and at whole quotients, up to the end
// of the exact doubles and past the largest quotient a 32-bit truncation
// holds.
constexpr std::uint64_t kQuotientDividendsAround[] = {std::uint64_t{1} << 33, kExactInDouble - 4096, kExactInDouble};
constexpr std::uint32_t kQuotientDivisors[] = {3, 65537, 2097143, 2147483647};

// Roots around every octave up to the largest below 2^26, whose squares and
// their neighbours differ in the last bits a double holds below 2^52.
std::vector<std::uint64_t> roots_of_every_octave() {
  constexpr std::uint64_t kLargestRoot = (std::uint64_t{1} << 26) - 1;
  std::vector<std::uint64_t> roots{kLargestRoot, 67108859};
  for (int bit = 1; bit < 26; ++bit) {
    for (const std::uint64_t root :
         {(std::uint64_t{1} << bit) - 1, std::uint64_t{1} << bit, (std::uint64_t{1} << bit) + 1}) {
      roots.push_back(root);
    }
  }
  return roots;
}

TEST(DividesInDouble, IsExactOnBothSidesOfTheEndOfExactDoublesAndUpTo2To64) {
  for (const std::uint64_t around : kDividendsAround) {
    for (const std::uint64_t d : kDivisors) {
      for (const std::uint64_t n : nearly_whole_dividends(around, d)) {
        ASSERT_EQ(divides_in_double(n, d), n % d == 0) << "n " << n << ", d " << d;
      }
    }
  }
  // Divisors above the dividend, up to beyond the exact doubles.
  EXPECT_FALSE(divides_in_double(kExactInDouble - 1, kExactInDouble));
  EXPECT_FALSE(divides_in_double(5, std::uint64_t{1} << 60));
  EXPECT_TRUE(divides_in_double(0, std::uint64_t{1} << 60));
  EXPECT_TRUE(divides_in_double(0, 7));
  EXPECT_TRUE(divides_in_double(UINT64_MAX, 3));
  EXPECT_FALSE(divides_in_double(UINT64_MAX - 1, 3));
}

// Around every square, at both ends of the range and across its octaves, in
// the way each target takes the root.
TEST(SquareRoot32, IsTheWholeRootAroundSquares) {
  for (std::uint64_t root = 0; root <= 65535; root += root < 1024 ? 1 : 61) {
    const std::uint64_t square = root * root;
    ASSERT_EQ(square_root_32(static_cast<std::uint32_t>(square)), root);
    ASSERT_EQ(square_root_32(static_cast<std::uint32_t>(square + 2 * root)), root);
    if (square > 0) {
      ASSERT_EQ(square_root_32(static_cast<std::uint32_t>(square - 1)), root - 1);
    }
  }
  EXPECT_EQ(square_root_32(UINT32_MAX), 65535U);
  EXPECT_EQ(square_root_32(65535U * 65535U), 65535U);
}

// Around squares of every octave up to the largest below 2^52, whose root
// and its neighbours differ from the square in the last bits a double holds.
TEST(SquareRootBelow2To52, IsTheWholeRootAroundSquares) {
  for (const std::uint64_t root : roots_of_every_octave()) {
    const std::uint64_t square = root * root;
    if (square >= kExactInDouble) {
      continue;
    }
    ASSERT_EQ(square_root_below_2_52(square - 1), root - 1) << root;
    ASSERT_EQ(square_root_below_2_52(square), root) << root;
    ASSERT_EQ(square_root_below_2_52(std::min(square + 2 * root, kExactInDouble - 1)), root) << root;
  }
  EXPECT_EQ(square_root_below_2_52(0), 0U);
  EXPECT_EQ(square_root_below_2_52(kExactInDouble - 1), (1U << 26) - 1);
}

TEST(IntegerSquareRoot, IsExactAroundSquares) {
  for (const std::int64_t root : {0LL, 1LL, 2LL, 46340LL, 46341LL, 94906265LL, 1073741823LL, 2147483647LL}) {
    const std::int64_t square = root * root;
    EXPECT_EQ(integer_square_root(square), root);
    if (square > 0) {
      EXPECT_EQ(integer_square_root(square - 1), root - 1);
    }
    EXPECT_EQ(integer_square_root(square + 2 * root), root);
  }
}

TEST(FloorQuotient, IsTheQuotientRoundedDown) {
  for (const std::uint64_t around : kQuotientDividendsAround) {
    for (const std::uint32_t d : kQuotientDivisors) {
      for (const std::uint64_t n : nearly_whole_dividends(around, d)) {
        ASSERT_EQ(floor_quotient(n, d), n / d) << n << " / " << d;
      }
    }
  }
  constexpr std::uint64_t k2To31 = std::uint64_t{1} << 31;
  EXPECT_EQ(floor_quotient(3 * k2To31 - 1, 3U), k2To31 - 1);
  EXPECT_EQ(floor_quotient(3 * (k2To31 + 5) + 2, 3U), k2To31 + 5);
  EXPECT_EQ(floor_quotient(std::uint32_t{UINT32_MAX}, 2U), UINT32_MAX / 2);
}

// Odd divisors of every size, with quotients up to the largest below 2^32,
// by the inverse on every target, and by the way each target takes it (the
// inverse for 64-bit multiples on a 32-bit processor).
TEST(ExactQuotient32, IsTheQuotientOfEveryMultiple) {
  for (const std::uint32_t d : {1U, 3U, 5U, 255U, 65537U, 2147483647U, 4294967291U, UINT32_MAX}) {
    ASSERT_EQ(d * inverse_modulo_2_32(d), 1U) << d;
    for (const std::uint64_t quotient : {0ULL, 1ULL, 2ULL, 65535ULL, 2147483647ULL, 4294967295ULL}) {
      const std::uint64_t n = quotient * d;
      ASSERT_EQ(quotient_by_inverse(n, d), quotient) << n << " / " << d;
      ASSERT_EQ(exact_quotient_32(n, d), quotient) << n << " / " << d;
      if (n <= UINT32_MAX) {
        ASSERT_EQ(quotient_by_inverse(static_cast<std::uint32_t>(n), d), quotient) << n << " / " << d;
        ASSERT_EQ(exact_quotient_32(static_cast<std::uint32_t>(n), d), quotient) << n << " / " << d;
      }
    }
  }
}

#if ZEMBROVIK_SSE2_SCALARS
// The SSE2 scalars themselves, on the cases above within their domains:
// the 32-bit x86 build calls them where the processor has SSE2, and here
// every x86 build tests them, x86-64 too, where nothing calls them.
TEST(Sse2Scalars, AreExactOnTheCasesOfTheirCallers) {
  if (!processor_has_sse2()) {
    GTEST_SKIP() << "the processor has no SSE2";
  }
  for (const std::uint64_t around : kDividendsAround) {
    for (const std::uint64_t d : kDivisors) {
      for (const std::uint64_t n : nearly_whole_dividends(around, d)) {
        if (n < kExactInDouble) {
          ASSERT_EQ(sse2_divides(n, d), n % d == 0) << "n " << n << ", d " << d;
        }
      }
    }
  }
  EXPECT_FALSE(sse2_divides(kExactInDouble - 1, kExactInDouble - 2));
  EXPECT_FALSE(sse2_divides(5, kExactInDouble - 1));
  EXPECT_TRUE(sse2_divides(0, 7));
  for (const std::uint64_t around : kQuotientDividendsAround) {
    for (const std::uint32_t d : kQuotientDivisors) {
      for (const std::uint64_t n : nearly_whole_dividends(around, d)) {
        if (n < kExactInDouble && n / d < std::uint64_t{1} << 31) {
          ASSERT_EQ(sse2_floor_quotient(n, d), n / d) << n << " / " << d;
        }
      }
    }
  }
  EXPECT_EQ(sse2_floor_quotient(3 * (std::uint64_t{1} << 31) - 1, 3U), (1U << 31) - 1);
  for (const std::uint64_t root : roots_of_every_octave()) {
    const std::uint64_t square = root * root;
    if (square < kExactInDouble) {
      ASSERT_EQ(sse2_square_root(square - 1), root - 1) << root;
      ASSERT_EQ(sse2_square_root(square), root) << root;
      ASSERT_EQ(sse2_square_root(std::min(square + 2 * root, kExactInDouble - 1)), root) << root;
    }
  }
  EXPECT_EQ(sse2_square_root(kExactInDouble - 1), (1U << 26) - 1);
}
#endif

TEST(IsMultipleOf, AgreesWithTheRemainderAtBothEndsAndAroundMultiples) {
  const auto check = [](auto divides, std::uint32_t d) {
    for (const std::uint32_t n :
         {0U, 1U, d - 1, d, d + 1, 2 * d, UINT32_MAX / d * d, UINT32_MAX / d * d + 1, UINT32_MAX - 1, UINT32_MAX}) {
      ASSERT_EQ(divides(n), n % d == 0) << "n " << n << ", d " << d;
    }
  };
  check(is_multiple_of<3>, 3);
  check(is_multiple_of<5>, 5);
  check(is_multiple_of<7>, 7);
  check(is_multiple_of<47>, 47);
  // In 64 bits, as the factoring takes 3, 5 and 7 out of numbers above 2^32.
  constexpr std::uint64_t kSevens = UINT64_MAX / 7 * 7;
  for (const std::uint64_t n :
       {std::uint64_t{0}, std::uint64_t{3} << 40, (std::uint64_t{3} << 40) + 1, (std::uint64_t{5} << 40) - 1,
        std::uint64_t{5} << 40, kSevens, kSevens + 1, UINT64_MAX - 1, UINT64_MAX}) {
    ASSERT_EQ(divides_by_inverse<3>(n), n % 3 == 0) << n;
    ASSERT_EQ(divides_by_inverse<5>(n), n % 5 == 0) << n;
    ASSERT_EQ(divides_by_inverse<7>(n), n % 7 == 0) << n;
  }
}

// In the narrow widths too, where arithmetic would promote to int: every
// number of 8 and 16 bits.
template <typename Number>
void expect_every_narrow_number_tested_right() {
  for (std::uint32_t n = 0; n <= std::numeric_limits<Number>::max(); ++n) {
    const auto narrow = static_cast<Number>(n);
    ASSERT_EQ(divides_by_inverse<3>(narrow), n % 3 == 0) << n;
    ASSERT_EQ(divides_by_inverse<7>(narrow), n % 7 == 0) << n;
    ASSERT_EQ(divides_by_inverse<255>(narrow), n % 255 == 0) << n;
  }
}

TEST(DividesByInverse, AgreesWithTheRemainderInNarrowWidths) {
  expect_every_narrow_number_tested_right<std::uint8_t>();
  expect_every_narrow_number_tested_right<std::uint16_t>();
  static_assert(inverse_modulo_width(std::uint16_t{65535}) == 65535 &&
                static_cast<std::uint16_t>(inverse_modulo_width(std::uint16_t{3}) * 3U) == 1);
}

}  // namespace
