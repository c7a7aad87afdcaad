// Runs the program's whole run inside the test process: its standard
// streams in memory, its results file in a fresh folder made current, and
// the system calls of system_calls.h, so that a test can replace one of
// them and make any call fail in any way on every platform.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "system_calls.h"

namespace in_process {

struct Outcome {
  std::string output;  // what reached standard output
  std::string error;   // what reached standard error
  std::string results;
  int status;
};

// The standard streams in memory: what the program reads, and what it has
// written so far.
struct MemoryStreams {
  std::string input;
  std::size_t read = 0;
  std::string output;
  std::string error;
};

MemoryStreams& memory_streams();

// The table's exit during a run: ends the run and returns to the test.
[[noreturn]] void exit_to_test(int status);

// The system's calls with the standard streams in memory (as pipes) and an
// exit that returns to the test; what a test's replacement calls on to.
const platform::SystemCalls& calls_below();

enum class WriteTarget { results_file, standard_output };

// Makes writes to `target` fail as a full disk does (code 112): the
// `from`-th write, and with `always` every later one too. Counts from the
// next run on.
void fail_writes(WriteTarget target, int from, bool always);

// The failure report the program writes for `message` at `location`.
std::string report(const char* location, std::string_view message);

class InProcessRun : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The table the run will use; a test replaces entries before run().
  static platform::SystemCalls& calls() { return platform::system_calls(); }

  Outcome run(std::string_view input);

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_folder_;
};

}  // namespace in_process
