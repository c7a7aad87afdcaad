// Windows implementation of the operating-system services. System error
// codes are passed through unchanged.
#include "platform.h"

#include <windows.h>

#include <string_view>

namespace platform {

namespace {

// A handle travels through the platform interface as an integer.
HANDLE native(Handle handle) { return reinterpret_cast<HANDLE>(handle); }  // NOLINT(performance-no-int-to-ptr)

Handle wrap(HANDLE handle) { return reinterpret_cast<Handle>(handle); }

int last_error() { return static_cast<int>(GetLastError()); }

}  // namespace

void prepare_process() {}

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

void convert_for_console(std::string& text) { CharToOemA(text.c_str(), text.data()); }

std::string module_name() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string_view full(path, length);
  const std::size_t separator = full.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? full : full.substr(separator + 1));
}

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
