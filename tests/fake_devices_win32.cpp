// The fake devices in the Windows table: the standard handles are the
// standard device's, and each device has a handle value of its own that no
// real handle has (those are multiples of 4).
#include "fake_devices.h"

#include <windows.h>

#include "system_calls.h"

const int kSystemDiskFull = ERROR_DISK_FULL;
const int kSystemAccessDenied = ERROR_ACCESS_DENIED;

// Serial 0 gives 0x7101 and serial 1 gives 0x7103. The values stay odd, which keeps them off the
// multiples of 4.
platform::Handle FakeDevice::handle() const { return 0x7101 + 2 * static_cast<platform::Handle>(serial); }

namespace {

// Null means the handle is the system's. No special case for the standard streams is needed,
// because get_std_handle already hands out the device's own handle.
FakeDevice* device_of(HANDLE handle) { return FakeDevice::of(reinterpret_cast<platform::Handle>(handle)); }

HANDLE native(const FakeDevice& device) { return reinterpret_cast<HANDLE>(device.handle()); }

// Lets a lambda set the thread's last error and return FALSE in one expression.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Where the next cut of each disk file ends: SetFilePointerEx's position,
// taken by SetEndOfFile.
LONGLONG cut_position = 0;

}  // namespace

// As captureless functions the lambdas read the device pointers on each call, so a test may set
// them after this object is made. Handles of no device go on to operating_system_calls(); going
// through the replaced table would call the same lambda again.
FakeDevices::FakeDevices() {
  platform::SystemCalls& calls = platform::system_calls();
  // The stream asked for is ignored: input, output and error all get the one handle, so their
  // writes land in the same `stored`.
  calls.get_std_handle = [](DWORD) -> HANDLE {
    return standard_device == nullptr ? INVALID_HANDLE_VALUE : native(*standard_device);
  };
  calls.create_file = [](LPCSTR, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE) -> HANDLE {
    // The look for an existing file of that name finds none.
    if (access == 0) {
      // Decided before `created_device` is looked at, so the look ends in "not found" even when
      // creating the file will be refused.
      SetLastError(ERROR_FILE_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    if (created_device == nullptr) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    return native(*created_device);
  };
  calls.get_file_type = [](HANDLE handle) -> DWORD {
    const FakeDevice* device = device_of(handle);
    if (device == nullptr) {
      return platform::operating_system_calls().get_file_type(handle);
    }
    switch (device->kind) {
      case FakeDevice::Kind::console:
        return FILE_TYPE_CHAR;
      case FakeDevice::Kind::disk_file:
        return FILE_TYPE_DISK;
      case FakeDevice::Kind::pipe:
        break;
    }
    // Reached by the pipe case, and placed after the switch so that every path returns a value.
    return FILE_TYPE_PIPE;
  };
  calls.get_file_information = [](HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information,
                                  DWORD size) -> BOOL {
    // A device has no file information to give, so each class of query fails, whatever its kind.
    return device_of(handle) != nullptr
               ? fail(ERROR_INVALID_PARAMETER)
               : platform::operating_system_calls().get_file_information(handle, kind, information, size);
  };
  calls.read_file = [](HANDLE handle, LPVOID buffer, DWORD capacity, LPDWORD count, LPOVERLAPPED overlapped) -> BOOL {
    FakeDevice* device = device_of(handle);
    if (device == nullptr) {
      return platform::operating_system_calls().read_file(handle, buffer, capacity, count, overlapped);
    }
    std::size_t served = 0;
    if (!device->serve_read(static_cast<char*>(buffer), capacity, served)) {
      // `count` is left untouched here; the last error carries the device's `read_error`.
      return fail(static_cast<DWORD>(device->read_error));
    }
    *count = static_cast<DWORD>(served);
    // At the end of input this is success with a count of 0, which is how ReadFile reports the end
    // of a file.
    return TRUE;
  };
  calls.write_file = [](HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD stored, LPOVERLAPPED overlapped) -> BOOL {
    FakeDevice* device = device_of(handle);
    if (device == nullptr) {
      return platform::operating_system_calls().write_file(handle, bytes, count, stored, overlapped);
    }
    // Nothing of a failing write is stored, so the count handed back is 0 and not a part of the
    // bytes.
    if (!device->take_write(static_cast<const char*>(bytes), count)) {
      *stored = 0;
      return fail(static_cast<DWORD>(device->write_error));
    }
    *stored = count;
    return TRUE;
  };
  calls.close_handle = [](HANDLE handle) -> BOOL {
    // The device stays registered after the close, and its handle still reaches it.
    return device_of(handle) != nullptr ? TRUE : platform::operating_system_calls().close_handle(handle);
  };
  calls.set_file_pointer = [](HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method) -> BOOL {
    if (device_of(handle) == nullptr) {
      return platform::operating_system_calls().set_file_pointer(handle, distance, position, method);
    }
    // The distance is kept as an absolute position: `method` is ignored and `position` is not
    // filled in. All devices share this one variable, so the set_end_of_file that belongs to it
    // must come before another device's pointer is moved.
    cut_position = distance.QuadPart;
    return TRUE;
  };
  calls.set_end_of_file = [](HANDLE handle) -> BOOL {
    FakeDevice* device = device_of(handle);
    if (device == nullptr) {
      return platform::operating_system_calls().set_end_of_file(handle);
    }
    // Only records the length; `stored` is not shortened.
    device->cut_to = static_cast<std::size_t>(cut_position);
    return TRUE;
  };
}
