// Faults with Windows' own codes in every system call, made by replacing
// entries of the table, and what a whole run in process leaves after each.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "in_process_run.h"
#include "system_calls.h"

namespace in_process {
namespace {

using platform::SystemCalls;

// Asks calls_below(), to which the functions here pass their calls on, so recognising a handle
// goes through none of the replaced entries.
bool is_output(HANDLE handle) { return handle == calls_below().get_std_handle(STD_OUTPUT_HANDLE); }
bool is_input(HANDLE handle) { return handle == calls_below().get_std_handle(STD_INPUT_HANDLE); }
// Recognised by exclusion: a handle that is none of the three standard ones counts, so a second
// file written by the program would be struck as well.
bool is_results_file(HANDLE handle) {
  return !is_output(handle) && !is_input(handle) && handle != calls_below().get_std_handle(STD_ERROR_HANDLE);
}

// The handle is tested first, so fault_strikes() is not asked about writes to the standard
// streams. A struck call never reaches calls_below(), and nothing of that block is stored.
BOOL WINAPI failing_results_write(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) {
  return is_results_file(handle) && fault_strikes()
             ? FALSE
             : calls_below().write_file(handle, bytes, count, stored, overlapped);
}
BOOL WINAPI failing_output_write(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) {
  return is_output(handle) && fault_strikes() ? FALSE
                                              : calls_below().write_file(handle, bytes, count, stored, overlapped);
}
BOOL WINAPI failing_input_read(HANDLE handle, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped) {
  // A struck read sets the count to 0 besides returning FALSE, so the caller finds no bytes
  // whether the code means a failure or the end of input.
  if (is_input(handle) && fault_strikes()) {
    *count = 0;
    return FALSE;
  }
  return calls_below().read_file(handle, buffer, capacity, count, overlapped);
}
HANDLE WINAPI failing_create(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                             DWORD flags, HANDLE template_file) {
  // Only an open whose access is exactly GENERIC_WRITE can be struck; opens with other rights pass
  // through.
  return access == GENERIC_WRITE && fault_strikes()
             ? INVALID_HANDLE_VALUE
             : calls_below().create_file(name, access, share, security, disposition, flags, template_file);
}
// Closes, and then reports the failure (the handle is gone either way).
BOOL WINAPI failing_close(HANDLE handle) {
  const BOOL closed = calls_below().close_handle(handle);
  // The handle is already closed here and serves only as a value to compare.
  return is_results_file(handle) && fault_strikes() ? FALSE : closed;
}

// Stores at most 5 bytes a call.
BOOL WINAPI short_results_write(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) {
  if (!is_results_file(handle)) {
    return calls_below().write_file(handle, bytes, count, stored, overlapped);
  }
  // Counted by hand, because fault_strikes() is not called on this path.
  ++fault().calls;
  // A block of 128 bytes needs 26 such calls, 25 of 5 bytes and one of 3. Each may return success,
  // so only `stored` tells the caller that bytes are left.
  return calls_below().write_file(handle, bytes, std::min<DWORD>(count, 5), stored, overlapped);
}

using SystemCallFaults = InProcessRun;

TEST_F(SystemCallFaults, AFailedCallIsReportedWithWindowsCodeAndLeavesWholeLinesInOrder) {
  constexpr const char* kLimit = kFaultLimit;
  expect_failures({
      {"a full disk refuses the results file's first block",
       [](SystemCalls& c) { c.write_file = failing_results_write; }, ERROR_DISK_FULL, 1, true, kLimit, "00401040",
       "I/O error 112", 0, 129},
      {"a full disk refuses the last bytes at the close", [](SystemCalls& c) { c.write_file = failing_results_write; },
       ERROR_DISK_FULL, 2, true, kLimit, "00401060", "I/O error 112", 128, 149},
      {"the reader of standard output has gone", [](SystemCalls& c) { c.write_file = failing_output_write; },
       ERROR_NO_DATA, 1, true, kLimit, "00401050", "I/O error 232", 121, 0},
      {"standard output's pipe is broken", [](SystemCalls& c) { c.write_file = failing_output_write; },
       ERROR_BROKEN_PIPE, 1, true, "100\n", "00401070", "I/O error 109", 8, 0},
      {"standard input is refused", [](SystemCalls& c) { c.read_file = failing_input_read; }, ERROR_ACCESS_DENIED, 1,
       true, kLimit, "00401030", "File access denied", 0, 8},
      {"another process holds the file", [](SystemCalls& c) { c.create_file = failing_create; },
       ERROR_SHARING_VIOLATION, 1, true, kLimit, "00401010", "I/O error 32", 0, 0},
      {"the file may not be written", [](SystemCalls& c) { c.create_file = failing_create; }, ERROR_ACCESS_DENIED, 1,
       true, kLimit, "00401010", "File access denied", 0, 0},
      {"closing the file fails", [](SystemCalls& c) { c.close_handle = failing_close; }, ERROR_DISK_FULL, 1, true,
       kLimit, "00401060", "I/O error 112", 141, 149},
  });
}

// A pipe whose writer has gone, and a read at the end of a file, are the
// end of input; a short write is continued.
TEST_F(SystemCallFaults, TheEndOfInputAndShortWritesAreNoFailure) {
  // ERROR_BROKEN_PIPE fails a run when a write meets it, but here, met by a read, it must change
  // nothing. The "100" has no line end, so the reader has to ask again after the digits and meets
  // the fault there.
  expect_unchanged({
      {"the writer of standard input has gone", [](SystemCalls& c) { c.read_file = failing_input_read; },
       ERROR_BROKEN_PIPE, 2, true, "100"},
      {"a read at the end of the file", [](SystemCalls& c) { c.read_file = failing_input_read; }, ERROR_HANDLE_EOF, 2,
       true, "100"},
      {"a short write", [](SystemCalls& c) { c.write_file = short_results_write; }, 0, 1, true, "10000\n"},
  });
}

}  // namespace
}  // namespace in_process
