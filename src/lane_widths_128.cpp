// The vector divider in 128-bit lanes (SSE2, NEON): four floats or two
// doubles a division, written with the compiler's vector types.
#include <array>
#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lane_widths.h"

#if ZEMBROVIK_DIVIDES_IN_LANES

namespace {

typedef float Floats __attribute__((vector_size(16)));
typedef std::int32_t FloatFlags __attribute__((vector_size(16)));
typedef double Doubles __attribute__((vector_size(16)));
typedef std::int64_t DoubleFlags __attribute__((vector_size(16)));

ZEMBROVIK_IEEE_DIVISION_BEGIN

// A whole number made from each lane's quotient, equal to it exactly when
// the quotient is whole. Floats are truncated through 32-bit integers,
// which hold every quotient of n < 2^24 (2.75 becomes 2). Doubles are
// rounded to nearest by adding 2^52 and taking it away again, exact for
// quotients below 2^52.
Floats whole_part(Floats quotient) {
  return __builtin_convertvector(__builtin_convertvector(quotient, FloatFlags), Floats);
}

Doubles whole_part(Doubles quotient) {
  constexpr double kTwoTo52 = 4503599627370496.0;
  return (quotient + kTwoTo52) - kTwoTo52;
}

template <typename Real>
struct LanesOf;
template <>
struct LanesOf<float> {
  using Reals = Floats;
  using Flags = FloatFlags;
};
template <>
struct LanesOf<double> {
  using Reals = Doubles;
  using Flags = DoubleFlags;
};

// A table of offsets from a base, as constant vectors of one 16-byte
// register's lanes, with the bit that stands for each offset.
template <typename Real, std::size_t Count>
struct LaneTable {
  using Reals = typename LanesOf<Real>::Reals;
  using Flags = typename LanesOf<Real>::Flags;
  static constexpr std::size_t kWidth = sizeof(Reals) / sizeof(Real);
  static constexpr std::size_t kGroups = Count / kWidth;
  static_assert(kGroups * kWidth == Count);
  std::array<Reals, kGroups> offsets;
  std::array<Flags, kGroups> bits;
};

template <typename Real, std::size_t Count, std::size_t... Lane>
constexpr void fill_group(LaneTable<Real, Count>& table, const std::array<std::uint32_t, Count>& offsets,
                          std::size_t group, std::index_sequence<Lane...> /*lanes*/) {
  using Table = LaneTable<Real, Count>;
  // cppcheck reads the pack expansions as unused array accesses.
  // cppcheck-suppress constStatement
  table.offsets[group] = typename Table::Reals{static_cast<Real>(offsets[group * Table::kWidth + Lane])...};
  // cppcheck-suppress constStatement
  table.bits[group] = typename Table::Flags{1 << (group * Table::kWidth + Lane)...};
}

template <typename Real, std::size_t Count>
constexpr LaneTable<Real, Count> make_lane_table(const std::array<std::uint32_t, Count>& offsets) {
  LaneTable<Real, Count> table{};
  for (std::size_t group = 0; group < table.kGroups; ++group) {
    fill_group(table, offsets, group, std::make_index_sequence<LaneTable<Real, Count>::kWidth>());
  }
  return table;
}

template <typename Real, const auto& Offsets>
constexpr auto kLanes = make_lane_table<Real>(Offsets);

// All quotients n / (base + offset) of a table at once; bit k is set where
// the k-th is whole. SSE2 gathers the lanes' signs in one instruction a
// group; elsewhere each lane holds its own bit, and the lanes are joined.
template <typename Real, std::size_t Count>
std::uint32_t dividing_lanes(const LaneTable<Real, Count>& table, Real n, Real base) {
  using Reals = typename LaneTable<Real, Count>::Reals;
  const Reals numerator = Reals{} + n;
  const Reals start = Reals{} + base;
#if defined(__SSE2__)
  std::uint32_t bits = 0;
  for (std::size_t group = 0; group < table.kGroups; ++group) {
    const Reals quotient = numerator / (start + table.offsets[group]);
    const auto whole = whole_part(quotient) == quotient;
    std::uint32_t signs;
    if constexpr (sizeof(Real) == sizeof(float)) {
      signs = static_cast<std::uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(whole)));
    } else {
      signs = static_cast<std::uint32_t>(_mm_movemask_pd(reinterpret_cast<__m128d>(whole)));
    }
    bits |= signs << (group * table.kWidth);
  }
  return bits;
#else
  typename LaneTable<Real, Count>::Flags found{};
  for (std::size_t group = 0; group < table.kGroups; ++group) {
    const Reals quotient = numerator / (start + table.offsets[group]);
    found |= (whole_part(quotient) == quotient) & table.bits[group];
  }
  std::uint32_t bits = 0;
  for (std::size_t lane = 0; lane < table.kWidth; ++lane) {
    bits |= static_cast<std::uint32_t>(found[lane]);
  }
  return bits;
#endif
}

ZEMBROVIK_IEEE_DIVISION_END

// The widest exact lanes for n. A base that a float cannot hold only meets
// an n below it: divisors above n divide nothing but 0, and their quotients
// stay below 1 however they round.
template <const auto& Offsets>
std::uint32_t dividing_offsets(std::uint64_t n, std::uint64_t base) {
  if (n < kExactInFloat) {
    return dividing_lanes(kLanes<float, Offsets>, static_cast<float>(n), static_cast<float>(base));
  }
  return dividing_lanes(kLanes<double, Offsets>, static_cast<double>(static_cast<std::int64_t>(n)),
                        static_cast<double>(static_cast<std::int64_t>(base)));
}

WheelDivisors first_wheel_divisors(std::uint32_t n, std::uint32_t base, std::uint32_t root) {
  for (; base + kFirstWheelOffset <= root; base += kWheelStretch) {
    const std::uint32_t lanes = dividing_offsets<kWheelOffsets>(n, base);
    if (lanes != 0) {
      return {base, lanes};
    }
  }
  return {base, 0};
}

std::uint32_t odd_numbers(std::uint64_t n, std::uint32_t base) {
  return n < kExactInDouble ? dividing_offsets<kOddOffsets>(n, base) : integer_odd_numbers(n, base);
}

}  // namespace

const LaneDivider k128BitLanes{"128-bit lanes", first_wheel_divisors, odd_numbers};

#endif
