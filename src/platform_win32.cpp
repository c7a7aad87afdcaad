// Windows implementation of the file and stream services. System error
// codes are passed through unchanged.
#include "platform.h"

#include <windows.h>

namespace platform {

namespace {

// A handle travels through the platform interface as an integer.
HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }  // NOLINT(performance-no-int-to-ptr)

Handle wrap(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

int last_error() { return static_cast<int>(GetLastError()); }

}  // namespace

Handle standard_handle(StandardStream stream) {
  const DWORD which = stream == StandardStream::input    ? STD_INPUT_HANDLE
                      : stream == StandardStream::output ? STD_OUTPUT_HANDLE
                                                         : STD_ERROR_HANDLE;
  const HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE || handle == nullptr ? kNoHandle : wrap(handle);
}

bool is_character_device(Handle handle) { return GetFileType(native(handle)) == FILE_TYPE_CHAR; }

OpenResult create_output_file(const char* name) {
  const HANDLE handle =
      CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return {kNoHandle, last_error()};
  }
  return {wrap(handle), 0};
}

TransferResult read_some(Handle handle, char* buffer, std::size_t capacity) {
  DWORD count = 0;
  if (ReadFile(native(handle), buffer, static_cast<DWORD>(capacity), &count, nullptr) == 0) {
    const int error = last_error();
    // A message longer than the buffer has still delivered its first bytes;
    // the rest comes with the next read.
    if (error == ERROR_MORE_DATA) {
      return {count, 0};
    }
    // A pipe whose writer has gone is the end of input.
    return {0, error == ERROR_BROKEN_PIPE ? 0 : error};
  }
  return {count, 0};
}

TransferResult write_some(Handle handle, const char* bytes, std::size_t count) {
  DWORD stored = 0;
  if (WriteFile(native(handle), bytes, static_cast<DWORD>(count), &stored, nullptr) == 0) {
    return {0, last_error()};
  }
  return {stored, 0};
}

int close_handle(Handle handle) { return CloseHandle(native(handle)) == 0 ? last_error() : 0; }

int cut_file(Handle handle, std::uint64_t size) {
  if (GetFileType(native(handle)) != FILE_TYPE_DISK) {
    return 0;
  }
  LARGE_INTEGER position{};
  position.QuadPart = static_cast<LONGLONG>(size);
  if (SetFilePointerEx(native(handle), position, nullptr, FILE_BEGIN) == 0 || SetEndOfFile(native(handle)) == 0) {
    return last_error();
  }
  return 0;
}

}  // namespace platform
