// Windows implementation of the process services.
#include "process.h"

#include <windows.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "system_calls.h"

namespace platform {

void prepare_process() { module_name(); }

void convert_for_console(std::string& text) { system_calls().char_to_oem(text.c_str(), text.data()); }

namespace {

std::string find_module_name() {
  // GetModuleFileNameA cuts a long path silently at the buffer's end; a
  // buffer for the longest path Windows has cannot be cut.
  constexpr DWORD kLongestPath = 32768;
  std::vector<char> path(kLongestPath + 1);
  const DWORD length = system_calls().get_module_file_name(nullptr, path.data(), kLongestPath + 1);
  if (length == 0 || length > kLongestPath) {
    return "zembrovik.exe";
  }
  const std::string_view full(path.data(), length);
  const std::size_t separator = full.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? full : full.substr(separator + 1));
}

}  // namespace

const std::string& module_name() {
  static const std::string name = find_module_name();
  return name;
}

void exit_process(int status) {
  system_calls().exit_process(static_cast<UINT>(status));
  std::abort();  // the system's exit does not return
}

}  // namespace platform
