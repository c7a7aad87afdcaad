// The choice of the widest lane width the processor runs.
#include "lane_divider.h"

#include <algorithm>
#include <cassert>

#include "sse2_scalars.h"

namespace {

struct WidthEntry {
  // cppcheck does not follow the constexpr check below, the member's one use.
  // cppcheck-suppress unusedStructMember
  LaneWidth width;
  const char* name;
  const LaneDivider* divider;  // null where this build does not have the width
};

// Every width, narrowest first, as kLaneWidths lists them.
constexpr std::array<WidthEntry, kLaneWidths.size()> kWidths{{
    {LaneWidth::integers, "integers", &kIntegerLanes},
#if ZEMBROVIK_DIVIDES_IN_LANES
    {LaneWidth::lanes128, "lanes128", &k128BitLanes},
#else
    {LaneWidth::lanes128, "lanes128", nullptr},
#endif
#if ZEMBROVIK_HAS_WIDE_LANES
    {LaneWidth::lanes256, "lanes256", &k256BitLanes},
    {LaneWidth::lanes512, "lanes512", &k512BitLanes},
#else
    {LaneWidth::lanes256, "lanes256", nullptr},
    {LaneWidth::lanes512, "lanes512", nullptr},
#endif
}};

constexpr bool is_in_the_order_of_lane_widths() {
  for (std::size_t index = 0; index < kWidths.size(); ++index) {
    if (kWidths[index].width != kLaneWidths[index]) {
      return false;
    }
  }
  return true;
}
static_assert(is_in_the_order_of_lane_widths(), "entry() finds a width at its place in kLaneWidths");

const WidthEntry& entry(LaneWidth width) { return kWidths[static_cast<std::size_t>(width)]; }

// Whether the processor has the width's instructions, and the operating
// system saves their registers (XGETBV), as the compiler's run-time checks.
bool processor_runs(LaneWidth width) {
#if ZEMBROVIK_X86_32_LANES
  if (width == LaneWidth::lanes128) {
    __builtin_cpu_init();
    return processor_has_sse2();
  }
#endif
#if ZEMBROVIK_HAS_WIDE_LANES
  if (width == LaneWidth::lanes256 || width == LaneWidth::lanes512) {
    __builtin_cpu_init();
    return width == LaneWidth::lanes256 ? static_cast<bool>(__builtin_cpu_supports("avx2"))
                                        : static_cast<bool>(__builtin_cpu_supports("avx512f"));
  }
#endif
  return width == LaneWidth::integers || width == LaneWidth::lanes128;
}

// The divider the program uses, once chosen.
constinit const LaneDivider* chosen_divider = nullptr;

}  // namespace

bool build_has(LaneWidth width) noexcept { return entry(width).divider != nullptr; }

bool processor_has(LaneWidth width) noexcept { return build_has(width) && processor_runs(width); }

const LaneDivider& lane_divider(LaneWidth width) noexcept {
  assert(processor_has(width));
  return *entry(width).divider;
}

LaneWidth widest_lane_width() noexcept {
  return *std::find_if(kLaneWidths.rbegin(), kLaneWidths.rend(), processor_has);
}

const char* lane_width_name(LaneWidth width) noexcept { return entry(width).name; }

const LaneDivider& chosen_lane_divider() {
  if (chosen_divider == nullptr) {
    chosen_divider = &lane_divider(widest_lane_width());
  }
  return *chosen_divider;
}

void use_lane_width(LaneWidth width) { chosen_divider = &lane_divider(width); }
