// The end-to-end tests' fixture: a fresh folder for each test, the program
// started there with chosen standard streams, and what the run left behind.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "program_runner.h"

namespace end_to_end {

namespace fs = std::filesystem;

inline constexpr const char* kPrompt = "Granica:";

inline std::string report(const char* location, const std::string& message,
                          const std::string& module = expected_module_name()) {
  return "Exception EInOutError in module " + module + " at " + location + ".\r\n" + message + ".\r\n\r\n";
}

inline bool setting_is_on(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && *value != '0';
}

// Set when the suite drives the Windows build under Wine, where a few
// platform facts differ; each difference is named where it matters.
inline bool under_wine() { return setting_is_on("ZEMBROVIK_UNDER_WINE"); }

// Set when the program runs as another x86-64 processor would, under
// qemu-x86_64.
inline bool as_other_x86_64_processor() { return setting_is_on("ZEMBROVIK_X86_64_CPU"); }

// Set when the program runs under qemu-user (another processor's build, or
// this one as another processor would run it).
inline bool under_emulator() { return setting_is_on("ZEMBROVIK_UNDER_EMULATOR") || as_other_x86_64_processor(); }

// Set when the program is linked statically, so no preloaded library reaches it.
inline bool linked_statically() { return setting_is_on("ZEMBROVIK_LINKED_STATICALLY"); }

// The code of a write into a pipe whose reader has gone: ERROR_NO_DATA on
// Windows and in our POSIX layer; Wine reports ERROR_PIPE_NOT_CONNECTED.
inline std::string pipe_gone_message() { return under_wine() ? "I/O error 233" : "I/O error 232"; }

// The writing end of a pipe whose reader has gone.
inline int pipe_without_reader() {
  int ends[2];
  EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);
  return ends[1];
}

struct Outcome {
  std::string output;
  std::string error;
  int status;
};

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    std::string root = (fs::temp_directory_path() / "zembrovik-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(root.data()), nullptr);
    root_ = root;
    fs::create_directory(work());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
  }

  fs::path work() const { return root_ / "work"; }
  fs::path results_path() const { return work() / "Zembrovik.out"; }
  std::string results() const { return read_file(results_path()); }
  fs::path capture(const char* name) const { return root_ / name; }

  int capture_descriptor(const char* name) const {
    return open(capture(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }

  // Runs the program with `input` in a pipe and the given standard output
  // (by default a file); standard error goes to a file.
  Outcome run_with(ChildStreams streams, const std::function<void()>& in_child = {}) {
    const bool output_captured = streams.output == -2;
    if (output_captured) {
      streams.output = capture_descriptor("stdout");
    }
    streams.error = capture_descriptor("stderr");
    const int status = wait_for_exit(start_program(work(), streams, in_child));
    for (const int fd : {streams.input, streams.output, streams.error}) {
      if (fd != -1) {
        close(fd);
      }
    }
    return {output_captured ? read_file(capture("stdout")) : std::string(), read_file(capture("stderr")), status};
  }

  Outcome run(std::string_view input) { return run_with({pipe_holding(input), -2, -1}); }

  // Only the results file may be left in the folder.
  void expect_only_results_file() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(work())) {
      EXPECT_EQ(entry.path().filename(), "Zembrovik.out");
    }
  }

  fs::path root_;
};

}  // namespace end_to_end
