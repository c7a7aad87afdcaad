/*
 * Pins the exact text of a failure report, down to the CRLF line ends and the closing blank line.
 */
#include "failure_report.h"

#include <gtest/gtest.h>

namespace {

TEST(FailureReport, FormatsClassModuleLocationAndMessage) {
  EXPECT_EQ(format_failure_report("EInOutError", "zembrovik", 0x00401030, "Invalid numeric input"),
            "Exception EInOutError in module zembrovik at 00401030.\r\nInvalid numeric input.\r\n\r\n");
  // A message that already ends in a period gets no second one.
  EXPECT_EQ(format_failure_report("EInOutError", "zembrovik.exe", 0xABCDEF01, "Done."),
            "Exception EInOutError in module zembrovik.exe at ABCDEF01.\r\nDone.\r\n\r\n");
  // An empty message gets no period at all.
  EXPECT_EQ(format_failure_report("E", "m", 0, ""), "Exception E in module m at 00000000.\r\n\r\n\r\n");
}

}  // namespace
