// Decimal and hexadecimal tokens to 32-bit signed integers.
#include "integer_token.h"

#include <algorithm>

namespace {

// Returns -1 for a character that is no digit, which the caller tests as a negative value.
int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

bool convert_hexadecimal(std::string_view digits, bool negative, std::int32_t& value) {
  std::uint32_t bits = 0;
  int significant_digits = 0;
  for (const char c : digits) {
    const int digit = hex_digit_value(c);
    if (digit < 0) {
      return false;
    }
    // Counting starts at the first non-zero digit, so 0000FFFFFFFF has 8 significant digits and
    // passes. A ninth returns before the multiplication, so no set bit is ever shifted out.
    if (bits != 0 || digit != 0) {
      ++significant_digits;
    }
    if (significant_digits > 8) {
      return false;
    }
    bits = bits * 16 + static_cast<std::uint32_t>(digit);
  }
  if (negative) {
    // Unsigned subtraction wraps modulo 2^32: -$1 becomes FFFFFFFF, read as -1, and -$FFFFFFFF
    // becomes 1.
    bits = 0U - bits;
  }
  value = static_cast<std::int32_t>(bits);
  return true;
}

bool convert_decimal(std::string_view digits, bool negative, std::int32_t& value) {
  constexpr std::uint64_t kLargestMagnitude = 2147483648U;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return false;
    }
    // The cap, one above the largest magnitude, keeps a token of any length from overflowing: once
    // reached, later digits leave it at 2147483649, which the range check rejects for either sign.
    magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(c - '0'), kLargestMagnitude + 1);
  }
  if (magnitude > (negative ? kLargestMagnitude : kLargestMagnitude - 1)) {
    return false;
  }
  // Negated in 64 bits, because 2147483648 has no positive 32-bit form.
  const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
  value = static_cast<std::int32_t>(negative ? -signed_magnitude : signed_magnitude);
  return true;
}

}  // namespace

bool convert_integer(std::string_view token, std::int32_t& value) {
  bool negative = false;
  // Takes one sign only; in "--5" the second reaches convert_decimal() and fails as a non-digit.
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  bool hexadecimal = false;
  if (!token.empty() && (token.front() == '$' || token.front() == 'x' || token.front() == 'X')) {
    hexadecimal = true;
    token.remove_prefix(1);
  } else if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    hexadecimal = true;
    token.remove_prefix(2);
  }
  // Rejects "", "-", "$" and "0x" here, since both converters would turn an empty run of digits
  // into 0.
  if (token.empty()) {
    return false;
  }
  return hexadecimal ? convert_hexadecimal(token, negative, value) : convert_decimal(token, negative, value);
}
