// Trial-division predicates.
#include "number_tests.h"

#include <cmath>

#include "search.h"

std::int64_t integer_square_root(std::int64_t n) {
  // The floating-point root is within one of the exact root for every n in
  // range; the corrections make it exact.
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) {
    --root;
  }
  while ((root + 1) * (root + 1) <= n) {
    ++root;
  }
  return root;
}

bool is_odd_prime(std::int32_t x) {
  const std::int64_t root = integer_square_root(x);
  bool prime = true;
  for (std::int32_t divisor = 3; prime && divisor <= root; divisor += 2) {
    prime = x % divisor != 0;
  }
  return prime;
}

namespace {

bool is_admissible_sum(std::int64_t sum) {
  return sum <= search_state.limit && sum % 2 != 0 &&
         !is_odd_prime(static_cast<std::int32_t>(sum - 2));
}

}  // namespace

bool passes_product_test(std::int64_t product) {
  const std::int64_t root = integer_square_root(product);
  bool found = false;
  for (std::int64_t factor = 2; factor <= root; ++factor) {
    if (product % factor != 0 || !is_admissible_sum(factor + product / factor)) {
      continue;
    }
    if (factor < search_state.smaller_addend || found) {
      return false;
    }
    found = true;
  }
  return true;
}
