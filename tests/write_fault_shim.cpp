// Preloaded into the program under test (LD_PRELOAD): makes chosen write()
// calls into the results file or standard output fail with ENOSPC, as a full
// disk would, so that every write of a run can be made to fail in turn.
//   ZEMBROVIK_FAULT_TARGET  "results" (Zembrovik.out) or "output" (descriptor 1)
//   ZEMBROVIK_FAULT_WRITE   the number of the first write to it that fails
//   ZEMBROVIK_FAULT_MODE    "once" (only that write) or "always" (that and every later one)
#include <dlfcn.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" ssize_t readlink(const char* path, char* buffer, size_t size);

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

bool is_target(int fd, std::string_view target) {
  if (target == "output") {
    return fd == 1;
  }
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[4096];
  const ssize_t length = readlink(link, path, sizeof path);
  return length > 0 && std::string_view(path, static_cast<std::size_t>(length)).ends_with("/Zembrovik.out");
}

std::string_view setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto real_write = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  static const std::string_view target = setting("ZEMBROVIK_FAULT_TARGET");
  static const long failing_write = std::strtol(setting("ZEMBROVIK_FAULT_WRITE").data(), nullptr, 10);
  static const bool always = setting("ZEMBROVIK_FAULT_MODE") == "always";
  static long writes = 0;
  if (!target.empty() && is_target(fd, target)) {
    ++writes;
    if (writes == failing_write || (always && writes > failing_write)) {
      errno = ENOSPC;
      return -1;
    }
  }
  return real_write(fd, bytes, count);
}
