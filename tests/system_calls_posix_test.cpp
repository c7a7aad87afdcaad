// Faults of every kind in every system call, made by replacing entries of
// the table, and what a whole run in process leaves after each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "in_process_run.h"
#include "platform.h"
#include "system_calls.h"

namespace in_process {
namespace {

using platform::SystemCalls;

// Several errno values share one code: EACCES, EPERM, EISDIR and EROFS all give 5. EAGAIN is not
// in the table, and the tests below expect 32 when it comes from the lock.
TEST(ErrorCodes, EachErrnoStandsForTheWindowsCodeOfTheSameFault) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 0},        {EACCES, 5},       {EPERM, 5},  {EISDIR, 5}, {EROFS, 5},  {ENOENT, 2},
      {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EBADF, 6},  {ENOSPC, 112},
      {EDQUOT, 112}, {EPIPE, 232},      {EIO, 1117}, {EFBIG, 31}, {ELOOP, 31}, {EINVAL, 31}};
  for (const auto& [errno_value, code] : cases) {
    EXPECT_EQ(platform::error_code_for_errno(errno_value), code) << std::strerror(errno_value);
  }
}

// Goes by number alone: every descriptor above 2 is taken for the results file, so the run under
// test must not write or close another one through the table.
bool is_results_file(int fd) { return fd > STDERR_FILENO; }

// fault_strikes is asked only once the descriptor matches, because && stops at the first false.
// Writes to other streams therefore go straight to the real call. The same order holds in the
// replacements for output, input and open.
ssize_t failing_results_write(int fd, const void* bytes, std::size_t count) {
  return is_results_file(fd) && fault_strikes() ? -1 : calls_below().write(fd, bytes, count);
}
ssize_t failing_output_write(int fd, const void* bytes, std::size_t count) {
  return fd == STDOUT_FILENO && fault_strikes() ? -1 : calls_below().write(fd, bytes, count);
}
ssize_t failing_input_read(int fd, void* buffer, std::size_t capacity) {
  return fd == STDIN_FILENO && fault_strikes() ? -1 : calls_below().read(fd, buffer, capacity);
}
// Compares the path's characters, not the pointer, so only the results file can be refused and
// other opens go through.
int failing_open(const char* path, int flags, mode_t mode) {
  return std::string_view(path) == "Zembrovik.out" && fault_strikes() ? -1 : calls_below().open(path, flags, mode);
}
// Closes, and then reports the failure (the descriptor is gone either way).
int failing_close(int fd) {
  // The real close runs first, so the descriptor is released even when a failure is reported, and
  // repeated runs in this one process do not pile up open files.
  const int closed = calls_below().close(fd);
  return is_results_file(fd) && fault_strikes() ? -1 : closed;
}
// Neither this nor the lock looks at the descriptor, so a fault can strike on whichever file the
// call names.
int failing_ftruncate(int fd, off_t size) { return fault_strikes() ? -1 : calls_below().ftruncate(fd, size); }
int failing_lock(int fd, struct flock* lock) { return fault_strikes() ? -1 : calls_below().set_lock(fd, lock); }

// Stores at most 5 bytes a call.
ssize_t short_results_write(int fd, const void* bytes, std::size_t count) {
  if (!is_results_file(fd)) {
    return calls_below().write(fd, bytes, count);
  }
  // Counted by hand, since this path does not go through fault_strikes.
  ++fault().calls;
  // A block of 13 bytes takes three calls, of 5, 5 and 3 bytes, so the caller has to go on from
  // the count returned rather than assume the whole block was stored.
  return calls_below().write(fd, bytes, std::min<std::size_t>(count, 5));
}

// An interrupted call has done nothing, except close, which has still
// closed; the first call of the entry is interrupted.
template <auto Entry>
struct InterruptedOnce;
// Takes the result and argument types from the pointer to the table's entry, so `call` has exactly
// the signature that entry holds and can be assigned to it, whether it returns int or ssize_t.
template <typename Result, typename... Arguments, Result (*SystemCalls::*Entry)(Arguments...)>
struct InterruptedOnce<Entry> {
  static Result call(Arguments... arguments) {
    // The first call fails without reaching the real one, and the count then lets every later call
    // through. The run succeeds only if the caller repeats the call.
    if (fault().calls++ == 0) {
      errno = EINTR;
      return Result(-1);
    }
    return (calls_below().*Entry)(arguments...);
  }
};
// Close needs its own form, as the general one would leave the file open. Here the descriptor is
// already gone when EINTR is reported, so a caller that closed it again would get EBADF or hit a
// file that had reused the number.
int close_interrupted(int fd) {
  if (is_results_file(fd) && fault().calls++ == 0) {
    calls_below().close(fd);
    errno = EINTR;
    return -1;
  }
  return calls_below().close(fd);
}

using SystemCallFaults = InProcessRun;

// Each row replaces one entry, names the errno it fails with and gives the report expected. The
// numbers follow the errno table above: ENOSPC is reported as 112, EPIPE as 232, EIO as 1117 and
// EFBIG as 31. EACCES on open and EBADF on standard output are both reported in words, as "File
// access denied", and EAGAIN from the lock as 32.
TEST_F(SystemCallFaults, AFailedCallIsReportedWithItsCodeAndLeavesWholeLinesInOrder) {
  constexpr const char* kLimit = kFaultLimit;
  expect_failures({
      {"a full disk refuses the results file's first block", [](SystemCalls& c) { c.write = failing_results_write; },
       ENOSPC, 1, true, kLimit, "00401040", "I/O error 112", 0, 129},
      {"a file size limit refuses the results file's last bytes at the close",
       [](SystemCalls& c) { c.write = failing_results_write; }, EFBIG, 2, true, kLimit, "00401060", "I/O error 31", 128,
       149},
      {"a device error refuses one block, and the failure path writes its whole lines",
       [](SystemCalls& c) { c.write = failing_results_write; }, EIO, 1, false, kLimit, "00401040", "I/O error 1117",
       128, 129},
      {"the reader of standard output has gone", [](SystemCalls& c) { c.write = failing_output_write; }, EPIPE, 1, true,
       kLimit, "00401050", "I/O error 232", 121, 0},
      {"standard output is open only for reading", [](SystemCalls& c) { c.write = failing_output_write; }, EBADF, 1,
       true, "100\n", "00401070", "File access denied", 8, 0},
      {"standard input fails", [](SystemCalls& c) { c.read = failing_input_read; }, EIO, 1, true, kLimit, "00401030",
       "I/O error 1117", 0, 8},
      {"the folder is not writable", [](SystemCalls& c) { c.open = failing_open; }, EACCES, 1, true, kLimit, "00401010",
       "File access denied", 0, 0},
      {"the disk has no room for the file", [](SystemCalls& c) { c.open = failing_open; }, ENOSPC, 1, true, kLimit,
       "00401010", "I/O error 112", 0, 0},
      {"emptying the old file fails", [](SystemCalls& c) { c.ftruncate = failing_ftruncate; }, EIO, 1, true, kLimit,
       "00401010", "I/O error 1117", 0, 0},
      {"another process holds the file", [](SystemCalls& c) { c.set_lock = failing_lock; }, EAGAIN, 1, true, kLimit,
       "00401010", "I/O error 32", 0, 0},
      {"closing the file fails", [](SystemCalls& c) { c.close = failing_close; }, EIO, 1, true, kLimit, "00401060",
       "I/O error 1117", 141, 149},
  });
}

// These conditions are passing ones, so the run must end as if they had not occurred. EAGAIN on
// standard input or output belongs here, while the same errno from the lock means that another
// process holds the file and is a failure in the test above.
TEST_F(SystemCallFaults, InterruptedCallsShortWritesAndStreamsNotReadyChangeNothing) {
  constexpr const char* kLimit = kFaultLimit;
  expect_unchanged({
      {"open", [](SystemCalls& c) { c.open = InterruptedOnce<&SystemCalls::open>::call; }, EINTR, 1, false, kLimit},
      {"fstat", [](SystemCalls& c) { c.fstat = InterruptedOnce<&SystemCalls::fstat>::call; }, EINTR, 1, false, kLimit},
      {"fcntl", [](SystemCalls& c) { c.fcntl = InterruptedOnce<&SystemCalls::fcntl>::call; }, EINTR, 1, false, kLimit},
      {"the lock", [](SystemCalls& c) { c.set_lock = InterruptedOnce<&SystemCalls::set_lock>::call; }, EINTR, 1, false,
       kLimit},
      {"ftruncate", [](SystemCalls& c) { c.ftruncate = InterruptedOnce<&SystemCalls::ftruncate>::call; }, EINTR, 1,
       false, kLimit},
      {"read", [](SystemCalls& c) { c.read = InterruptedOnce<&SystemCalls::read>::call; }, EINTR, 1, false, kLimit},
      {"write", [](SystemCalls& c) { c.write = InterruptedOnce<&SystemCalls::write>::call; }, EINTR, 1, false, kLimit},
      {"close", [](SystemCalls& c) { c.close = close_interrupted; }, EINTR, 1, false, kLimit},
      {"a short write", [](SystemCalls& c) { c.write = short_results_write; }, 0, 1, false, kLimit},
      {"standard input not ready", [](SystemCalls& c) { c.read = failing_input_read; }, EAGAIN, 1, false, kLimit},
      {"standard output not ready", [](SystemCalls& c) { c.write = failing_output_write; }, EAGAIN, 1, false, kLimit},
  });
}

// The order of calls on the results file, as the replaced lock and
// emptying see them.
std::vector<std::string> file_calls;

// Logs before it fails, so a refused lock still shows up in file_calls.
int logged_lock(int fd, struct flock* lock) {
  file_calls.emplace_back("lock");
  // The comma expression sets errno and then yields -1, as a failing system call would.
  return fault().error != 0 ? (errno = fault().error, -1) : calls_below().set_lock(fd, lock);
}
int logged_ftruncate(int fd, off_t size) {
  file_calls.emplace_back("empty");
  return calls_below().ftruncate(fd, size);
}

// A held lock may be reported as EACCES or EAGAIN, both allowed by POSIX, so both are tried, and 0
// stands for a lock that is granted. The error 32 is expected for either, although EACCES from
// open reads "File access denied".
TEST_F(SystemCallFaults, TheFileIsLockedBeforeItIsEmptiedAndAHeldOneIsLeftAsItWas) {
  for (const int lock_error : {0, EACCES, EAGAIN}) {
    SCOPED_TRACE(lock_error);
    file_calls.clear();
    fault() = Fault{lock_error};
    // The temporary stream is closed at the end of this statement, so the old content is in the
    // file before the run starts.
    std::ofstream("Zembrovik.out", std::ios::trunc) << "earlier\r\n";
    calls().set_lock = logged_lock;
    calls().ftruncate = logged_ftruncate;
    const Outcome outcome = run("100\n");
    if (lock_error == 0) {
      EXPECT_EQ(file_calls, (std::vector<std::string>{"lock", "empty"}));
      EXPECT_EQ(outcome.results, "(4,13)\r\n");
      EXPECT_EQ(outcome.status, 0);
    } else {
      // No "empty" entry means that ftruncate was never reached, and the old line still in the
      // file shows that opening it did not truncate it either.
      EXPECT_EQ(file_calls, std::vector<std::string>{"lock"});
      EXPECT_EQ(outcome.results, "earlier\r\n");
      EXPECT_EQ(outcome.error, report("00401010", "I/O error 32"));
    }
  }
}

}  // namespace
}  // namespace in_process
