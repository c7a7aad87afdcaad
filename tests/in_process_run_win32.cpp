// The standard streams in memory, for the Windows table: three handles of
// their own that are pipes.
#include "in_process_run.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace in_process {

namespace {

// Never a real handle's value: those are multiples of 4.
HANDLE stream_handle(DWORD which) {
  // The STD_ constants run downwards from input to output to error, so the differences are 0, 1
  // and 2 and the handles 0x7001, 0x7003 and 0x7005.
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x7001 + 2 * (STD_INPUT_HANDLE - which)));
}

bool is_standard(HANDLE handle) {
  // Compares with the three made-up values, so the real standard handles of the test process don't
  // count as standard here.
  for (const DWORD which : std::array<DWORD, 3>{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    if (handle == stream_handle(which)) {
      return true;
    }
  }
  return false;
}

// The handlers carry WINAPI because the table's entries are called with the system's calling
// convention.
HANDLE WINAPI get_std_handle_streams(DWORD which) { return stream_handle(which); }

DWORD WINAPI get_file_type_streams(HANDLE handle) {
  return is_standard(handle) ? FILE_TYPE_PIPE : platform::operating_system_calls().get_file_type(handle);
}

BOOL WINAPI get_file_information_streams(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                         DWORD size) {
  if (is_standard(handle)) {
    // Set by hand, since no system call is made here that would leave an error for the caller to
    // read.
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return platform::operating_system_calls().get_file_information(handle, kind, information, size);
}

BOOL WINAPI read_file_streams(HANDLE handle, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped) {
  if (handle != stream_handle(STD_INPUT_HANDLE)) {
    return platform::operating_system_calls().read_file(handle, buffer, capacity, count, overlapped);
  }
  MemoryStreams& streams = memory_streams();
  // The type is spelled out because a DWORD and a size_t don't deduce to one type for std::min. An
  // input of 6 bytes gives 6 to a read of 128, then 0.
  const std::size_t taken = std::min<std::size_t>(capacity, streams.input.size() - streams.read);
  std::memcpy(buffer, streams.input.data() + streams.read, taken);
  streams.read += taken;
  *count = static_cast<DWORD>(taken);
  // Also returned at the end of input, with a count of 0.
  return TRUE;
}

BOOL WINAPI write_file_streams(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) {
  // A write to the input handle isn't caught here: it goes to the system, which has no such
  // handle.
  if (handle != stream_handle(STD_OUTPUT_HANDLE) && handle != stream_handle(STD_ERROR_HANDLE)) {
    return platform::operating_system_calls().write_file(handle, bytes, count, stored, overlapped);
  }
  (handle == stream_handle(STD_OUTPUT_HANDLE) ? memory_streams().output : memory_streams().error)
      .append(static_cast<const char*>(bytes), count);
  *stored = count;
  // Memory takes the whole count, so a short write has to come from a test's replacement.
  return TRUE;
}

BOOL WINAPI close_handle_streams(HANDLE handle) {
  // Closing a stream changes nothing, so it can still be read or written afterwards in the same
  // run.
  return is_standard(handle) ? TRUE : platform::operating_system_calls().close_handle(handle);
}

// Adapts the UINT status and the calling convention of ExitProcess. Like the system's call it
// doesn't return, because exit_to_test() throws.
void WINAPI exit_process_to_test(UINT status) { exit_to_test(static_cast<int>(status)); }

WriteTarget write_target = WriteTarget::results_file;

BOOL WINAPI failing_write(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) {
  // For the results file, every handle other than the three streams is a target, not one
  // particular file.
  const bool targeted =
      write_target == WriteTarget::standard_output ? handle == stream_handle(STD_OUTPUT_HANDLE) : !is_standard(handle);
  // fault_strikes() is asked only for targeted writes, so other writes aren't counted. It sets the
  // last error, and nothing after it may make a system call that could overwrite that error before
  // the return.
  if (targeted && fault_strikes()) {
    *stored = 0;
    return FALSE;
  }
  // Goes to the table below and not to the installed one, where this function itself is the write
  // entry.
  return calls_below().write_file(handle, bytes, count, stored, overlapped);
}

}  // namespace

void set_system_error(int error) { SetLastError(static_cast<DWORD>(error)); }

// Replaces the whole fault, so the count starts again at 0. It must come after the table has been
// set up, since assigning the table anew drops the failing write.
void fail_writes(WriteTarget target, int from, bool always) {
  write_target = target;
  fault() = Fault{ERROR_DISK_FULL, from, always};
  platform::system_calls().write_file = failing_write;
}

const platform::SystemCalls& calls_below() {
  // Starts as a copy of the system's table, so entries not replaced here, such as creating the
  // results file, still reach the real system. It is built once and const, which keeps a test's
  // changes to system_calls() out of it.
  static const platform::SystemCalls calls = [] {
    platform::SystemCalls below = platform::operating_system_calls();
    below.get_std_handle = get_std_handle_streams;
    below.get_file_type = get_file_type_streams;
    below.get_file_information = get_file_information_streams;
    below.read_file = read_file_streams;
    below.write_file = write_file_streams;
    below.close_handle = close_handle_streams;
    below.exit_process = exit_process_to_test;
    return below;
  }();
  return calls;
}

}  // namespace in_process
