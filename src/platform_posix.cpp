// POSIX implementation of the file and stream services.
#include "platform.h"

#include <unistd.h>

#include <cerrno>

#include "system_calls.h"

// Without 64-bit offsets a 32-bit build fails on a results file of 2 GiB
// or more (EOVERFLOW), where a 64-bit build replaces it.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");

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

namespace {

// The code of a failed read or write. A standard stream that is open but
// not for this direction (input opened only for writing, output only for
// reading) fails with EBADF; Windows refuses such a handle with
// ERROR_ACCESS_DENIED, and so do we. A descriptor that is not open at all
// stays an invalid handle.
int transfer_error_code(int fd, int errno_value) {
  if (errno_value == EBADF && retry_interrupted([&] { return system_calls().fcntl(fd, F_GETFL, 0); }) != -1) {
    return kErrorAccessDenied;
  }
  return error_code_for_errno(errno_value);
}

// One read or write that waits, without spinning, while a descriptor that was
// handed over non-blocking is not ready. `events` is what poll() waits for.
template <typename SystemCall>
ssize_t transfer_waiting(int fd, short events, SystemCall call) {
  for (;;) {
    const ssize_t count = retry_interrupted(call);
    if (count != -1 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      return count;
    }
    pollfd ready{fd, events, 0};
    if (retry_interrupted([&] { return system_calls().poll(&ready, 1, -1); }) == -1) {
      return -1;
    }
  }
}

// True when `file` and the open descriptor `fd` are the same file.
bool is_same_file(const struct stat& file, int fd) {
  struct stat other {};
  return retry_interrupted([&] { return system_calls().fstat(fd, &other); }) == 0 && other.st_dev == file.st_dev &&
         other.st_ino == file.st_ino;
}

}  // namespace

Handle standard_handle(StandardStream stream) {
  const int fd = stream == StandardStream::input    ? STDIN_FILENO
                 : stream == StandardStream::output ? STDOUT_FILENO
                                                    : STDERR_FILENO;
  return retry_interrupted([&] { return system_calls().fcntl(fd, F_GETFD, 0); }) == -1 ? kNoHandle : fd;
}

bool is_character_device(Handle handle) {
  struct stat status {};
  return retry_interrupted([&] { return system_calls().fstat(descriptor(handle), &status); }) == 0 &&
         S_ISCHR(status.st_mode);
}

OpenResult create_output_file(const char* name) {
  // Opened without truncating: the file may only be emptied once the lock
  // shows that no other process holds it.
  int fd =
      retry_interrupted([&] { return system_calls().open(name, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666); });
  if (fd == -1) {
    return {kNoHandle, error_code_for_errno(errno)};
  }
  // A closed standard descriptor must stay closed, so the file never takes
  // its number. Moved before locking: closing a descriptor drops the locks.
  if (fd <= STDERR_FILENO) {
    const int moved = retry_interrupted([&] { return system_calls().fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1); });
    const int moved_errno = errno;
    system_calls().close(fd);
    if (moved == -1) {
      return {kNoHandle, error_code_for_errno(moved_errno)};
    }
    fd = moved;
  }
  const auto fail = [fd](int code) {
    system_calls().close(fd);
    return OpenResult{kNoHandle, code};
  };
  // A standard stream that is this very file holds it: emptying it would
  // destroy the input before it is read, or output would overwrite itself.
  struct stat status {};
  const bool is_regular =
      retry_interrupted([&] { return system_calls().fstat(fd, &status); }) == 0 && S_ISREG(status.st_mode);
  if (is_regular && (is_same_file(status, STDIN_FILENO) || is_same_file(status, STDOUT_FILENO) ||
                     is_same_file(status, STDERR_FILENO))) {
    return fail(kErrorSharingViolation);
  }
  // Devices and pipes are shared freely: they are neither locked (a lock on
  // /dev/null would hold it against every other program writing there) nor
  // emptied.
  if (!is_regular) {
    return {fd, 0};
  }
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (retry_interrupted([&] { return system_calls().set_lock(fd, &lock); }) == -1 &&
      (errno == EACCES || errno == EAGAIN)) {
    return fail(kErrorSharingViolation);
  }
  // Other lock failures mean the file system has no locks; the file can
  // still be written.
  if (retry_interrupted([&] { return system_calls().ftruncate(fd, 0); }) == -1) {
    return fail(error_code_for_errno(errno));
  }
  return {fd, 0};
}

TransferResult read_some(Handle handle, char* buffer, std::size_t capacity) {
  const int fd = descriptor(handle);
  const ssize_t count = transfer_waiting(fd, POLLIN, [&] { return system_calls().read(fd, buffer, capacity); });
  if (count == -1) {
    return {0, transfer_error_code(fd, errno)};
  }
  return {static_cast<std::size_t>(count), 0};
}

TransferResult write_some(Handle handle, const char* bytes, std::size_t count) {
  const int fd = descriptor(handle);
  const ssize_t stored = transfer_waiting(fd, POLLOUT, [&] { return system_calls().write(fd, bytes, count); });
  if (stored == -1) {
    return {0, transfer_error_code(fd, errno)};
  }
  return {static_cast<std::size_t>(stored), 0};
}

int close_handle(Handle handle) {
  // Linux releases the descriptor even when close is interrupted.
  if (system_calls().close(descriptor(handle)) == -1 && errno != EINTR) {
    return error_code_for_errno(errno);
  }
  return 0;
}

int cut_file(Handle handle, std::uint64_t size) {
  const int fd = descriptor(handle);
  struct stat status {};
  if (retry_interrupted([&] { return system_calls().fstat(fd, &status); }) != 0 || !S_ISREG(status.st_mode)) {
    return 0;
  }
  const auto cut = [&] { return system_calls().ftruncate(fd, static_cast<off_t>(size)); };
  return retry_interrupted(cut) == -1 ? error_code_for_errno(errno) : 0;
}

}  // namespace platform
