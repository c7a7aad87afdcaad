// Windows implementation of the file and stream services. System error
// codes are passed through unchanged.
#include "platform.h"

#include <windows.h>

#include <array>
#include <cstring>

#include "system_calls.h"

namespace platform {

namespace {

// A handle travels through the platform interface as an integer.
HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }  // NOLINT(performance-no-int-to-ptr)

Handle wrap(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

int last_error() { return static_cast<int>(system_calls().get_last_error()); }

// The volume and the file's own number on it; false when the handle has
// none (a device, a pipe).
bool file_identity(HANDLE handle, FILE_ID_INFO& identity) {
  return system_calls().get_file_information(handle, FileIdInfo, &identity, sizeof identity) != 0;
}

// Wine reports no volume (0) for a handle it made from a Linux descriptor,
// so an unknown volume matches any; the file numbers must match.
bool is_same_file(const FILE_ID_INFO& file, const FILE_ID_INFO& other) {
  const bool same_volume = file.VolumeSerialNumber == other.VolumeSerialNumber || file.VolumeSerialNumber == 0 ||
                           other.VolumeSerialNumber == 0;
  return same_volume &&
         std::memcmp(file.FileId.Identifier, other.FileId.Identifier, sizeof file.FileId.Identifier) == 0;
}

// True when a standard handle is the disk file `name` names. Not every such
// handle holds the file against our sharing (one opened for reading, or a
// descriptor that Wine hands on), and creating the file would empty it.
bool is_standard_stream(const char* name) {
  SystemCalls& calls = system_calls();
  const HANDLE named = calls.create_file(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    return false;
  }
  FILE_ID_INFO file{};
  const bool known = file_identity(named, file);
  calls.close_handle(named);
  if (!known) {
    return false;
  }
  for (const DWORD which : std::array<DWORD, 3>{STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE stream = calls.get_std_handle(which);
    FILE_ID_INFO other{};
    if (stream != INVALID_HANDLE_VALUE && stream != nullptr && calls.get_file_type(stream) == FILE_TYPE_DISK &&
        file_identity(stream, other) && is_same_file(file, other)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Handle standard_handle(StandardStream stream) {
  const DWORD which = stream == StandardStream::input    ? STD_INPUT_HANDLE
                      : stream == StandardStream::output ? STD_OUTPUT_HANDLE
                                                         : STD_ERROR_HANDLE;
  const HANDLE handle = system_calls().get_std_handle(which);
  return handle == INVALID_HANDLE_VALUE || handle == nullptr ? kNoHandle : wrap(handle);
}

bool is_character_device(Handle handle) { return system_calls().get_file_type(native(handle)) == FILE_TYPE_CHAR; }

OpenResult create_output_file(const char* name) {
  if (is_standard_stream(name)) {
    return {kNoHandle, kErrorSharingViolation};
  }
  const HANDLE handle = system_calls().create_file(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {kNoHandle, last_error()};
  }
  return {wrap(handle), 0};
}

TransferResult read_some(Handle handle, char* buffer, std::size_t capacity) {
  DWORD count = 0;
  if (system_calls().read_file(native(handle), buffer, static_cast<DWORD>(capacity), &count, nullptr) == 0) {
    const int error = last_error();
    // A message longer than the buffer has still delivered its first bytes;
    // the rest comes with the next read.
    if (error == ERROR_MORE_DATA) {
      return {count, 0};
    }
    // A pipe whose writer has gone is the end of input, and so is a read
    // that reports the end of its file.
    return {0, error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : error};
  }
  return {count, 0};
}

TransferResult write_some(Handle handle, const char* bytes, std::size_t count) {
  DWORD stored = 0;
  if (system_calls().write_file(native(handle), bytes, static_cast<DWORD>(count), &stored, nullptr) == 0) {
    return {0, last_error()};
  }
  return {stored, 0};
}

int close_handle(Handle handle) { return system_calls().close_handle(native(handle)) == 0 ? last_error() : 0; }

int cut_file(Handle handle, std::uint64_t size) {
  SystemCalls& calls = system_calls();
  if (calls.get_file_type(native(handle)) != FILE_TYPE_DISK) {
    return 0;
  }
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(size);
  if (calls.set_file_pointer(native(handle), position, nullptr, FILE_BEGIN) == 0 ||
      calls.set_end_of_file(native(handle)) == 0) {
    return last_error();
  }
  return 0;
}

}  // namespace platform
