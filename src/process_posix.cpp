// POSIX implementation of the process services.
#include "process.h"

#include <limits.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

#include "system_calls.h"

namespace platform {

namespace {

// The file name in an executable's path as the kernel shows it, without the
// directory and without the mark the kernel adds to an executable removed
// from disk. A file whose own name ends like that mark keeps it.
std::string module_name_from_path(std::string path) {
  constexpr std::string_view kRemovedMark = " (deleted)";
  struct stat named {};
  struct stat running_status {};
  SystemCalls& calls = system_calls();
  const int running = retry_interrupted([&] { return calls.open("/proc/self/exe", O_RDONLY | O_CLOEXEC, 0); });
  const bool named_file_runs = running != -1 &&
                               retry_interrupted([&] { return calls.fstat(running, &running_status); }) == 0 &&
                               retry_interrupted([&] { return calls.stat(path.c_str(), &named); }) == 0 &&
                               named.st_dev == running_status.st_dev && named.st_ino == running_status.st_ino;
  if (running != -1) {
    calls.close(running);
  }
  if (path.ends_with(kRemovedMark) && !named_file_runs) {
    path.resize(path.size() - kRemovedMark.size());
  }
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string find_module_name() {
  char path[PATH_MAX];
  const ssize_t length = system_calls().readlink("/proc/self/exe", path, sizeof path);
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path) {
    return module_name_from_path(std::string(path, static_cast<std::size_t>(length)));
  }
  // Without /proc: the path the system started the program from (execve's
  // own, not the argv[0] a caller chooses).
  const auto* started_as =
      reinterpret_cast<const char*>(system_calls().getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
  if (started_as != nullptr && *started_as != '\0') {
    return module_name_from_path(started_as);
  }
  return "zembrovik";
}

}  // namespace

void prepare_process() {
  // A reader that goes away, or a file size limit, must show up as a reported
  // write error. Setting a disposition to ignore cannot fail for these.
  static_cast<void>(system_calls().signal(SIGPIPE, SIG_IGN));
  static_cast<void>(system_calls().signal(SIGXFSZ, SIG_IGN));
  module_name();
}

void convert_for_console(std::string& /*text*/) {}

const std::string& module_name() {
  static const std::string name = find_module_name();
  return name;
}

void exit_process(int status) {
  system_calls().exit(status);
  std::abort();  // the system's exit does not return
}

}  // namespace platform
