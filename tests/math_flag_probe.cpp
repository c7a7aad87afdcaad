// A program for .ci/math-flag-checks, compiled with the same flags as the
// program's sources: in every lane width the processor has, the odd-prime
// test and the product test against their plain forms on the numbers where
// a division by a rounded reciprocal goes wrong (products of 2^32 and more,
// around the end of exact doubles, the pending prime tests' doubles). Says
// what disagrees, and exits with 1 when anything does.
#include <cstdint>
#include <cstdio>

#include "lane_divider.h"
#include "number_tests.h"
#include "plain_number_tests.h"
#include "search_state.h"

namespace {

int disagreements = 0;

void compare(const char* width, std::int64_t product, std::int32_t limit, std::int64_t smaller_addend) {
  search_state.limit = limit;
  search_state.smaller_addend = smaller_addend;
  const bool ours = passes_product_test(product);
  const bool plain = plain_passes_product_test<std::int64_t>(product, limit, smaller_addend);
  if (ours != plain) {
    std::printf("%s: the product test of %lld with limit %d and smaller addend %lld says %d, not %d\n", width,
                static_cast<long long>(product), limit, static_cast<long long>(smaller_addend), ours, plain);
    ++disagreements;
  }
}

}  // namespace

int main() {
  for (const LaneWidth width : kLaneWidths) {
    if (!processor_has(width)) {
      continue;
    }
    use_lane_width(width);
    const char* name = chosen_lane_divider().name;
    compare(name, 33676865736704, 2147483647, 16);
    compare(name, 409291709768, 2147483647, 452379);
    for (std::int64_t product = (std::int64_t{1} << 52) - 20; product <= (std::int64_t{1} << 52) + 20; product += 2) {
      compare(name, product, 2147483647, 2);
    }
    for (const std::int64_t sum : {11743LL, 186913LL, 1000001LL, 4999999LL, 2147483647LL}) {
      for (std::int64_t smaller = 2; smaller < 200; ++smaller) {
        compare(name, (sum - smaller) * smaller, static_cast<std::int32_t>(sum), smaller);
      }
    }
    for (std::int32_t odd = 2147483647; odd > 2147483647 - 2000; odd -= 2) {
      if (is_odd_prime(odd) != plain_is_odd_prime(odd)) {
        std::printf("%s: the odd-prime test of %d is wrong\n", name, odd);
        ++disagreements;
      }
    }
    std::printf("%s: checked\n", name);
  }
  return disagreements == 0 ? 0 : 1;
}
