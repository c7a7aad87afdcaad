// Windows implementation of the process services.
#include "process.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace platform {

void prepare_process() { module_name(); }

void convert_for_console(std::string& text) { CharToOemA(text.c_str(), text.data()); }

namespace {

std::string find_module_name() {
  // GetModuleFileNameA cuts a long path silently at the buffer's end; a
  // buffer for the longest path Windows has cannot be cut.
  constexpr DWORD kLongestPath = 32768;
  std::vector<char> path(kLongestPath + 1);
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), kLongestPath + 1);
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

void exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

}  // namespace platform
