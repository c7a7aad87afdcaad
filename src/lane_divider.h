// The choice of the vector divider's lane width: the widest that the
// processor has, once, at the program's first division.
//
// Contract: the program divides through chosen_lane_divider(), the divider
// of widest_lane_width(): the widest width this build has whose instructions
// the processor reports and whose registers the operating system saves. The
// widths stand in one table (lane_divider.cpp). The first call of
// chosen_lane_divider() makes the choice, which then stays; it is held in
// lane_divider.cpp alone, constant-initialised to none, so that no dynamic
// initializer's order matters, and the choice is the same on Linux and
// Windows. Tests and the benchmark may choose another width the processor
// has with use_lane_width(); every width gives the same answers
// (lane_widths.h).
#pragma once

#include <array>

#include "lane_widths.h"

enum class LaneWidth { integers, lanes128, lanes256, lanes512 };

// Every width, narrowest first.
inline constexpr std::array<LaneWidth, 4> kLaneWidths{LaneWidth::integers, LaneWidth::lanes128, LaneWidth::lanes256,
                                                      LaneWidth::lanes512};

// A short name of the width, one word ("lanes256"), for tests and the
// benchmark; the dividers' own names say more.
const char* lane_width_name(LaneWidth width) noexcept;

// Whether this build has the width and this processor and its operating
// system can run it.
bool processor_has(LaneWidth width) noexcept;

// Whether this build has the width at all, whatever the processor.
bool build_has(LaneWidth width) noexcept;

// The divider of a width; only for a width the processor has.
const LaneDivider& lane_divider(LaneWidth width) noexcept;

// The widest width the processor has.
LaneWidth widest_lane_width() noexcept;

// The divider the program uses; the first call chooses it.
const LaneDivider& chosen_lane_divider();

// Whether a divider divides in vector lanes, not one integer at a time.
inline bool divides_in_lanes(const LaneDivider& divider) { return kHasVectorLanes && &divider != &kIntegerLanes; }

// Makes every later call of chosen_lane_divider() divide in `width`, which
// the processor must have: for tests and the benchmark.
void use_lane_width(LaneWidth width);
