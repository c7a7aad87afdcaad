// Devices in memory for the text channels' tests, reached through the
// system-call table (system_calls.h) as the platform layer makes its calls:
// while a FakeDevices lives, the standard streams are `standard_device`
// (closed while it is null), creating a file opens `created_device`
// (refused with access denied while it is null), and a device's handle
// reaches that device. Every other call goes to the system.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform.h"

// The system's own errors (errno, or Windows' codes) that the platform
// layer reports as a full disk (112) and as access denied (5).
extern const int kSystemDiskFull;
extern const int kSystemAccessDenied;

// A device in memory: reads fail with `read_error`, or serve `input`; every
// write is recorded, and those from the `failing_write`-th on (once, or for
// good) store nothing and fail with `write_error`. A cut of a disk file is
// recorded too.
struct FakeDevice {
  enum class Kind { pipe, console, disk_file };

  FakeDevice();
  ~FakeDevice();
  FakeDevice(const FakeDevice&) = delete;
  FakeDevice& operator=(const FakeDevice&) = delete;

  // A handle that no real file has, the same for the device's whole life.
  platform::Handle handle() const;

  int serial;  // counts the devices made
  Kind kind = Kind::pipe;
  int read_error = 0;  // the system's error, 0 for none
  std::string input;
  std::size_t failing_write = 0;
  bool fails_for_good = false;
  int write_error = kSystemDiskFull;
  std::size_t writes = 0;
  std::string stored;
  std::vector<std::string> written;  // each write's bytes
  std::size_t cut_to = std::string::npos;

  // The device of a handle, or null where it is none of them.
  static FakeDevice* of(platform::Handle handle);

  // The bytes of one read, or false with the read's error.
  bool serve_read(char* buffer, std::size_t capacity, std::size_t& count);
  // Records one write; false when it is to fail.
  bool take_write(const char* bytes, std::size_t count);
};

class FakeDevices {
 public:
  inline static FakeDevice* standard_device = nullptr;
  inline static FakeDevice* created_device = nullptr;

  FakeDevices();
  ~FakeDevices();
  FakeDevices(const FakeDevices&) = delete;
  FakeDevices& operator=(const FakeDevices&) = delete;
};
