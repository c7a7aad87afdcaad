/*
 * Runs a table of tokens through convert_integer and checks both the returned verdict and the
 * value left in the output argument.
 */
#include "integer_token.h"

#include <gtest/gtest.h>

namespace {

TEST(IntegerToken, ConvertsTheAcceptedFormsAndLeavesTheValueOnFailure) {
  struct Case {
    const char* token;
    bool accepted;
    std::int32_t value;
  };
  for (const auto& [token, accepted, value] :
       {Case{"42", true, 42}, Case{"-0042", true, -42}, Case{"+$2a", true, 42}, Case{"0X7FFFFFFF", true, 2147483647},
        Case{"-2147483648", true, -2147483647 - 1}, Case{"x00000000FFFFFFFF", true, -1}, Case{"2147483648", false, 7},
        Case{"$", false, 7}, Case{"0x", false, 7}, Case{"--1", false, 7}, Case{"1e3", false, 7}, Case{"", false, 7}}) {
    // No accepted token converts to 7, so a rejected one that still reads 7 was not written to.
    std::int32_t converted = 7;
    EXPECT_EQ(convert_integer(token, converted), accepted) << token;
    EXPECT_EQ(converted, value) << token;
  }
}

}  // namespace
