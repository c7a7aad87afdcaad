/*
 * Checks the message an error code gives, and that check_io throws the pending code with the
 * location it was passed, then has nothing left to throw.
 */
#include "io_error.h"

#include <gtest/gtest.h>

namespace {

TEST(IoError, HasTheMessageOfItsCode) {
  struct MessageCase {
    int code;
    const char* message;
  };
  // 32 and 1117 stand for codes without a text of their own, whose message falls back to the
  // number.
  for (const auto& [code, message] :
       {MessageCase{2, "File not found"}, MessageCase{3, "Invalid filename"}, MessageCase{4, "Too many open files"},
        MessageCase{5, "File access denied"}, MessageCase{100, "Read beyond end of file"},
        MessageCase{101, "Disk full"}, MessageCase{106, "Invalid numeric input"}, MessageCase{32, "I/O error 32"},
        MessageCase{1117, "I/O error 1117"}}) {
    EXPECT_EQ(EInOutError(code, 0).message(), message);
  }
}

TEST(IoCheck, RaisesTheLastPendingCodeOnceAtItsLocation) {
  take_pending_io_code();
  record_io_error(kIoInvalidNumber);
  record_io_error(5);
  try {
    check_io(0x00401030);
    FAIL() << "no error raised";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.code(), 5) << "the later failure overwrites the earlier 106";
    EXPECT_EQ(error.location(), 0x00401030U);
  }
  // If the throw above had left 5 pending, this second check would throw again.
  EXPECT_NO_THROW(check_io(0));
}

}  // namespace
