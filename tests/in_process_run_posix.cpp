// The standard streams in memory, for the POSIX table: descriptors 0, 1 and
// 2 are pipes that are always ready.
#include "in_process_run.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace in_process {

namespace {

bool is_standard(int fd) { return fd >= STDIN_FILENO && fd <= STDERR_FILENO; }

int fstat_streams(int fd, struct stat* status) {
  if (!is_standard(fd)) {
    return platform::operating_system_calls().fstat(fd, status);
  }
  *status = {};
  status->st_mode = S_IFIFO | 0600;
  // Gives the streams inodes 1, 2 and 3, so that they look like three different pipes.
  status->st_ino = static_cast<ino_t>(fd) + 1;
  return 0;
}

int fcntl_streams(int fd, int command, int argument) {
  // Both queries get the stream's access mode. Other commands on a standard descriptor go to the
  // system and so act on the test process's real stream.
  if (is_standard(fd) && (command == F_GETFD || command == F_GETFL)) {
    return fd == STDIN_FILENO ? O_RDONLY : O_WRONLY;
  }
  return platform::operating_system_calls().fcntl(fd, command, argument);
}

ssize_t read_streams(int fd, void* buffer, std::size_t capacity) {
  if (fd != STDIN_FILENO) {
    return platform::operating_system_calls().read(fd, buffer, capacity);
  }
  MemoryStreams& streams = memory_streams();
  // For an input of 6 bytes, a read with room for 128 gets 6 and the next one gets 0, the end of
  // input. `read` can't pass the input's size, so the subtraction doesn't wrap.
  const std::size_t count = std::min(capacity, streams.input.size() - streams.read);
  std::memcpy(buffer, streams.input.data() + streams.read, count);
  streams.read += count;
  return static_cast<ssize_t>(count);
}

ssize_t write_streams(int fd, const void* bytes, std::size_t count) {
  if (fd != STDOUT_FILENO && fd != STDERR_FILENO) {
    return platform::operating_system_calls().write(fd, bytes, count);
  }
  (fd == STDOUT_FILENO ? memory_streams().output : memory_streams().error)
      .append(static_cast<const char*>(bytes), count);
  // The whole count is taken each time; a short write has to come from a test's replacement.
  return static_cast<ssize_t>(count);
}

int poll_streams(pollfd* fds, nfds_t count, int timeout) {
  // Covers a poll of one standard descriptor: every event asked for is reported at once and the
  // timeout is ignored. A poll of several descriptors goes to the system.
  if (count == 1 && is_standard(fds[0].fd)) {
    fds[0].revents = fds[0].events;
    return 1;
  }
  return platform::operating_system_calls().poll(fds, count, timeout);
}

// The real descriptors 0 to 2 belong to the test process, which still needs them after the run.
int close_streams(int fd) { return is_standard(fd) ? 0 : platform::operating_system_calls().close(fd); }

WriteTarget write_target = WriteTarget::results_file;

ssize_t failing_write(int fd, const void* bytes, std::size_t count) {
  // For the results file, any descriptor above 2 counts as the target, not one particular file.
  const bool targeted = write_target == WriteTarget::standard_output ? fd == STDOUT_FILENO : fd > STDERR_FILENO;
  // The order matters: fault_strikes() is asked only for targeted writes, so writes to other
  // streams don't use up the count. It has set errno by the time -1 is returned.
  return targeted && fault_strikes() ? -1 : calls_below().write(fd, bytes, count);
}

}  // namespace

void set_system_error(int error) { errno = error; }

// Replaces the whole fault, so its count starts again at 0. Call it after the table has been set
// up, since assigning the table anew drops the failing write.
void fail_writes(WriteTarget target, int from, bool always) {
  write_target = target;
  fault() = Fault{ENOSPC, from, always};
  platform::system_calls().write = failing_write;
}

const platform::SystemCalls& calls_below() {
  // Built once from the system's table and returned as const. Tests change the copy in
  // system_calls(), so a replacement can call on to this one without reaching itself.
  static const platform::SystemCalls calls = [] {
    platform::SystemCalls below = platform::operating_system_calls();
    below.fstat = fstat_streams;
    below.fcntl = fcntl_streams;
    below.read = read_streams;
    below.write = write_streams;
    below.poll = poll_streams;
    below.close = close_streams;
    below.exit = exit_to_test;
    return below;
  }();
  return calls;
}

}  // namespace in_process
