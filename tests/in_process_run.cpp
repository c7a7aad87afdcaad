/*
 * Runs the whole program inside the test process and compares a run with a failing system call to
 * one without. SetUp() enters a fresh folder and installs the table with streams in memory; run()
 * then resets the program's global state, loads the input and turns the table's exit into an
 * exception that carries the status. For a case with a fault, plain_and_faulty() makes the plain
 * run first, then arms the shared Fault and lets the case replace table entries, which ask
 * fault_strikes() whether to fail. Table, fault and streams are shared by the whole process, so
 * runs can't overlap, and TearDown() has to put the system's table back.
 */
#include "in_process_run.h"

#include <fstream>
#include <random>
#include <sstream>

#include "io_error.h"
#include "process.h"
#include "program.h"
#include "search_state.h"
#include "text_channel.h"
#include "text_channel_layout.h"

namespace in_process {

namespace fs = std::filesystem;

// Thrown by the table's exit to end a run and come back to the test.
struct ProcessExit {
  int status;
};

// The exception unwinds the program's frames up to the catch in run(), so a handler for all
// exceptions on the way would swallow the exit.
[[noreturn]] void exit_to_test(int status) { throw ProcessExit{status}; }

Fault& fault() {
  static Fault current;
  return current;
}

bool fault_strikes() {
  Fault& current = fault();
  ++current.calls;
  // With `from` 2, call 1 passes and call 2 fails; call 3 fails only with `always`. Calls that
  // pass are counted too, which is how expect_unchanged() knows that the replacement was used.
  if (current.calls == current.from || (current.always && current.calls > current.from)) {
    set_system_error(current.error);
    return true;
  }
  return false;
}

std::string whole_lines(const std::string& text, std::size_t bytes) {
  // For "ab\ncd\n" and 5 bytes, the last line end within "ab\ncd" is at index 2, so the result is
  // "ab\n". Without a line end in that range the result is empty.
  const std::size_t end = text.substr(0, bytes).rfind('\n');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

MemoryStreams& memory_streams() {
  static MemoryStreams streams;
  return streams;
}

std::string report(const char* location, std::string_view message) {
  std::string text = "Exception EInOutError in module " + platform::module_name() + " at " + location + ".\r\n";
  // The period is added unconditionally, so a case gives its message without one.
  text.append(message).append(".\r\n\r\n");
  return text;
}

namespace {

// Closes what an earlier failed run left open and starts every channel, the
// pending code and the search state afresh.
void reset_program_state() {
  // Has to come before the channels are replaced below, which would lose the open handle.
  if (output_file().is_open) {
    platform::close_handle(output_file().handle);
  }
  standard_input() = TextChannel{ChannelKind::standard_input};
  standard_output() = TextChannel{ChannelKind::standard_output};
  output_file() = TextChannel{ChannelKind::named_file};
  take_pending_io_code();
  search_state = SearchState{};
}

// A file that can't be opened gives an empty text, the same as an empty file.
std::string read_whole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

void InProcessRun::SetUp() {
  platform::module_name();  // taken from the real system, before any call is replaced
  std::random_device random;
  // create_directory() returns false for a folder that exists, so the loop goes on until it has
  // made one of its own.
  do {
    folder_ = fs::temp_directory_path() / ("zembrovik-in-process-" + std::to_string(random()));
  } while (!fs::create_directory(folder_));
  previous_folder_ = fs::current_path();
  fs::current_path(folder_);
  platform::system_calls() = calls_below();
  memory_streams() = MemoryStreams{};
  fault() = Fault{};
}

void InProcessRun::TearDown() {
  // Closes the results file before its folder is removed, and while the test's table is still
  // installed.
  reset_program_state();
  platform::system_calls() = platform::operating_system_calls();
  // Leaves the folder first, since Windows doesn't remove a process's current folder.
  fs::current_path(previous_folder_);
  fs::remove_all(folder_);
}

Outcome InProcessRun::run(std::string_view input) {
  reset_program_state();
  memory_streams() = MemoryStreams{std::string(input), 0, {}, {}};
  // Stays -1 if run_program() returns without calling the table's exit, so such a run matches
  // neither expected status.
  int status = -1;
  try {
    run_program();
  } catch (const ProcessExit& exit) {
    status = exit.status;
  }
  return {memory_streams().output, memory_streams().error, read_whole(folder_ / "Zembrovik.out"), status};
}

template <typename Case>
std::pair<Outcome, Outcome> InProcessRun::plain_and_faulty(const Case& faulty) {
  calls() = calls_below();
  Outcome plain = run(faulty.input);
  // Set after the plain run, with `calls` back at 0, so that counting starts with the faulty run.
  fault() = Fault{faulty.error, faulty.from, faulty.always};
  // Empties what the plain run left, so that a faulty run that fails before writing isn't credited
  // with old results.
  std::ofstream("Zembrovik.out", std::ios::trunc);
  faulty.replace(calls());
  Outcome outcome = run(faulty.input);
  calls() = calls_below();
  return {std::move(plain), std::move(outcome)};
}

void InProcessRun::expect_failures(const std::vector<FailureCase>& cases) {
  for (const FailureCase& failure : cases) {
    SCOPED_TRACE(failure.name);
    const auto [plain, outcome] = plain_and_faulty(failure);
    // Without a good plain run there is nothing to compare with, so this ends the whole function
    // and skips the remaining cases.
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.error, report(failure.location, failure.message));
    EXPECT_EQ(outcome.results, whole_lines(plain.results, failure.results_bytes));
    // Standard output is compared to the byte, whereas the results file above is cut back to whole
    // lines.
    EXPECT_EQ(outcome.output, plain.output.substr(0, failure.output_bytes));
  }
}

void InProcessRun::expect_unchanged(const std::vector<HarmlessCase>& cases) {
  for (const HarmlessCase& harmless : cases) {
    SCOPED_TRACE(harmless.name);
    const auto [plain, outcome] = plain_and_faulty(harmless);
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, plain.output);
    EXPECT_EQ(outcome.results, plain.results);
    EXPECT_GT(fault().calls, 0) << "the replaced call was made";
  }
}

}  // namespace in_process
