// The POSIX system's own calls.
#include "system_calls.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <csignal>

namespace platform {

SystemCalls operating_system_calls() {
  // Entries fill SystemCalls by position, so keep its field order; open and fcntl are variadic and
  // need a lambda to fit a fixed signature.
  return {
      [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
      ::fstat,
      ::stat,
      [](int fd, int command, int argument) { return ::fcntl(fd, command, argument); },
      [](int fd, struct flock* lock) { return ::fcntl(fd, F_SETLK, lock); },
      ::ftruncate,
      ::read,
      ::write,
      ::poll,
      ::close,
      ::readlink,
      ::getauxval,
      std::signal,
      ::_exit,
  };
}

SystemCalls& system_calls() {
  // Built on the first call; callers share this one table by reference.
  static SystemCalls calls = operating_system_calls();
  return calls;
}

}  // namespace platform
