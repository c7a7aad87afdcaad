// POSIX implementation of the operating-system services.
#include "platform.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string_view>

namespace platform {

namespace {

int descriptor(Handle handle) { return static_cast<int>(handle); }

}  // namespace

int error_code_for_errno(int errno_value) {
  switch (errno_value) {
    case 0:
      return 0;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return kErrorAccessDenied;
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrorTooManyOpenFiles;
    case EBADF:
      return kErrorInvalidHandle;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case EPIPE:
      return kErrorNoData;
    case EIO:
      return kErrorIoDevice;
    default:
      return kErrorGeneralFailure;
  }
}

void prepare_process() {
  // A reader that goes away must show up as a reported write error. Setting
  // a disposition to ignore cannot fail for SIGPIPE.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
}

Handle standard_handle(StandardStream stream) {
  const int fd = stream == StandardStream::input    ? STDIN_FILENO
                 : stream == StandardStream::output ? STDOUT_FILENO
                                                    : STDERR_FILENO;
  return fcntl(fd, F_GETFD) == -1 ? kNoHandle : fd;
}

bool is_character_device(Handle handle) {
  struct stat status {};
  return fstat(descriptor(handle), &status) == 0 && S_ISCHR(status.st_mode);
}

OpenResult create_output_file(const char* name) {
  // Opened without truncating: the file may only be emptied once the lock
  // shows that no other process holds it.
  int fd = -1;
  do {
    fd = open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd == -1 && errno == EINTR);
  if (fd == -1) {
    return {kNoHandle, error_code_for_errno(errno)};
  }
  // A closed standard descriptor must stay closed, so the file never takes
  // its number. Moved before locking: closing a descriptor drops the locks.
  if (fd <= STDERR_FILENO) {
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int moved_errno = errno;
    close(fd);
    if (moved == -1) {
      return {kNoHandle, error_code_for_errno(moved_errno)};
    }
    fd = moved;
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (fcntl(fd, F_SETLK, &lock) == -1 && (errno == EACCES || errno == EAGAIN)) {
    close(fd);
    return {kNoHandle, kErrorSharingViolation};
  }
  // Other lock failures mean the file system has no locks; the file can
  // still be written. Devices and pipes have nothing to empty.
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) == -1) {
    const int truncate_errno = errno;
    close(fd);
    return {kNoHandle, error_code_for_errno(truncate_errno)};
  }
  return {fd, 0};
}

TransferResult read_some(Handle handle, char* buffer, std::size_t capacity) {
  ssize_t count = -1;
  do {
    count = read(descriptor(handle), buffer, capacity);
  } while (count == -1 && errno == EINTR);
  if (count == -1) {
    return {0, error_code_for_errno(errno)};
  }
  return {static_cast<std::size_t>(count), 0};
}

TransferResult write_some(Handle handle, const char* bytes, std::size_t count) {
  ssize_t stored = -1;
  do {
    stored = write(descriptor(handle), bytes, count);
  } while (stored == -1 && errno == EINTR);
  if (stored == -1) {
    return {0, error_code_for_errno(errno)};
  }
  return {static_cast<std::size_t>(stored), 0};
}

int close_handle(Handle handle) {
  // Linux releases the descriptor even when close is interrupted.
  if (close(descriptor(handle)) == -1 && errno != EINTR) {
    return error_code_for_errno(errno);
  }
  return 0;
}

void convert_for_console(std::string& /*text*/) {}

std::string module_name() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0) {
    return "zembrovik";
  }
  const std::string_view full(path, static_cast<std::size_t>(length));
  const std::size_t slash = full.rfind('/');
  return std::string(slash == std::string_view::npos ? full : full.substr(slash + 1));
}

void exit_process(int status) { _exit(status); }

}  // namespace platform
