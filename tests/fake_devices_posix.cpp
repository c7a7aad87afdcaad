// The fake devices in the POSIX table: descriptors 0, 1 and 2 are the
// standard device, and each device has a descriptor of its own from 1000 on.
#include "fake_devices.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system_calls.h"

const int kSystemDiskFull = ENOSPC;
const int kSystemAccessDenied = EACCES;

// The first device made gets 1000, the second 1001, clear of the standard descriptors 0 to 2.
platform::Handle FakeDevice::handle() const { return 1000 + serial; }

namespace {

// The device behind a descriptor, or null where the system has it.
FakeDevice* device_of(int fd) {
  // Null has two meanings here: a standard descriptor while `standard_device` is null, or a
  // descriptor of the system's. Callers ask is_faked() first to tell them apart.
  return fd >= STDIN_FILENO && fd <= STDERR_FILENO ? FakeDevices::standard_device : FakeDevice::of(fd);
}

// Stays true for 0 to 2 while `standard_device` is null, so that a closed stream gets EBADF from
// closed() and doesn't reach the test process's real stream.
bool is_faked(int fd) { return (fd >= STDIN_FILENO && fd <= STDERR_FILENO) || FakeDevice::of(fd) != nullptr; }

// A descriptor the fakes own but that no device is behind: a closed stream.
int closed() {
  errno = EBADF;
  return -1;
}

mode_t mode_of(const FakeDevice& device) {
  switch (device.kind) {
    case FakeDevice::Kind::console:
      return S_IFCHR | 0600;
    case FakeDevice::Kind::disk_file:
      return S_IFREG | 0600;
    case FakeDevice::Kind::pipe:
      break;
  }
  // Stands after the switch so that every path returns a value; a pipe is the case that gets here.
  return S_IFIFO | 0600;
}

}  // namespace

// The lambdas capture nothing and look at the device pointers on each call, so a test may set or
// change a device after this object is made. Whatever is_faked() turns down goes to
// operating_system_calls(), not to the replaced table, which would call the same lambda again.
FakeDevices::FakeDevices() {
  platform::SystemCalls& calls = platform::system_calls();
  // Path and flags are ignored: each open, whatever the name, gives the same `created_device` and
  // the same descriptor.
  calls.open = [](const char*, int, mode_t) {
    if (created_device == nullptr) {
      errno = EACCES;
      return -1;
    }
    return static_cast<int>(created_device->handle());
  };
  calls.fcntl = [](int fd, int command, int argument) {
    if (!is_faked(fd)) {
      return platform::operating_system_calls().fcntl(fd, command, argument);
    }
    // Every command on a device succeeds with 0, whatever it asks for.
    return device_of(fd) == nullptr ? closed() : 0;
  };
  calls.fstat = [](int fd, struct stat* status) {
    if (!is_faked(fd)) {
      return platform::operating_system_calls().fstat(fd, status);
    }
    const FakeDevice* device = device_of(fd);
    if (device == nullptr) {
      return closed();
    }
    *status = {};
    // The other fields stay zero from the line above; only the file type, the mode bits and the
    // inode tell devices apart.
    status->st_mode = mode_of(*device);
    // Descriptors 0, 1 and 2 share one inode, being one device, while two different devices have
    // different ones.
    status->st_ino = static_cast<ino_t>(device->handle());
    return 0;
  };
  calls.set_lock = [](int fd, struct flock* lock) {
    // A lock on a faked descriptor is granted without being recorded, even when the stream is
    // closed.
    return is_faked(fd) ? 0 : platform::operating_system_calls().set_lock(fd, lock);
  };
  calls.ftruncate = [](int fd, off_t size) {
    if (!is_faked(fd)) {
      return platform::operating_system_calls().ftruncate(fd, size);
    }
    FakeDevice* device = device_of(fd);
    if (device == nullptr) {
      return closed();
    }
    // Only the length is recorded; `stored` keeps its bytes, so a test checks `cut_to` to see the
    // cut.
    device->cut_to = static_cast<std::size_t>(size);
    return 0;
  };
  calls.read = [](int fd, void* buffer, std::size_t capacity) -> ssize_t {
    if (!is_faked(fd)) {
      return platform::operating_system_calls().read(fd, buffer, capacity);
    }
    FakeDevice* device = device_of(fd);
    if (device == nullptr) {
      return closed();
    }
    std::size_t count = 0;
    if (!device->serve_read(static_cast<char*>(buffer), capacity, count)) {
      // `read_error` is nonzero here, since that is the one case in which serve_read() returns
      // false.
      errno = device->read_error;
      return -1;
    }
    // A count of 0 is what read() gives at the end of input.
    return static_cast<ssize_t>(count);
  };
  calls.write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
    if (!is_faked(fd)) {
      return platform::operating_system_calls().write(fd, bytes, count);
    }
    FakeDevice* device = device_of(fd);
    if (device == nullptr) {
      return closed();
    }
    if (!device->take_write(static_cast<const char*>(bytes), count)) {
      // The failed write is counted in `writes`, but its bytes are in neither `stored` nor
      // `written`.
      errno = device->write_error;
      return -1;
    }
    return static_cast<ssize_t>(count);
  };
  // Closing leaves the device registered, so its descriptor still reaches it afterwards.
  calls.close = [](int fd) { return is_faked(fd) ? 0 : platform::operating_system_calls().close(fd); };
}
