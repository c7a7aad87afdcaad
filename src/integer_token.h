// The conversion of the limit's token to a 32-bit signed integer.
//
// Contract: convert_integer() accepts an optional single "+" or "-", then
// either decimal digits, with a value in -2147483648 ... 2147483647, or a
// hexadecimal prefix ($, x, X, 0x, 0X) and hexadecimal digits with at most 8
// significant ones, whose 32 bits are a two's-complement value (a minus sign
// negates it modulo 2^32). Leading zeros are allowed. It returns false, and
// leaves `value` alone, for anything else.
#pragma once

#include <cstdint>
#include <string_view>

bool convert_integer(std::string_view token, std::int32_t& value);
