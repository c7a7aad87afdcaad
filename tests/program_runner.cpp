/*
 * Runs a program as a child process and gives tests its exit status and files. Settings come from
 * the environment, with build defaults behind them, and form the command line that start_program
 * passes to start_command. That function forks, enters the folder, installs the streams and
 * executes the words. The caller keeps the returned pid and hands it to wait_for_exit, which reaps
 * the child.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// A variable that is set but empty counts as unset.
std::string setting(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

}  // namespace

const std::vector<std::string>& command_words() {
  // The environment is read on the first call only, so later changes to these variables have no
  // effect.
  static const std::vector<std::string> words = [] {
    std::vector<std::string> result;
    if (const std::string model = setting("ZEMBROVIK_X86_64_CPU", ""); !model.empty()) {
      result = {"qemu-x86_64", "-cpu", model};
    }
    std::istringstream command(setting("ZEMBROVIK_COMMAND", ZEMBROVIK_DEFAULT_COMMAND));
    for (std::string word; command >> word;) {
      result.push_back(word);
    }
    return result;
  }();
  return words;
}

std::vector<std::string> command_for(const std::string& program) {
  std::vector<std::string> words = command_words();
  // Needs at least one word in the command line, since back() on an empty vector is undefined.
  words.back() = program;
  return words;
}

namespace {

void install_stream(int source, int target) {
  if (source == -1) {
    close(target);
  } else {
    dup2(source, target);
  }
}

}  // namespace

const std::string& expected_module_name() {
  static const std::string name = setting("ZEMBROVIK_MODULE", ZEMBROVIK_DEFAULT_MODULE);
  return name;
}

pid_t start_program(const std::filesystem::path& folder, ChildStreams streams, const std::function<void()>& in_child,
                    const std::vector<std::string>& prefix) {
  std::vector<std::string> words = prefix;
  words.insert(words.end(), command_words().begin(), command_words().end());
  return start_command(folder, words, streams, in_child);
}

pid_t start_command(const std::filesystem::path& folder, const std::vector<std::string>& words, ChildStreams streams,
                    const std::function<void()>& in_child) {
  // The pointers refer into `words`, which must stay unchanged until execvp. The array is built
  // before fork, so the child allocates nothing for it.
  std::vector<char*> argv;
  for (const std::string& word : words) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == -1) {
    throw std::runtime_error("fork failed");
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) {
      _exit(126);
    }
    // Streams are moved above 2 first, so no installed stream is overwritten.
    const int sources[] = {streams.input, streams.output, streams.error};
    int moved[3];
    for (int index = 0; index < 3; ++index) {
      // With input 1 and output 0, installing directly would overwrite descriptor 0 before it was
      // copied. The copies from 10 up close at exec, while dup2 leaves 0 to 2 open across it.
      moved[index] = sources[index] == -1 ? -1 : fcntl(sources[index], F_DUPFD_CLOEXEC, 10);
    }
    for (int index = 0; index < 3; ++index) {
      install_stream(moved[index], index);
    }
    if (in_child) {
      in_child();
    }
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers inherited from the test process, which
    // would otherwise run or be flushed twice.
    _exit(127);
  }
  return pid;
}

int wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) == -1) {
    if (errno != EINTR) {
      throw std::runtime_error("no child to wait for: " + std::to_string(pid));
    }
  }
  // A child ended by signal 9 gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int pipe_holding(std::string_view input) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("input does not fit into a pipe");
  }
  // With no writer left, the reader meets end of file after the input instead of waiting for more.
  close(ends[1]);
  return ends[0];
}

// A file that cannot be opened reads as an empty string, whereas read_source_file throws.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path readme_path() { return setting("ZEMBROVIK_README", ZEMBROVIK_DEFAULT_README); }

std::filesystem::path fixtures_folder() { return setting("ZEMBROVIK_FIXTURES", ZEMBROVIK_DEFAULT_FIXTURES); }

std::string read_source_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
