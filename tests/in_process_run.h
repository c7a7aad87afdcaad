// Runs the program's whole run inside the test process: its standard
// streams in memory, its results file in a fresh folder made current, and
// the system calls of system_calls.h, so that a test can replace one of
// them and make any call fail in any way on every platform.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Which calls of a replaced entry fail: the `from`-th call on the chosen
// stream or file, and with `always` every later one too. A failing call
// leaves `error` as the system's error: errno, or the thread's last error
// on Windows.
struct Fault {
  int error = 0;
  int from = 1;
  bool always = false;
  int calls = 0;
};

Fault& fault();

// Counts a call of the replaced entry; true, with the error set, when it is
// to fail.
bool fault_strikes();

// Sets the system's error: errno, or the thread's last error on Windows.
void set_system_error(int error);

enum class WriteTarget { results_file, standard_output };

// Makes writes to `target` fail as a full disk does (code 112), as fault()
// says, counted from the next run on.
void fail_writes(WriteTarget target, int from, bool always);

// The limit of the runs with faults: its 15 lines are 141 bytes; the
// 128-byte blocks end inside the 14th line of the results file and inside
// the 13th line after the prompt on standard output.
inline constexpr const char* kFaultLimit = "10000\n";

// The whole lines among the first `bytes` of `text`.
std::string whole_lines(const std::string& text, std::size_t bytes);

// A run in which a replaced call fails, and what it leaves: the report, the
// results file's whole lines within the first `results_bytes` of the full
// run's, and the first `output_bytes` of its standard output.
struct FailureCase {
  const char* name;
  void (*replace)(platform::SystemCalls& calls);
  int error;
  int from;
  bool always;
  const char* input;
  const char* location;
  const char* message;
  std::size_t results_bytes;
  std::size_t output_bytes;
};

// The failure report the program writes for `message` at `location`.
std::string report(const char* location, std::string_view message);

// A run in which a replaced call misbehaves in a way the program must
// absorb (an interruption, a short write, the end of input): it writes
// what a run without the fault writes.
struct HarmlessCase {
  const char* name;
  void (*replace)(platform::SystemCalls& calls);
  int error;
  int from;
  bool always;
  const char* input;
};

class InProcessRun : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The table the run will use; a test replaces entries before run().
  static platform::SystemCalls& calls() { return platform::system_calls(); }

  Outcome run(std::string_view input);

  // Runs each case, and the same input without a fault to compare with.
  void expect_failures(const std::vector<FailureCase>& cases);

  // Runs each case, and the same input without a fault; the replaced call
  // must have been made.
  void expect_unchanged(const std::vector<HarmlessCase>& cases);

 private:
  // A run of the case's input without its fault, then one with it, from an
  // empty results file.
  template <typename Case>
  std::pair<Outcome, Outcome> plain_and_faulty(const Case& faulty);

  std::filesystem::path folder_;
  std::filesystem::path previous_folder_;
};

}  // namespace in_process
